#pragma once

#include <vector>

namespace Pavondel2
{

class DRRole;
class DRTutor;

// The unlocked tutors as the battles read them from the saved levels. Kept apart from the tutor rules
// so the battle side needs nothing more from them than the rows and the saved keys.
namespace BattleTutors
{

struct Unlocked
{
    // The tutor's row of its saved level.
    const DRTutor* Row = nullptr;
    const DRRole* Role = nullptr;
};

// Tutors whose saved level is above 0, Power first, then Agility, then the rest, each group in table
// order. A tutor whose level row or role is missing is logged and left out.
std::vector<Unlocked> UnlockedTutors();
int UnlockedCount();

} // namespace BattleTutors

} // namespace Pavondel2
