#pragma once

#include "game/data/Enums.h"

#include <functional>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2
{

// One figure of a run: a trainee of the inner pool sent out with the group.
struct Adventurer
{
    int EntityId = 0;
    int RoleId = 0;
    AdventureType Type = AdventureType::None;
    float X = 0.0f;
    float Y = 0.0f;
    bool Dead = false;
};

// One area of a run: the start area (None), an obstacle area (Force: stone doors, Agility: stone
// river, Skill: mountain) or the destination. Obstacle areas send the group in waves, one adventurer
// per lane; the doomed die on the way, the others arrive on the far side.
class AdventureArea
{
public:
    explicit AdventureArea(AdventureType type, float width = 10.8f);

    AdventureType Type() const { return m_Type; }
    float Width() const { return m_Width; }
    // Left edge in the run's row of areas.
    float Left() const { return m_Left; }
    void SetLeft(float left) { m_Left = left; }

    bool Adventuring() const { return m_Adventuring; }
    bool AdventureCompleted() const { return m_AdventureCompleted; }
    const std::vector<int>& DeadAdventurersId() const { return m_DeadAdventurersId; }

    // Lanes of a wave and the pause between waves at that game speed; the river never waits less
    // than a second.
    static int WaveSize(AdventureType type);
    static float WaveInterval(AdventureType type, float gameSpeed);
    // Seconds one adventurer needs to cross; a doomed one dies at half of it.
    static float CrossDuration(AdventureType type);

    // Sends the group in. deadCount of them (drawn) die here; `onDeath` reports each at the moment
    // it dies.
    void Enter(const std::vector<Adventurer*>& adventurers, int deadCount, float gameSpeed,
               engine::Random& random, std::function<void(Adventurer*)> onDeath);
    // Game time; the area completes once every adventurer has arrived or died.
    void Update(float elapseSeconds);
    void Reset();

    // Right-most of the group; the earlier one on a tie; null for none.
    static Adventurer* GetMostRightAdventure(const std::vector<Adventurer*>& adventurers);

private:
    struct Crossing
    {
        Adventurer* Who = nullptr;
        float Start = 0.0f;
        float FromX = 0.0f;
        float ToX = 0.0f;
        float Lane = 0.0f;
        bool Doomed = false;
        bool Done = false;
    };

    AdventureType m_Type;
    float m_Width;
    float m_Left = 0.0f;
    bool m_Adventuring = false;
    bool m_AdventureCompleted = false;
    float m_Time = 0.0f;
    std::vector<int> m_DeadAdventurersId;
    std::vector<Crossing> m_Crossings;
    std::function<void(Adventurer*)> m_OnDeath;
};

} // namespace Pavondel2
