#pragma once

#include "engine/core/DateTime.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/UIFormId.h"

#include <vector>

namespace Pavondel2
{

class DRBook;
class DRRole;
class DRTutor;

// The tutor rules every view of the tutors shares: which tutor is bought or free, the row it stands
// at, the length of an exercise or a copy with the sculpture bonus, and which places are open. All
// read the loaded tables and the saved keys each time, so both the scene and the forms agree.
class TutorRules
{
public:
    TutorRules() = delete;

    // The Lv 0 row of every tutor, in table order; empty without a Tutor table.
    static std::vector<const DRTutor*> GetTutors();
    // The row of that tutor and level, or null.
    static const DRTutor* GetTutorRow(int tutorId, int level);
    // The row of the tutor's saved level, or null.
    static const DRTutor* GetCurrentTutorRow(int tutorId);
    // The role row whose Building is the tutor id, or null.
    static const DRRole* GetTutorRole(int tutorId);

    static bool IsTutorUnlocked(int tutorId);
    // Bought and neither exercising nor writing.
    static bool IsTutorFree(int tutorId);
    static bool HasFreeTutor();
    // Some tutor is writing at a desk.
    static bool HasWritingTutor();

    // The jade a tutor costs: the Cost of its Lv 0 row; 0 without a row.
    static float GetUnlockCost(int tutorId);
    // Buyable now: locked, its role's club unlocked and the jade balance at least the price.
    static bool CanUnlockTutor(int tutorId);
    // The club whose unlock the tutor waits for: its role's Scene; 0 without a role.
    static int GetTutorScene(int tutorId);
    // Whether the player may leave this level: every battle passed ("CurBattleId" below 0) or the
    // next battle at least the row's BattleId.
    static bool IsBattleGateOpen(const DRTutor& row);
    // Raisable now: bought, a next level exists, the gate is open and the experience suffices.
    static bool CanUpgradeTutor(int tutorId);
    // Saves the raise (the surplus experience is kept) and returns the new level; 0, changing
    // nothing, when CanUpgradeTutor is false.
    static int ApplyUpgrade(int tutorId);
    // The fill of an experience bar; full when the level asks for no experience.
    static float ExpFill(int exp, int need);

    // What one claim at the exercise place gives: "Exp_Add" plus the EffectValue of the experience
    // book saved for the place.
    static int GetExerciseGain(int position);
    // The saved side of a claim: the gain added to the tutor, the place's book and start cleared and
    // the tutor freed. Returns the gain.
    static int ClaimExercise(int position, int tutorId);
    // The saved side of sending a tutor to exercise: one copy of the book spent, an experience book
    // kept for the claim, a time book moving the start back by its minutes.
    static void StartExercise(int position, int tutorId, const DRBook* book);
    // The saved side of sending a tutor to copy at a desk.
    static void StartWrite(int position, int tutorId);
    // The saved side of claiming a copy: the copies added, the writer (when known) freed, the desk's
    // start cleared.
    static void ClaimCopies(int position, int tutorId, int bookId, int copies);

    // Seconds since a job's start, kept within 0..total: a clock moved backwards reads as just
    // started, never as a bar below empty or a countdown longer than the job.
    static double ClampedElapsed(const engine::DateTime& start, double total);

    // The jade price of making a copy of the book by combining, with the sculpture bonus.
    static float GetCombineCost(const DRBook& book);
    // The book the combining of `book` takes two copies of: id - 1; null for the first book.
    static const DRBook* GetCombineSource(const DRBook& book);
    // Combinable now: the book unlocked, two copies of its source and jade for the price.
    static bool CanCombine(const DRBook& book);

    // The bonus of the first sculpture-upgrade row of that type at its saved level; 0 without a row.
    static float GetSculptureAddition(DRSculptureUpgrade::UpgradeType type);
    // seconds x addition, rounded to the nearest whole second (halves to even).
    static int CalcTimeAddition(int seconds, float addition);

    // "Exp_CD" in seconds.
    static int GetExerciseCdTime();
    // The exercise-time sculpture bonus on GetExerciseCdTime, in seconds (normally negative).
    static int GetExerciseTimeAddition();
    // Tutors needed to open the exercise place; a place beyond "Role_PlaceUnlock" never opens.
    static int GetPlaceUnlockCount(int position);
    static bool IsExercisePlaceUnlocked(int position);

    // "Write_CD"[position] in seconds; 0 (logged) for a desk the parameter has no time for.
    static int GetWriteCdTime(int position);
    // The writing-time sculpture bonus on GetWriteCdTime, in seconds.
    static int GetWriteTimeAddition(int position);
    // The book desk `position` copies: id position + 1; null when there is none.
    static const DRBook* GetWriteBook(int position);
    // The battle that opens the desk: the first Battle row of the book's chapter and level; 0 (logged)
    // when the book or the battle is missing.
    static int GetWriteUnlockBattleId(int position);
    // Open once that battle is won: "CurBattleId" below 0, or the battle's id below it. A desk without
    // a book or battle stays locked.
    static bool IsWriteDeskUnlocked(int position);

    // Seconds of wall-clock time from start to now.
    static double SecondsSince(const engine::DateTime& start);
    // Whether a saved start time is set (not the minimum date-time).
    static bool IsSet(const engine::DateTime& time);

    // The corners' taps: a sound of the sound table and a form by id, each skipped when the service
    // is not there (a scene shown without the UI, as in tests).
    static void PlaySound(int soundId);
    static void OpenForm(UIFormId formId);
};

} // namespace Pavondel2
