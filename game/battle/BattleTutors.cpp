/*
 * Lists the tutors available for battles from the tutor table and the saved levels. Unlocked ones
 * are gathered first with their level row and role, then sorted by type through a list of indices,
 * so that records and types stay paired. The count is made separately, from the saved levels
 * alone.
 */
#include "game/battle/BattleTutors.h"

#include "framework/core/Log.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRTutor.h"

#include <algorithm>

namespace Pavondel2
{

std::vector<BattleTutors::Unlocked> BattleTutors::UnlockedTutors()
{
    std::vector<Unlocked> result;
    std::vector<AttributeType> groups;
    for (const DRTutor* first : TutorRules::GetTutors())
    {
        const int level = SettingExtension::GetTutorLevel(first->TutorID());
        if (level <= 0)
        {
            continue;
        }
        Unlocked tutor{TutorRules::GetTutorRow(first->TutorID(), level),
                       TutorRules::GetTutorRole(first->TutorID())};
        if (tutor.Row == nullptr || tutor.Role == nullptr)
        {
            framework::Log::Error(
                "Tutor '{0}' at level {1} has no tutor row or role; it stays out of battles.",
                first->TutorID(), level);
            continue;
        }
        result.push_back(tutor);
        groups.push_back(first->Type());
    }
    const auto rank = [](AttributeType type) {
        return type == AttributeType::Power ? 0 : type == AttributeType::Agility ? 1 : 2;
    };
    std::vector<std::size_t> order(result.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    // Stability keeps table order within a type: Skill, Power, Skill ranks as 2, 0, 2 and gives
    // the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(groups[a]) < rank(groups[b]); });
    std::vector<Unlocked> sorted;
    for (std::size_t i : order)
    {
        sorted.push_back(result[i]);
    }
    return sorted;
}

// Tutors that UnlockedTutors drops for a missing row or role still count here, so the result may
// exceed the size of that list.
int BattleTutors::UnlockedCount()
{
    int count = 0;
    for (const DRTutor* first : TutorRules::GetTutors())
    {
        count += SettingExtension::GetTutorLevel(first->TutorID()) > 0 ? 1 : 0;
    }
    return count;
}

} // namespace Pavondel2
