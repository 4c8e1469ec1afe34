#include "game/adventure/AdventureArea.h"

#include "game/adventure/AdventureRules.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{

bool IsObstacle(AdventureType type)
{
    return type == AdventureType::Force || type == AdventureType::Agility || type == AdventureType::Skill;
}

} // namespace

AdventureArea::AdventureArea(AdventureType type, float width) : m_Type(type), m_Width(width) {}

int AdventureArea::WaveSize(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return 6;
    case AdventureType::Agility:
    case AdventureType::Skill:
        return 3;
    default:
        // The start area and the destination move the whole group at once.
        return 0;
    }
}

float AdventureArea::WaveInterval(AdventureType type, float gameSpeed)
{
    const float speed = gameSpeed > 0.0f ? gameSpeed : 1.0f;
    switch (type)
    {
    case AdventureType::Force:
        return 4.5f / speed;
    case AdventureType::Agility:
        return std::max(1.0f, 2.0f / speed);
    case AdventureType::Skill:
        return 2.0f / speed;
    default:
        return 0.0f;
    }
}

float AdventureArea::CrossDuration(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        // Six doors, a strike at each.
        return 4.0f;
    case AdventureType::Agility:
        // Stones of a row: a 0.3 s hop and a 0.5 s rest on each.
        return 3.2f;
    case AdventureType::Skill:
        return 3.6f;
    default:
        return 2.5f;
    }
}

Adventurer* AdventureArea::GetMostRightAdventure(const std::vector<Adventurer*>& adventurers)
{
    Adventurer* best = nullptr;
    for (Adventurer* a : adventurers)
    {
        if (best == nullptr || a->X > best->X)
        {
            best = a;
        }
    }
    return best;
}

void AdventureArea::Enter(const std::vector<Adventurer*>& adventurers, int deadCount, float gameSpeed,
                          engine::Random& random, std::function<void(Adventurer*)> onDeath)
{
    Reset();
    m_Adventuring = true;
    m_OnDeath = std::move(onDeath);
    std::vector<int> ids;
    for (const Adventurer* a : adventurers)
    {
        ids.push_back(a->EntityId);
    }
    m_DeadAdventurersId = IsObstacle(m_Type) ? AdventureRules::FillDeadAdventurersId(ids, deadCount, random)
                                             : std::vector<int>{};

    const int waveSize = WaveSize(m_Type);
    const float interval = WaveInterval(m_Type, gameSpeed);
    // The front of the group walks to the far side; everybody walks the same distance.
    const Adventurer* front = GetMostRightAdventure(adventurers);
    const float frontX = front != nullptr ? front->X : m_Left;
    const float target = m_Left + m_Width - 1.0f;
    for (size_t i = 0; i < adventurers.size(); ++i)
    {
        Adventurer* a = adventurers[i];
        Crossing c;
        c.Who = a;
        c.FromX = a->X;
        const int wave = waveSize > 0 ? static_cast<int>(i) / waveSize : 0;
        c.Start = static_cast<float>(wave) * interval;
        if (m_Type == AdventureType::None)
        {
            c.ToX = a->X + (target - frontX);
        }
        else
        {
            // One lane per place in the wave, spread over the area's height; later waves stop a
            // little short of the earlier ones.
            const int lanes = waveSize > 0 ? waveSize : 4;
            const int lane = static_cast<int>(i) % lanes;
            c.ToX = target - 0.6f * static_cast<float>(wave % 4) - 0.3f * static_cast<float>(lane % 2);
            c.Lane =
                lanes > 1 ? -2.5f + 5.0f * static_cast<float>(lane) / static_cast<float>(lanes - 1) : 0.0f;
        }
        c.Doomed = std::find(m_DeadAdventurersId.begin(), m_DeadAdventurersId.end(), a->EntityId) !=
                   m_DeadAdventurersId.end();
        m_Crossings.push_back(c);
    }
}

void AdventureArea::Update(float elapseSeconds)
{
    if (!m_Adventuring || m_AdventureCompleted)
    {
        return;
    }
    m_Time += elapseSeconds;
    const float duration = CrossDuration(m_Type);
    bool allDone = true;
    for (Crossing& c : m_Crossings)
    {
        if (c.Done)
        {
            continue;
        }
        const float t = std::clamp((m_Time - c.Start) / duration, 0.0f, 1.0f);
        if (c.Doomed && t >= 0.5f)
        {
            c.Done = true;
            c.Who->Dead = true;
            if (m_OnDeath)
            {
                m_OnDeath(c.Who);
            }
            continue;
        }
        c.Who->X = c.FromX + (c.ToX - c.FromX) * t;
        if (m_Type != AdventureType::None && t > 0.0f)
        {
            c.Who->Y = c.Who->Y + (c.Lane - c.Who->Y) * std::min(1.0f, elapseSeconds * 4.0f);
        }
        if (t >= 1.0f)
        {
            c.Done = true;
        }
        else
        {
            allDone = false;
        }
    }
    if (allDone)
    {
        m_Adventuring = false;
        m_AdventureCompleted = true;
    }
}

void AdventureArea::Reset()
{
    m_Adventuring = false;
    m_AdventureCompleted = false;
    m_Time = 0.0f;
    m_DeadAdventurersId.clear();
    m_Crossings.clear();
    m_OnDeath = nullptr;
}

} // namespace Pavondel2
