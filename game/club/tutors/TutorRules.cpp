/*
 * Answers questions about tutors, exercise places and writing desks by combining table rows with
 * saved settings, and performs the saved side of raises, exercises and copies. Nothing is cached
 * here: a job is just a start time saved per position plus a position saved on the tutor. The
 * start methods write that pair and the claim methods undo it, so a claim has to follow its start.
 * The start methods test neither the tutor nor the place, so IsTutorFree and the unlock checks
 * belong before them. Jade is only compared with prices here, never deducted.
 */
#include "game/club/tutors/TutorRules.h"

#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "framework/core/Log.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace Pavondel2
{

namespace
{

// Both callers check the position against the size of the result, so an empty list means no known
// position: a place then needs INT_MAX tutors and a desk gets 0 seconds.
std::vector<int> IntListParam(const char* name)
{
    return ArenaTables::ReadParam(
        name, [](const DRParam& p) { return p.IntList(); }, std::vector<int>{});
}

} // namespace

std::vector<const DRTutor*> TutorRules::GetTutors()
{
    const auto* table = ArenaTables::Get<DRTutor>();
    if (table == nullptr)
    {
        return {};
    }
    // Level 0 is the state before purchase, so this filter takes one level per tutor and ignores
    // the saved level. Callers that need current values go through GetCurrentTutorRow.
    return table->GetDataRows([](const DRTutor& row) { return row.Lv() == 0; });
}

const DRTutor* TutorRules::GetTutorRow(int tutorId, int level)
{
    const auto* table = ArenaTables::Get<DRTutor>();
    if (table == nullptr)
    {
        return nullptr;
    }
    return table->GetDataRow([tutorId, level](const DRTutor& row)
                             { return row.TutorID() == tutorId && row.Lv() == level; });
}

const DRTutor* TutorRules::GetCurrentTutorRow(int tutorId)
{
    // An unbought tutor has saved level 0 and gets its Lv 0 row, so a non-null result does not
    // mean the tutor is owned.
    return GetTutorRow(tutorId, SettingExtension::GetTutorLevel(tutorId));
}

const DRRole* TutorRules::GetTutorRole(int tutorId)
{
    const auto* table = ArenaTables::Get<DRRole>();
    if (table == nullptr)
    {
        return nullptr;
    }
    return table->GetDataRow([tutorId](const DRRole& row)
                             { return static_cast<int>(row.Building()) == tutorId; });
}

bool TutorRules::IsTutorUnlocked(int tutorId)
{
    return SettingExtension::GetTutorLevel(tutorId) > 0;
}

bool TutorRules::IsTutorFree(int tutorId)
{
    // Positions count from 0 and -1 stands for no position; the claim methods write the -1 back.
    return IsTutorUnlocked(tutorId) && SettingExtension::GetTutorExcercisePosition(tutorId) == -1 &&
           SettingExtension::GetTutorWritePosition(tutorId) == -1;
}

bool TutorRules::HasFreeTutor()
{
    for (const DRTutor* tutor : GetTutors())
    {
        if (IsTutorFree(tutor->TutorID()))
        {
            return true;
        }
    }
    return false;
}

bool TutorRules::HasWritingTutor()
{
    for (const DRTutor* tutor : GetTutors())
    {
        if (SettingExtension::GetTutorWritePosition(tutor->TutorID()) >= 0)
        {
            return true;
        }
    }
    return false;
}

float TutorRules::GetUnlockCost(int tutorId)
{
    const DRTutor* row = GetTutorRow(tutorId, 0);
    return row != nullptr ? row->Cost() : 0.0f;
}

int TutorRules::GetTutorScene(int tutorId)
{
    const DRRole* role = GetTutorRole(tutorId);
    return role != nullptr ? role->Scene() : 0;
}

bool TutorRules::CanUnlockTutor(int tutorId)
{
    // The row check matters because GetUnlockCost returns 0 for a missing row, which any balance
    // of 0 or more would satisfy.
    if (IsTutorUnlocked(tutorId) || GetTutorRow(tutorId, 0) == nullptr)
    {
        return false;
    }
    const int scene = GetTutorScene(tutorId);
    return scene > 0 && SettingExtension::IsMapUnlocked(scene) &&
           SettingExtension::GetJadeCoin() >= static_cast<double>(GetUnlockCost(tutorId));
}

bool TutorRules::IsBattleGateOpen(const DRTutor& row)
{
    const int current = SettingExtension::GetCurBattle();
    return current < 0 || current >= row.BattleId();
}

bool TutorRules::CanUpgradeTutor(int tutorId)
{
    if (!IsTutorUnlocked(tutorId))
    {
        return false;
    }
    const DRTutor* row = GetCurrentTutorRow(tutorId);
    // The null test has to come first, as the later conditions read the row.
    return row != nullptr && row->NextLevel() != nullptr && IsBattleGateOpen(*row) &&
           SettingExtension::GetTutorExp(tutorId) >= row->Exp();
}

int TutorRules::ApplyUpgrade(int tutorId)
{
    if (!CanUpgradeTutor(tutorId))
    {
        return 0;
    }
    // The row is fetched before the level is saved and still describes the old level afterwards,
    // so Lv() + 1 in the return is the new level. With 130 experience at level 3 and a need of
    // 100, 30 remain and 4 is returned. One call raises one level, even if the surplus would pay
    // for another.
    const DRTutor* row = GetCurrentTutorRow(tutorId);
    SettingExtension::SetTutorExp(tutorId, SettingExtension::GetTutorExp(tutorId) - row->Exp());
    SettingExtension::SetTutorLevel(tutorId, row->Lv() + 1);
    return row->Lv() + 1;
}

float TutorRules::ExpFill(int exp, int need)
{
    // Keeps the division below away from zero. Otherwise 30 of 120 fills 0.25, and experience
    // beyond the need stays at 1.
    if (need <= 0)
    {
        return 1.0f;
    }
    return engine::Mathf::Clamp01(static_cast<float>(exp) / static_cast<float>(need));
}

int TutorRules::GetExerciseGain(int position)
{
    int gain = ArenaTables::ParamInt("Exp_Add", 0);
    // A negative position has no saved book, and a saved id of 0 means none was used; both leave
    // just the base gain.
    const int bookId = position >= 0 ? SettingExtension::GetExpBookIdByPosition(position) : 0;
    const auto* books = ArenaTables::Get<DRBook>();
    const DRBook* book = bookId > 0 && books != nullptr ? books->GetDataRow(bookId) : nullptr;
    if (book != nullptr)
    {
        gain += book->EffectValue();
    }
    return gain;
}

int TutorRules::ClaimExercise(int position, int tutorId)
{
    // Has to be read before the place's book id is cleared below, or the book's bonus would be
    // lost.
    const int gain = GetExerciseGain(position);
    // Without a tutor id the gain is credited to nobody, yet it is still returned and the place is
    // still cleared.
    if (tutorId > 0)
    {
        SettingExtension::SetTutorExp(tutorId, SettingExtension::GetTutorExp(tutorId) + gain);
        SettingExtension::SetTutorExcercisePosition(tutorId, -1);
    }
    if (position >= 0)
    {
        SettingExtension::SetExpBookIdByPosition(position, 0);
        SettingExtension::ResetExcerciseStartTime(position);
    }
    return gain;
}

void TutorRules::StartExercise(int position, int tutorId, const DRBook* book)
{
    engine::DateTime start = engine::Clock::Now();
    if (book != nullptr)
    {
        SettingExtension::SetBookCount(book->Id(),
                                       std::max(0, SettingExtension::GetBookCount(book->Id()) - 1));
        // An experience book acts later: its id waits at the place until GetExerciseGain adds its
        // value. Without such a book the saved id is left untouched, so this relies on the
        // previous claim having reset it to 0.
        if (book->Type() == Book_Type::ExtraExp)
        {
            SettingExtension::SetExpBookIdByPosition(position, book->Id());
        }
        else
        {
            // The effect value counts minutes: a value of 30 puts the start 1800 seconds back, so
            // the exercise begins with half an hour already elapsed.
            start = start.AddSeconds(-60.0 * book->EffectValue());
        }
    }
    SettingExtension::SetExcerciseStartTime(position, start);
    SettingExtension::SetTutorExcercisePosition(tutorId, position);
}

void TutorRules::StartWrite(int position, int tutorId)
{
    SettingExtension::SetWriteStartTime(position, engine::Clock::Now());
    SettingExtension::SetTutorWritePosition(tutorId, position);
}

void TutorRules::ClaimCopies(int position, int tutorId, int bookId, int copies)
{
    SettingExtension::SetBookCount(bookId, SettingExtension::GetBookCount(bookId) + copies);
    // Frees the tutor only if it is saved at this very desk, so a tutor who has since moved to
    // another position keeps that job.
    if (tutorId > 0 && SettingExtension::GetTutorWritePosition(tutorId) == position)
    {
        SettingExtension::SetTutorWritePosition(tutorId, -1);
    }
    SettingExtension::ResetWriteStartTime(position);
}

double TutorRules::ClampedElapsed(const engine::DateTime& start, double total)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With a total of 600, a start 10 seconds ahead gives 0 and one 900 seconds ago
    // gives 600.
    return std::clamp(SecondsSince(start), 0.0, std::max(0.0, total));
}

float TutorRules::GetCombineCost(const DRBook& book)
{
    // The addition is a fraction of the price: -0.1 turns a cost of 200 into 180.
    return (1.0f + GetSculptureAddition(DRSculptureUpgrade::UpgradeType::BookCompoundCost)) *
           static_cast<float>(book.Cost());
}

const DRBook* TutorRules::GetCombineSource(const DRBook& book)
{
    const auto* table = ArenaTables::Get<DRBook>();
    return table != nullptr && book.Id() > 1 ? table->GetDataRow(book.Id() - 1) : nullptr;
}

bool TutorRules::CanCombine(const DRBook& book)
{
    const DRBook* source = GetCombineSource(book);
    // The unlock is tested on the book being made, the copies on its source. The null test comes
    // first because the source is dereferenced next.
    return source != nullptr && SettingExtension::IsBookUnlocked(book.Id()) &&
           SettingExtension::GetBookCount(source->Id()) >= 2 &&
           SettingExtension::GetJadeCoin() >= static_cast<double>(GetCombineCost(book));
}

float TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType type)
{
    const auto* table = ArenaTables::Get<DRSculptureUpgrade>();
    const DRSculptureUpgrade* row =
        table != nullptr ? table->GetDataRow([type](const DRSculptureUpgrade& r) { return r.Type() == type; })
                         : nullptr;
    // Zero is neutral for both uses: the price factor stays 1 and the time change stays 0.
    return row != nullptr ? row->GetSculptureAddtion() : 0.0f;
}

int TutorRules::CalcTimeAddition(int seconds, float addition)
{
    return engine::Mathf::RoundToInt(static_cast<float>(seconds) * addition);
}

int TutorRules::GetExerciseCdTime()
{
    return ArenaTables::ParamInt("Exp_CD", 0) * 60;
}

int TutorRules::GetExerciseTimeAddition()
{
    // Returns the change alone, not the resulting duration: 3600 seconds with an addition of -0.1
    // gives -360.
    return CalcTimeAddition(GetExerciseCdTime(),
                            GetSculptureAddition(DRSculptureUpgrade::UpgradeType::ExerciseTime));
}

int TutorRules::GetPlaceUnlockCount(int position)
{
    const std::vector<int> counts = IntListParam("Role_PlaceUnlock");
    if (position < 0 || position >= static_cast<int>(counts.size()))
    {
        // No tutor count reaches this, so the comparison in IsExercisePlaceUnlocked fails for
        // unknown places, negative ones included.
        return INT_MAX;
    }
    return counts[static_cast<std::size_t>(position)];
}

bool TutorRules::IsExercisePlaceUnlocked(int position)
{
    return DRTutor::GetTutorCount() >= GetPlaceUnlockCount(position);
}

int TutorRules::GetWriteCdTime(int position)
{
    const std::vector<int> minutes = IntListParam("Write_CD");
    if (position < 0 || position >= static_cast<int>(minutes.size()))
    {
        framework::Log::Error("Param 'Write_CD' has no writing time for desk {0}.", position);
        return 0;
    }
    return minutes[static_cast<std::size_t>(position)] * 60;
}

int TutorRules::GetWriteTimeAddition(int position)
{
    return CalcTimeAddition(GetWriteCdTime(position),
                            GetSculptureAddition(DRSculptureUpgrade::UpgradeType::WriteTime));
}

const DRBook* TutorRules::GetWriteBook(int position)
{
    const auto* table = ArenaTables::Get<DRBook>();
    return table != nullptr ? table->GetDataRow(position + 1) : nullptr;
}

int TutorRules::GetWriteUnlockBattleId(int position)
{
    const DRBook* book = GetWriteBook(position);
    if (book == nullptr)
    {
        framework::Log::Error("Writing desk {0} has no book to copy.", position);
        return 0;
    }
    // Declared outside the try so that a failed parse leaves it empty. The size check below then
    // rejects it, which also guards the two indexed reads in the battle lookup.
    std::vector<int> chapterLevel;
    try
    {
        chapterLevel = DataRowCells::ParseIntList(book->Unlock());
    }
    catch (const std::exception& e)
    {
        framework::Log::Error("{0}", e.what());
    }
    if (chapterLevel.size() != 2)
    {
        framework::Log::Error("Book {0} has the unlock '{1}', not a chapter and a level.", book->Id(),
                              book->Unlock());
        return 0;
    }
    const auto* table = ArenaTables::Get<DRBattle>();
    const DRBattle* battle =
        table != nullptr
            ? table->GetDataRow([&chapterLevel](const DRBattle& row)
                                { return row.Chap() == chapterLevel[0] && row.Level() == chapterLevel[1]; })
            : nullptr;
    if (battle == nullptr)
    {
        framework::Log::Error("No battle of chapter {0} level {1} opens book {2}.", chapterLevel[0],
                              chapterLevel[1], book->Id());
        return 0;
    }
    return battle->Id();
}

bool TutorRules::IsWriteDeskUnlocked(int position)
{
    const int battleId = GetWriteUnlockBattleId(position);
    // 0 marks a failed lookup and must be caught here, since it would pass the comparison below
    // for any positive current battle.
    if (battleId == 0)
    {
        return false;
    }
    const int current = SettingExtension::GetCurBattle();
    // The comparison is strict because the current battle is not yet won: battle 12 opens its desk
    // once the current one is 13. IsBattleGateOpen differs, as reaching the battle is enough
    // there.
    return current < 0 || battleId < current;
}

double TutorRules::SecondsSince(const engine::DateTime& start)
{
    // Negative when the start lies in the future; ClampedElapsed is the variant that hides this.
    return (engine::Clock::Now() - start).TotalSeconds();
}

bool TutorRules::IsSet(const engine::DateTime& time)
{
    return time != engine::DateTime::MinValue();
}

void TutorRules::PlaySound(int soundId)
{
    SoundExtension::PlaySound(soundId);
}

void TutorRules::OpenForm(UIFormId formId)
{
    UIExtension::OpenUIForm(*GameEntry::UI, formId);
}

} // namespace Pavondel2
