/*
 * Pins the saved-game format behind the SettingExtension accessors: key texts, store slots,
 * defaults, stored texts and what happens to damaged values. Plain keys and records are listed as
 * tables of closures, and the tests walk a table in passes of reading while absent, writing,
 * restarting and reading again. The accessors are static, so they reach the component through
 * GameEntry::Setting, which the fixture sets and clears. Looking into m_Store shows what was
 * written, while a restart rules out answers from the caches. The clock is fixed because some
 * accessors save the current day.
 */
#include "engine/core/Clock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Format.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/SettingHelper.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/frame/GameEntry.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using S = SettingExtension;
using engine::DateTime;

// The settings service over a real store in a temporary save folder. Restart() ends the run (the
// store flushes) and starts a new one over the same folder, with empty caches.
class SavedGameTest : public ::testing::Test
{
protected:
    // The clock is pinned before the store opens, so the tests that save the current day can
    // compare against a literal text.
    void SetUp() override
    {
        engine::Clock::Set(
            std::make_shared<engine::ManualClock>(DateTime::FromParts(2026, 3, 4, 10, 20, 30)));
        Start();
    }
    // Stop() comes first, so the last save still runs under the pinned clock. Resetting the clock
    // afterwards keeps the fixed time from leaking into other tests of the same process.
    void TearDown() override
    {
        Stop();
        engine::Clock::ResetToSystem();
    }

    void Start()
    {
        m_Store = std::make_shared<engine::PreferenceStore>(m_Folder.Path());
        m_Setting = std::make_unique<framework::SettingComponent>();
        m_Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
        // A borrowed pointer: m_Setting keeps the ownership, so Stop() has to clear this before it
        // destroys the component. It is set last, when the component already has its helper.
        GameEntry::Setting = m_Setting.get();
    }
    void Stop()
    {
        // The check lets Stop() run when there is no component, for example in TearDown() after a
        // Start() that threw while opening the store.
        if (m_Setting)
        {
            m_Setting->Save();
        }
        // Teardown runs against the order of Start(): the global pointer goes first so that it
        // never dangles, then the component with its helper, then the store they were working on.
        GameEntry::Setting = nullptr;
        m_Setting.reset();
        m_Store.reset();
    }
    // The old store is released before the new one opens the same folder. Both m_Store and
    // m_Setting are new objects afterwards, so a reference or pointer taken from them before the
    // call must not be used again.
    void Restart()
    {
        Stop();
        Start();
    }

    // Members are destroyed in reverse order, so the folder outlives the component and the store
    // even if Stop() was not reached.
    testsupport::TempFolder m_Folder;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<framework::SettingComponent> m_Setting;
};

// How a key sits in the store.
enum class Slot
{
    // Booleans use this slot as well, as 1 or 0.
    Int,
    Float,
    // Doubles are kept here along with dates, so their stored form is a decimal text.
    Text,
};

// One saved key: its text, the store slot, the accessor pair rendered as text, the value read when
// absent, and (for keys with an id) the same accessor for a neighbouring id, which must not see the write.
struct KeyCase
{
    // The full key with its id suffix, spelled out by hand. It must not be built from the code
    // under test, or a changed key would go unnoticed and old saves would lose the value.
    std::string Key;
    Slot StoreSlot;
    // Rendering to text lets cases of different value types share one table and one comparison.
    std::function<std::string()> Read;
    std::function<void()> Write;
    std::string Default;
    // What Read gives after Write. It can differ from Stored: a true flag reads as "true" but sits
    // in the store as "1".
    std::string Written;
    std::string Stored;
    // Left empty when the case has no neighbour, and the test then skips that check.
    std::function<std::string()> ReadNeighbour;
};

std::string Text(int value)
{
    return std::to_string(value);
}
// Without this overload a bool would be promoted to int and render as "1", which could no longer
// be told from the stored digit.
std::string Text(bool value)
{
    return value ? "true" : "false";
}
// Uses the engine's own number formatting, so the expected texts follow the same rounding as the
// text the store helper is compared with.
std::string Text(float value)
{
    return engine::ToText(value);
}
std::string Text(double value)
{
    return engine::ToText(value);
}
std::string Text(const DateTime& value)
{
    return value.ToString();
}

// Turns a typed getter into one that gives text. An empty getter gives an empty function, not a
// wrapper around nothing, which would look callable in the test and then throw
// std::bad_function_call. The explicit std::function in the first branch is needed because a bare
// lambda and nullptr have no common type.
template <class V> std::function<std::string()> Reader(std::function<V()> get)
{
    return get ? std::function<std::string()>([get] { return Text(get()); }) : nullptr;
}

// A value different from the default of each kind.
KeyCase IntKey(std::string key, std::function<int()> get, std::function<void(int)> set, int def,
               std::function<int()> neighbour = {})
{
    // Seven above the default, so the written value differs from it whatever the default is: 0
    // gives 7, 1 gives 8 and -1 gives 6.
    const int value = def + 7;
    return {std::move(key), Slot::Int,   Reader<int>(get), [set, value] { set(value); },
            Text(def),      Text(value), Text(value),      Reader<int>(neighbour)};
}

// Writes the opposite of the default, since writing the default itself would prove nothing. A flag
// that defaults to true therefore has Default "true", Written "false" and Stored "0".
KeyCase BoolKey(std::string key, std::function<bool()> get, std::function<void(bool)> set, bool def,
                std::function<bool()> neighbour = {})
{
    const bool value = !def;
    return {std::move(key), Slot::Int,   Reader<bool>(get), [set, value] { set(value); },
            Text(def),      Text(value), value ? "1" : "0", Reader<bool>(neighbour)};
}

KeyCase FloatKey(std::string key, std::function<float()> get, std::function<void(float)> set, float def,
                 std::function<float()> neighbour = {})
{
    // 42.5 is exact in binary, so it survives the store without rounding, and it differs from the
    // two float defaults in use, 0 and -1.
    const float value = 42.5f;
    return {std::move(key), Slot::Float, Reader<float>(get), [set, value] { set(value); },
            Text(def),      Text(value), Text(value),        Reader<float>(neighbour)};
}

KeyCase DoubleKey(std::string key, std::function<double()> get, std::function<void(double)> set,
                  std::function<double()> neighbour = {})
{
    // Doubles are stored as text with six significant digits, so 1234.5678 is kept as "1234.57".
    // The number is chosen with more digits than that to pin the rounding. The default is fixed at
    // 0 for this kind.
    return {std::move(key), Slot::Text, Reader<double>(get),      [set] { set(1234.5678); }, "0",
            "1234.57",      "1234.57",  Reader<double>(neighbour)};
}

KeyCase DateKey(std::string key, std::function<DateTime()> get, std::function<void(const DateTime&)> set,
                std::function<DateTime()> neighbour = {})
{
    // All parts of the date and time are different and have one digit, apart from the year, so
    // swapped fields or missing zero padding would show in the stored text.
    const DateTime value = DateTime::FromParts(2026, 5, 6, 7, 8, 9);
    // The stored text is a literal and not Text(value), so a change in how DateTime prints itself
    // cannot slip into the save format unnoticed.
    return {std::move(key),
            Slot::Text,
            Reader<DateTime>(get),
            [set, value] { set(value); },
            Text(DateTime::MinValue()),
            Text(value),
            "2026-05-06 07:08:09",
            Reader<DateTime>(neighbour)};
}

// Short names for the table below. As constants at namespace scope they can be used in its lambdas
// without a capture.
constexpr AdventureType Agility = AdventureType::Agility;
constexpr AdventureType Skill = AdventureType::Skill;

// Ids are chosen off the first club so that a key missing its id shows up.
std::vector<KeyCase> AllPlainKeys()
{
    // One row for one key. A bare accessor name works where it is not overloaded and needs no id;
    // otherwise a lambda picks the overload and binds the id. BookCount and BookUnlock must use
    // the same id, because writing a count above zero also writes the unlock key, and a different
    // id would add a key that has no row. TmpBattleTimes is written as 7 against an allowance of
    // 10, so it is stored unreduced. The StoryRewardGet setter ignores its argument, as that
    // accessor can just mark the reward as taken.
    return {
        // Save version, first start and play time.
        IntKey("GameVersion", S::GetGameVersion, S::SetGameVersion, 0),
        BoolKey("NewPlayer", S::IsNewPlayer, S::SetIsNewPlayer, true),
        IntKey("OnlineTime", S::GetOnlineMinutes, S::SetOnlineMinutes, 0),
        // Clubs and currencies.
        IntKey("CurrentClubId", S::GetCurrentClubId, S::SetCurrentClubId, 0),
        DoubleKey(
            "CoinCount_3", [] { return S::GetCoinCount(3); }, [](double v) { S::SetCoinCount(3, v); },
            [] { return S::GetCoinCount(2); }),
        DoubleKey("JadeCoin", S::GetJadeCoin, S::SetJadeCoin),
        BoolKey(
            "MapUnlocked_3", [] { return S::IsMapUnlocked(3); }, [](bool v) { S::SetIsMapUnlocked(3, v); },
            false, [] { return S::IsMapUnlocked(2); }),
        // Inner pools, by club and kind.
        IntKey(
            "InnerTraineeCount_3_Agility", [] { return S::GetInnerTraineeCount(3, Agility); },
            [](int v) { S::SetInnerTraineeCount(3, Agility, v); }, 0,
            [] { return S::GetInnerTraineeCount(3, Skill); }),
        BoolKey(
            "InnerAreaUnlock_3_Agility", [] { return S::IsInnerAreaUnlock(3, Agility); },
            [](bool v) { S::SetIsInnerAreaUnlock(3, Agility, v); }, false,
            [] { return S::IsInnerAreaUnlock(2, Agility); }),
        IntKey(
            "InnerCapacity_3_None", [] { return S::GetInnerCapacity(3, AdventureType::None); },
            [](int v) { S::SetInnerCapacity(3, AdventureType::None, v); }, 0,
            [] { return S::GetInnerCapacity(3, AdventureType::Force); }),
        IntKey(
            "ToBeConvertedCount_3_Skill", [] { return S::GetToBeConvertedCount(3, Skill); },
            [](int v) { S::SetToBeConvertedCount(3, Skill, v); }, 0,
            [] { return S::GetToBeConvertedCount(2, Skill); }),
        DateKey(
            "ToBeConvertedDateTime_3_Skill", [] { return S::GetToBeConvertedTime(3, Skill); },
            [](const DateTime& v) { S::SetToBeConvertedTime(3, Skill, v); },
            [] { return S::GetToBeConvertedTime(3, Agility); }),
        IntKey(
            "TransformTraineeCount_3_Agility", [] { return S::GetTransformTraineeCount(3, Agility); },
            [](int v) { S::SetTransformTraineeCount(3, Agility, v); }, 0,
            [] { return S::GetTransformTraineeCount(2, Agility); }),
        // Quests.
        IntKey(
            "CurrentTaskId_3", [] { return S::GetCurrentTaskId(3); },
            [](int v) { S::SetCurrentTaskId(3, v); }, 0, [] { return S::GetCurrentTaskId(2); }),
        BoolKey(
            "IsTaskFinished_12", [] { return S::IsTaskFinished(12); },
            [](bool v) { S::SetIsTaskFinished(12, v); }, false, [] { return S::IsTaskFinished(13); }),
        BoolKey(
            "IsTaskTargetReached_12", [] { return S::IsTaskTargetReached(12); },
            [](bool v) { S::SetIsTaskTargetReached(12, v); }, false,
            [] { return S::IsTaskTargetReached(13); }),
        IntKey("TaskBattleTimes", S::GetTaskBattleTimes, S::SetTaskBattleTimes, 0),
        IntKey(
            "PassAdventureTimes_3", [] { return S::GetPassAdventureTimes(3); },
            [](int v) { S::SetPassAdventureTimes(3, v); }, 0, [] { return S::GetPassAdventureTimes(2); }),
        IntKey("ExcerciseTimes", S::GetExcerciseTimes, S::SetExcerciseTimes, 0),
        // Battle-title bonuses and the treasure timer.
        FloatKey("RecruitSpeedAddition", S::GetRecruitSpeedAddition, S::SetRecruitSpeedAddition, 0.0f),
        FloatKey("ReceptionSpeedAddition", S::GetReceptionSpeedAddition, S::SetReceptionIncomeAddition, 0.0f),
        IntKey("TreasureId", S::GetTreasureId, S::SetTreasureId, 0),
        FloatKey("TreasureDuration", S::GetTreasureDuration, S::SetTreasureDuration, 0.0f),
        // Keys of saves before version 3.
        DoubleKey(
            "CoinCount", [] { return S::GetCoinCount(); }, [](double v) { S::SetCoinCount(v); }),
        IntKey("AbleToConvertedCount", S::GetAbleToConvertedCount, S::SetAbleToConvertedCount, 0),
        IntKey(
            "InnerCapacity_Agility", [] { return S::GetInnerCapacity(Agility); },
            [](int v) { S::SetInnerCapacity(Agility, v); }, 0, [] { return S::GetInnerCapacity(Skill); }),
        BoolKey(
            "InnerAreaUnlock_Skill", [] { return S::IsInnerAreaUnlock(Skill); },
            [](bool v) { S::SetIsInnerAreaUnlock(Skill, v); }, false,
            [] { return S::IsInnerAreaUnlock(Agility); }),
        IntKey(
            "InnerTraineeCount_Agility", [] { return S::GetInnerTraineeCount(Agility); },
            [](int v) { S::SetInnerTraineeCount(Agility, v); }, 0),
        IntKey(
            "TransformTraineeCount_Agility", [] { return S::GetTransformTraineeCount(Agility); },
            [](int v) { S::SetTransformTraineeCount(Agility, v); }, 0),
        IntKey(
            "ToBeConvertedCount_Agility", [] { return S::GetToBeConvertedCount(Agility); },
            [](int v) { S::SetToBeConvertedCount(Agility, v); }, 0),
        DateKey(
            "ToBeConvertedDateTime_Agility", [] { return S::GetToBeConvertedTime(Agility); },
            [](const DateTime& v) { S::SetToBeConvertedTime(Agility, v); }),
        IntKey(
            "CurrentSmallGame", [] { return S::GetCurrentSmallGame(); },
            [](int v) { S::SetCurrentSmallGame(v); }, 1),
        DateKey(
            "GetRobberStartTime", [] { return S::GetRobberStartTime(); },
            [](const DateTime& v) { S::SetRobberStartTime(v); }),
        FloatKey(
            "RobberTipTimer", [] { return S::GetRobberTipTimer(); }, [](float v) { S::SetRobberTipTimer(v); },
            0.0f),
        IntKey(
            "RobberTipFlag", [] { return S::GetRobberTipFlag(); }, [](int v) { S::SetRobberTipFlag(v); }, 0),
        BoolKey(
            "InChallenge", [] { return S::InChallenge(); }, [](bool v) { S::SetInChallenge(v); }, false),
        IntKey(
            "ChallengeDebuffTime", [] { return S::GetChallengeDebuffTime(); },
            [](int v) { S::SetChallengeDebuffTime(v); }, 0),
        IntKey(
            "RestEnemyCount", [] { return S::GetChallengeRestEnemy(); },
            [](int v) { S::SetChallengeRestEnemy(v); }, 0),
        IntKey(
            "ChallengeTimes", [] { return S::GetChallengeTimes(); }, [](int v) { S::SetChallengeTimes(v); },
            1),
        IntKey(
            "ChallengeOurCapacity", [] { return S::GetCurChallengeOurCapacity(); },
            [](int v) { S::SetCurChallengeOurCapacity(v); }, 0),
        IntKey(
            "PrevChallengeType", [] { return S::GetPrevChallengeType(); },
            [](int v) { S::SetPrevChallengeType(v); }, -1),
        // Boosts, offers and first visits.
        FloatKey("DoubleIncomeDuration", S::GetDoubleIncomeDuration, S::SetDoubleIncomeDuration, 0.0f),
        FloatKey("FastRegisterDuration", S::GetFastRegisterDuration, S::SetFastRegisterDuration, 0.0f),
        FloatKey("DoubleStudyDuration", S::GetDoubleStudyDuration, S::SetDoubleStudyDuration, 0.0f),
        BoolKey("IsDoubleIncomeFree", S::IsDoubleIncomeFree, S::SetIsDoubleIncomeFree, true),
        BoolKey("IsDoubleStudyFree", S::IsDoubleStudyFree, S::SetIsDoubleStudyFree, true),
        BoolKey("IsMoreRecruitFree", S::IsMoreRecruitFree, S::SetIsMoreRecruitFree, true),
        BoolKey("IsFastReceptionFree", S::IsFastReceptionFree, S::SetIsFastReceptionFree, true),
        BoolKey("IsWindfallFree", S::IsWindfallFree, S::SetIsWindfallFree, true),
        BoolKey("IsFirstCar", S::IsFirstCar, S::SetIsFirstCar, true),
        BoolKey("IsFirstGiftBoy", S::IsFirstGiftBoy, S::SetIsFirstGiftBoy, true),
        // Small games of a club.
        IntKey(
            "CurrentSmallGame_3", [] { return S::GetCurrentSmallGame(3); },
            [](int v) { S::SetCurrentSmallGame(3, v); }, 1, [] { return S::GetCurrentSmallGame(2); }),
        FloatKey(
            "SmallGameRefreshDuration_3", [] { return S::GetSmallGameRefreshSeconds(3); },
            [](float v) { S::SetSmallGameRefreshDuration(3, v); }, 0.0f,
            [] { return S::GetSmallGameRefreshSeconds(2); }),
        DateKey(
            "GetRobberStartTime_3", [] { return S::GetRobberStartTime(3); },
            [](const DateTime& v) { S::SetRobberStartTime(3, v); }, [] { return S::GetRobberStartTime(2); }),
        FloatKey(
            "RobberTipTimer_3", [] { return S::GetRobberTipTimer(3); },
            [](float v) { S::SetRobberTipTimer(3, v); }, 0.0f, [] { return S::GetRobberTipTimer(2); }),
        IntKey(
            "RobberTipFlag_3", [] { return S::GetRobberTipFlag(3); },
            [](int v) { S::SetRobberTipFlag(3, v); }, 0, [] { return S::GetRobberTipFlag(2); }),
        BoolKey(
            "InChallenge_3", [] { return S::InChallenge(3); }, [](bool v) { S::SetInChallenge(3, v); }, false,
            [] { return S::InChallenge(2); }),
        IntKey(
            "ChallengeDebuffTime_3", [] { return S::GetChallengeDebuffTime(3); },
            [](int v) { S::SetChallengeDebuffTime(3, v); }, 0, [] { return S::GetChallengeDebuffTime(2); }),
        IntKey(
            "ChallengeTimes_3", [] { return S::GetChallengeTimes(3); },
            [](int v) { S::SetChallengeTimes(3, v); }, 1, [] { return S::GetChallengeTimes(2); }),
        IntKey(
            "PrevChallengeType_3", [] { return S::GetPrevChallengeType(3); },
            [](int v) { S::SetPrevChallengeType(3, v); }, -1, [] { return S::GetPrevChallengeType(2); }),
        IntKey(
            "RestEnemyCount_3", [] { return S::GetChallengeRestEnemy(3); },
            [](int v) { S::SetChallengeRestEnemy(3, v); }, 0, [] { return S::GetChallengeRestEnemy(2); }),
        IntKey(
            "ChallengeOurCapacity_3", [] { return S::GetCurChallengeOurCapacity(3); },
            [](int v) { S::SetCurChallengeOurCapacity(3, v); }, 0,
            [] { return S::GetCurChallengeOurCapacity(2); }),
        // One-time hints.
        IntKey("StoppedReceptionGuideTimes", S::GetStoppedReceptionGuideTimes,
               S::SetStoppedReceptionGuideTimes, 0),
        IntKey("DisableFacilityGuideTimes", S::GetDisableFacilityGuideTimes, S::SetDisableFacilityGuideTimes,
               0),
        IntKey("TraineeRewardGuideTimes", S::GetTraineeRewardGuideTimes, S::SetTraineeRewardGuideTimes, 0),
        // Tutors and exercise.
        IntKey(
            "TutorLevel_13", [] { return S::GetTutorLevel(13); }, [](int v) { S::SetTutorLevel(13, v); }, 0,
            [] { return S::GetTutorLevel(14); }),
        IntKey(
            "TutorExp_13", [] { return S::GetTutorExp(13); }, [](int v) { S::SetTutorExp(13, v); }, 0,
            [] { return S::GetTutorExp(14); }),
        IntKey(
            "ExcercisePos_13", [] { return S::GetTutorExcercisePosition(13); },
            [](int v) { S::SetTutorExcercisePosition(13, v); }, -1,
            [] { return S::GetTutorExcercisePosition(14); }),
        DateKey(
            "ExcerciseStartTime_2", [] { return S::GetExcerciseStartTime(2); },
            [](const DateTime& v) { S::SetExcerciseStartTime(2, v); },
            [] { return S::GetExcerciseStartTime(1); }),
        IntKey(
            "ExpBookPos_2", [] { return S::GetExpBookIdByPosition(2); },
            [](int v) { S::SetExpBookIdByPosition(2, v); }, 0, [] { return S::GetExpBookIdByPosition(1); }),
        // Books and writing.
        IntKey(
            "BookCount_4", [] { return S::GetBookCount(4); }, [](int v) { S::SetBookCount(4, v); }, 0,
            [] { return S::GetBookCount(5); }),
        BoolKey(
            "BookUnlock_4", [] { return S::IsBookUnlocked(4); }, [](bool v) { S::SetIsBookUnlocked(4, v); },
            false, [] { return S::IsBookUnlocked(5); }),
        IntKey(
            "WritePos_13", [] { return S::GetTutorWritePosition(13); },
            [](int v) { S::SetTutorWritePosition(13, v); }, -1, [] { return S::GetTutorWritePosition(14); }),
        DateKey(
            "WriteStartTime_2", [] { return S::GetWriteStartTime(2); },
            [](const DateTime& v) { S::SetWriteStartTime(2, v); }, [] { return S::GetWriteStartTime(1); }),
        FloatKey("WriteSpeedUpTime", S::GetWriteSpeedUpStartTime, S::SetWriteSpeedUpStartTime, -1.0f),
        // Battles.
        IntKey("CurBattleId", S::GetCurBattle, S::SetCurBattle, 1),
        IntKey("BattleTimes", S::GetBattleTimes, S::SetBattleTimes, 0),
        IntKey(
            "TmpBattleTimes", S::GetTmpBattleTimes, [](int v) { S::SetTmpBattleTimes(v, 10); }, 0),
        DateKey("LastBattleTime", S::GetLastBattleTime, S::SetLastBattleTime),
        // Adventure maps, tutorial and stories.
        IntKey(
            "CurrentAdvenureMapId", [] { return S::GetCurrentAdventureMapId(1); },
            S::SetCurrentAdventureMapId, 1),
        IntKey("AdventureMapInfoTipTimes", S::GetAdventureMapInfoTipTimes, S::SetAdventureMapInfoTipTimes, 0),
        IntKey("StepId", S::GetStepId, S::SetStepId, 0),
        BoolKey("HasGuidedStory", S::HasGuidedStory, S::SetHasGuidedStory, false),
        BoolKey(
            "Story_3", [] { return S::IsStoryFinished(3); }, [](bool v) { S::SetIsStoryFinished(3, v); },
            false, [] { return S::IsStoryFinished(2); }),
        BoolKey(
            "StoryRewardGet_5", [] { return S::IsStoryRewardGet(5); }, [](bool) { S::GetStoryReward(5); },
            false, [] { return S::IsStoryRewardGet(6); }),
        // Goal counters of the club stories.
        DoubleKey("AggregateCoin", S::Get1stSceneAggregateCoin, S::Set1stSceneAggregateCoin),
        IntKey("RobberFinishedTimes", S::Get1stSceneCompletedRobberTimes, S::Set1stSceneCompletedRobberTimes,
               0),
        IntKey("TrainedCount", S::GetTrainedCount, S::SetTrainedCount, 0),
        IntKey("WithBookExcerciseTimes", S::GetWithBookExcerciseTimes, S::SetWithBookExcerciseTimes, 0),
        IntKey("MinOptionTimes", S::GetMinOptionChallengeTimes, S::SetMinOptionChallengeTimes, 0),
        IntKey("BookCopyCount", S::GetBookCopyCount, S::SetBookCopyCount, 0),
        IntKey("BookCombineTimes", S::GetBookCombineTimes, S::SetBookCombineTimes, 0),
        IntKey("QuickStudyTimes", S::GetQuickStudyTimes, S::SetQuickStudyTimes, 0),
    };
}

// Reads the store directly, past the caches of the component, and from the slot that the case
// names. The fallbacks are values that no case expects, so a key that was not written fails the
// comparison instead of passing as a default such as 0.
std::string StoredText(engine::PreferenceStore& store, const KeyCase& c)
{
    switch (c.StoreSlot)
    {
    case Slot::Int:
        // Booleans arrive here too and come out as "1" or "0", which is why their Stored text is a
        // digit.
        return Text(store.GetInt(c.Key, -99999));
    case Slot::Float:
        return Text(store.GetFloat(c.Key, -99999.0f));
    case Slot::Text:
        // FindString tells a missing text from an empty one, so a missing key gets a marker of its
        // own.
        return store.FindString(c.Key).value_or("(no text)");
    }
    // Reached only if StoreSlot holds none of the listed values.
    return {};
}

// The passes are separate loops on purpose. Writing BookCount_4 also writes BookUnlock_4, so with
// reading and writing in a single loop the unlock key would no longer be absent when its turn
// came.
TEST_F(SavedGameTest, EveryKeyReadsItsDefaultAndKeepsAWrittenValueAcrossARestart)
{
    const std::vector<KeyCase> cases = AllPlainKeys();
    for (const KeyCase& c : cases)
    {
        EXPECT_EQ(c.Read(), c.Default) << c.Key << " when absent";
        // Reading a default may fill the cache but must not create the key, or a later change of
        // that default would not reach existing saves.
        EXPECT_FALSE(m_Store->HasKey(c.Key)) << c.Key << ": a read writes nothing";
    }
    Restart(); // the defaults read above were cached; writes must not depend on that
    for (const KeyCase& c : cases)
    {
        c.Write();
        // This read can be answered from the cache; the pass after the next restart is the one
        // that proves the value was saved.
        EXPECT_EQ(c.Read(), c.Written) << c.Key << " in the same run";
    }
    Restart();
    for (const KeyCase& c : cases)
    {
        // Checks the raw text before the accessor reads it, so an accessor pair that agrees with
        // itself but uses the wrong key or format still fails.
        EXPECT_EQ(StoredText(*m_Store, c), c.Stored) << c.Key << " in the store";
        EXPECT_EQ(c.Read(), c.Written) << c.Key << " after a restart";
        if (c.ReadNeighbour)
        {
            // Asked after all writes are done, so a setter that drops its id, or ignores the kind,
            // shows up as a neighbour without its default.
            EXPECT_EQ(c.ReadNeighbour(), c.Default) << c.Key << ": a neighbouring id shares the value";
        }
    }
    // The table has one row for each key. A larger count means that a setter wrote an extra key; a
    // smaller one means that two rows share a key.
    EXPECT_EQ(m_Store->Count(), cases.size()) << "each accessor writes exactly its own key";
}

TEST_F(SavedGameTest, RemovingAKeyDeletesItFromTheStore)
{
    const DateTime when = DateTime::FromParts(2026, 1, 2, 3, 4, 5);
    // Like KeyCase but with a Remove step, and with no slot, because the store is asked only
    // whether the key is gone.
    struct RemoveCase
    {
        std::string Key;
        std::function<void()> Write;
        std::function<void()> Remove;
        std::function<std::string()> Read;
        std::string Default;
    };
    const RemoveCase cases[] = {
        {"TaskBattleTimes", [] { S::SetTaskBattleTimes(4); }, S::RemoveTaskBattleTimes,
         [] { return Text(S::GetTaskBattleTimes()); }, "0"},
        {"PassAdventureTimes_3", [] { S::SetPassAdventureTimes(3, 4); },
         [] { S::RemovePassedAdventureTimes(3); }, [] { return Text(S::GetPassAdventureTimes(3)); }, "0"},
        {"ExcerciseStartTime_1", [when] { S::SetExcerciseStartTime(1, when); },
         [] { S::ResetExcerciseStartTime(1); }, [] { return Text(S::GetExcerciseStartTime(1)); },
         Text(DateTime::MinValue())},
        {"WriteStartTime_1", [when] { S::SetWriteStartTime(1, when); }, [] { S::ResetWriteStartTime(1); },
         [] { return Text(S::GetWriteStartTime(1)); }, Text(DateTime::MinValue())},
        {"LastBattleTime", [when] { S::SetLastBattleTime(when); }, S::ResetLastBattleTime,
         [] { return Text(S::GetLastBattleTime()); }, Text(DateTime::MinValue())},
    };
    for (const RemoveCase& c : cases)
    {
        c.Write();
    }
    // Leaves the values in the store alone, with empty caches, so the first read below has to load
    // them from there.
    Restart();
    for (const RemoveCase& c : cases)
    {
        EXPECT_NE(c.Read(), c.Default) << c.Key; // cached before the removal
        c.Remove();
        // A removal that cleared the store but not the cache would still give the old value here.
        EXPECT_EQ(c.Read(), c.Default) << c.Key;
        // Also shows that the read just above, which fell back to the default, did not write the
        // key again.
        EXPECT_FALSE(m_Store->HasKey(c.Key)) << c.Key;
    }
    // The other clubs' counters stay.
    S::SetPassAdventureTimes(2, 5);
    // Club 3 has lost its counter in the loop already, so this removes an absent key, which must
    // leave the 5 of club 2 alone.
    S::RemovePassedAdventureTimes(3);
    EXPECT_EQ(S::GetPassAdventureTimes(2), 5);
}

// Setting a count of 0 does not create the unlock key, while 3 sets it. Going back to 0 leaves it
// set, so "seen" is a fact of its own and cannot be worked out from the current count.
TEST_F(SavedGameTest, ABookCountAboveZeroMarksTheBookAsSeenForGood)
{
    S::SetBookCount(2, 0);
    EXPECT_FALSE(S::IsBookUnlocked(2));
    EXPECT_FALSE(m_Store->HasKey("BookUnlock_2"));
    S::SetBookCount(2, 3);
    EXPECT_TRUE(S::IsBookUnlocked(2));
    S::SetBookCount(2, 0);
    // Without the restart the unlocked state could come from the cache; now both keys are read
    // from the store.
    Restart();
    EXPECT_TRUE(S::IsBookUnlocked(2));
    EXPECT_EQ(S::GetBookCount(2), 0);
}

TEST_F(SavedGameTest, TheFreeBattleAllowanceIsSubtractedOnlyWhenExceeded)
{
    // Times, allowance and what is stored. 4 against 3 leaves 1 and 10 against 3 leaves 7, but 3
    // against 3 stays 3, since reaching the allowance is not exceeding it.
    const std::tuple<int, int, int> cases[] = {{4, 3, 1}, {3, 3, 3}, {2, 3, 2}, {0, 3, 0}, {10, 3, 7}};
    for (const auto& [times, freeTimes, stored] : cases)
    {
        S::SetTmpBattleTimes(times, freeTimes);
        EXPECT_EQ(S::GetTmpBattleTimes(), stored) << times << " against " << freeTimes;
    }
}

// The count is saved together with its day as "day|count", and it reads as 0 once the saved day is
// not the current one. No reset at midnight is needed for that.
TEST_F(SavedGameTest, RemedyVideosCountOnlyForToday)
{
    EXPECT_EQ(S::GetAdRemedyTimes(), 0);
    S::SetAdRemedyTimes(2);
    // Seen in the store without a call to Save(), so the setter passes its value on at once.
    EXPECT_EQ(m_Store->GetString("AdRemedyTimes"), "2026-03-04|2");
    EXPECT_EQ(S::GetAdRemedyTimes(), 2);

    // Anything but today's day, one '|' and a number reads as 0. A broken text costs the player's
    // count for the day but must not throw.
    const std::pair<const char*, int> stored[] = {
        {"2026-03-03|3", 0}, // yesterday
        {"2026-03-04|5", 5}, // today
        {"2026-03-04", 0},   // no '|': a hand-edited or damaged text
        {"2026-03-04|", 0},  // no count
        {"2026-03-04|x", 0}, // a count that is not a number
        {"2026-03-04|1|2", 0}, {"|4", 0}, {"", 0},
    };
    for (const auto& [text, times] : stored)
    {
        // Goes through the component so that the cached text is replaced too. Writing to m_Store
        // would leave the value from the previous read in place.
        m_Setting->SetString("AdRemedyTimes", text);
        EXPECT_EQ(S::GetAdRemedyTimes(), times) << '"' << text << '"';
    }

    m_Setting->SetString("AdRemedyTimes", "2026-03-03|3");
    // The 3 belongs to another day and reads as 0, so adding one stores 1 for today and not 4.
    S::SetAdRemedyTimes(S::GetAdRemedyTimes() + 1);
    EXPECT_EQ(m_Store->GetString("AdRemedyTimes"), "2026-03-04|1");
}

// SetRegDate() takes no date; it uses the day of the pinned clock and leaves out the time. Before
// that the date is absent, not an empty text, so a caller can tell a new player apart.
TEST_F(SavedGameTest, TheRegistrationDateIsTodayOnceWritten)
{
    EXPECT_FALSE(S::GetRegDate().has_value());
    S::SetRegDate();
    Restart();
    EXPECT_EQ(S::GetRegDate(), "2026-03-04");
}

// ---- Records ----

struct RecordCase
{
    // The full key text, written out by hand as in KeyCase.
    std::string Key;
    // True when the getter gives a null pointer, which is how a missing record is reported.
    std::function<bool()> IsAbsent;
    std::function<void()> Write;
    std::function<std::string()> ReadJson; // the record read back, as JSON
    std::string Json;                      // what was written
    // Empty for the keys that carry no club id.
    std::function<bool()> NeighbourAbsent;
};

// Builds a case from a typed getter and setter. The closures hold their own copies of the
// accessors and the record, so the caller's locals may go away before the case runs. The setter
// gets a pointer to that copy.
template <class T, class Get, class Set>
RecordCase Record(std::string key, Get get, Set set, T record, std::function<bool()> neighbourAbsent = {})
{
    // The expected text is made from the record before anything is saved, so it cannot be affected
    // by what the setter does.
    const std::string json = engine::ToJson(record);
    return {std::move(key),
            [get] { return get() == nullptr; },
            [set, record] { set(&record); },
            [get]
            {
                // The marker is not valid JSON, so a record that failed to load cannot match an
                // expected text by chance.
                auto read = get();
                return read ? engine::ToJson(*read) : std::string("(no record)");
            },
            json,
            std::move(neighbourAbsent)};
}

// Fills one sample of each record type with nested content, since an empty record would pass even
// if its lists were lost on the way.
std::vector<RecordCase> AllRecordKeys()
{
    ClubInfo club = ClubInfo::Create(3);
    club.Arenas.push_back(ArenaInfo::Create(0, ArenaType::Wooden));
    RobberInfo robbers = RobberInfo::Create();
    robbers.Total = 2;
    robbers.Robbers.push_back(RobberDetail::Create(1, 2, 30));
    // One trainee with a status and targets stands next to one left at its defaults, so the list
    // covers both a filled and an untouched element.
    TraineeInfo walking;
    walking.Status = TraineeStatus::Moving;
    walking.Targets = std::vector<engine::Vector3>{{1, 2, 0}, {3, 4, 0}};
    const std::vector<TraineeInfo> trainees{walking, TraineeInfo{}};
    const AttributeInfo levels[] = {AttributeInfo::Create(1, 0), AttributeInfo::Create(2, 0)};
    const StatueInfo statue = StatueInfo::Create(3, levels);
    AdventureInfo adventure;
    adventure.AdventureMapId = 3;
    // A chapter that holds another chapter, to check that nesting is written and read back and not
    // just the top level.
    ChapterInfo branch = ChapterInfo::Create(2, ChapterType::Normal, true);
    branch.AddSubChapter(ChapterInfo::Create(1, ChapterType::Reward, false));
    adventure.ChapterInfos = {ChapterInfo::Create(1, ChapterType::Normal, true), branch};
    adventure.ItemInfos = {
        AdventureItemInfo{2, DRAdventureMapInfo::ResourceType::Item, DRAdventureMapInfo::ItemType::Bridge}};

    // Club, trainee and robber records appear twice, with a club id and without, because both
    // forms are separate keys. The statue record is saved under "SculptureLevel", so its key
    // cannot be guessed from the type name.
    return {
        Record(
            "ClubInfo_3", [] { return S::GetClubInfo(3); }, [](const ClubInfo* r) { S::SetClubInfo(3, r); },
            club, [] { return S::GetClubInfo(2) == nullptr; }),
        Record(
            "ClubInfo", [] { return S::GetClubInfo(); }, [](const ClubInfo* r) { S::SetClubInfo(r); }, club),
        Record(
            "TraineeInfo_3", [] { return S::GetTraineeInfo(3); },
            [](const std::vector<TraineeInfo>* r) { S::SetTraineeInfo(3, r); }, trainees,
            [] { return S::GetTraineeInfo(2) == nullptr; }),
        Record(
            "TraineeInfo", [] { return S::GetTraineeInfo(); },
            [](const std::vector<TraineeInfo>* r) { S::SetTraineeInfo(r); }, trainees),
        Record(
            "RobberInfo_3", [] { return S::GetRobberInfo(3); },
            [](const RobberInfo* r) { S::SetRobberInfo(3, r); }, robbers,
            [] { return S::GetRobberInfo(2) == nullptr; }),
        Record(
            "RobberInfo", [] { return S::GetRobberInfo(); }, [](const RobberInfo* r) { S::SetRobberInfo(r); },
            robbers),
        Record(
            "SculptureLevel_3", [] { return S::GetSculptureInfo(3); },
            [](const StatueInfo* r) { S::SetSculptureInfo(3, r); }, statue,
            [] { return S::GetSculptureInfo(2) == nullptr; }),
        Record(
            "AdventureInfo_3", [] { return S::GetAdventureInfo(3); },
            [](const AdventureInfo* r) { S::SetAdventureInfo(3, r); }, adventure,
            [] { return S::GetAdventureInfo(2) == nullptr; }),
    };
}

// Every record goes through the real SQLite store and comes back after a restart.
TEST_F(SavedGameTest, EveryRecordKeyHoldsItsJsonAndReadsNoRecordWhenAbsent)
{
    const std::vector<RecordCase> cases = AllRecordKeys();
    // Absence is checked in the same loop as the writes. "ClubInfo" is therefore asked for after
    // "ClubInfo_3" was written, and an accessor that mixed up the two keys would fail here.
    for (const RecordCase& c : cases)
    {
        EXPECT_TRUE(c.IsAbsent()) << c.Key;
        c.Write();
    }
    Restart();
    for (const RecordCase& c : cases)
    {
        EXPECT_EQ(m_Store->GetString(c.Key), c.Json) << c.Key;
        // The record is parsed from the store and turned into JSON again. Getting the same text
        // back means that reading lost no member that writing puts out.
        EXPECT_EQ(c.ReadJson(), c.Json) << c.Key;
        if (c.NeighbourAbsent)
        {
            EXPECT_TRUE(c.NeighbourAbsent()) << c.Key;
        }
    }
}

// The null must replace the record in the cache, which the first check sees, and in the store,
// which the check after the restart sees. Otherwise the old club would come back at the next
// start.
TEST_F(SavedGameTest, SavingNoRecordClearsTheKey)
{
    const ClubInfo club = ClubInfo::Create(1);
    S::SetClubInfo(1, &club);
    S::SetClubInfo(1, nullptr);
    EXPECT_EQ(S::GetClubInfo(1), nullptr);
    Restart();
    EXPECT_EQ(S::GetClubInfo(1), nullptr);
}

// A record text that no longer parses is set aside once and then reads as no record, so the game
// can start again from a fresh record instead of failing at every start.
TEST_F(SavedGameTest, ADamagedRecordIsKeptAsideAndReadsAsNoRecord)
{
    const ClubInfo club = ClubInfo::Create(1);
    const std::string whole = engine::ToJson(club);
    // Half of the text ends inside the object, so it cannot be parsed.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    // Put straight into the store and saved, so that the next run meets the damage on its first
    // read, as a player's save would.
    m_Store->SetString("ClubInfo_1", truncated);
    m_Store->Save();
    Restart();

    testsupport::LogCapture log;
    EXPECT_EQ(S::GetClubInfo(1), nullptr);
    const auto warnings = log.At(engine::LogLevel::Warning);
    // Fatal on a mismatch, because the lines below index the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'ClubInfo_1'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'ClubInfo_1_Damaged'"), std::string::npos) << warnings[0];

    // Cleared so that the next check sees the warnings of the second read alone.
    log.Clear();
    EXPECT_EQ(S::GetClubInfo(1), nullptr);
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << "set aside once, not at every read";

    // The game then saves a fresh record; the damaged text is still there for a look by hand.
    club.Save();
    Restart();
    // The fresh record was written under the usual key and must leave the copy kept aside
    // unchanged, byte for byte.
    EXPECT_EQ(m_Store->GetString("ClubInfo_1_Damaged"), truncated);
    // Fatal on null, since the next line dereferences the result.
    ASSERT_NE(S::GetClubInfo(1), nullptr);
    EXPECT_EQ(*S::GetClubInfo(1), club);
}

// A value of the wrong kind or out of its meaning is damage too: kept aside with its own kind, read as
// the default with one warning, and the run that found it leaves the copy of the save as it was.
TEST_F(SavedGameTest, DamagedValuesAreSetAsideAndTheCopyKeepsThem)
{
    // Damage is written straight to the store, because the accessors would not produce such
    // values, and the check is a closure since the read types differ.
    struct Case
    {
        const char* name;
        const char* key;
        std::function<void(engine::PreferenceStore&)> damage;
        std::function<bool()> readsAsDefault;
    };
    // Two sorts of damage: a value in the wrong slot, and one in the right slot that makes no
    // sense, such as negative coins. Coins are kept as text, so the int 500 counts as damage and
    // reads as 0, not as 500.
    const std::vector<Case> cases = {
        {"coins stored as an int", "CoinCount_1", [](auto& store) { store.SetInt("CoinCount_1", 500); },
         [] { return S::GetCoinCount(1) == 0.0; }},
        {"negative coins", "CoinCount_1", [](auto& store) { store.SetString("CoinCount_1", "-40"); },
         [] { return S::GetCoinCount(1) == 0.0; }},
        {"negative jade", "JadeCoin", [](auto& store) { store.SetString("JadeCoin", "-1.5"); },
         [] { return S::GetJadeCoin() == 0.0; }},
        {"tutorial step below 0", "StepId", [](auto& store) { store.SetInt("StepId", -3); },
         [] { return S::GetStepId() == 0; }},
        {"tutorial step stored as a text", "StepId", [](auto& store) { store.SetString("StepId", "5"); },
         [] { return S::GetStepId() == 0; }},
        {"a record stored as a float", "ClubInfo_1", [](auto& store) { store.SetFloat("ClubInfo_1", 1.0f); },
         [] { return S::GetClubInfo(1) == nullptr; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the key and the set-aside value of the case before, as several cases share a
        // key. The caches still hold old values here, but the restart below drops them.
        m_Store->DeleteAll();
        c.damage(*m_Store);
        // Remembered before the accessor runs, since the first read moves the value away from this
        // key. The dereference relies on the line above having just written it.
        const engine::PreferenceKind kind = *m_Store->KindOf(c.key);
        Restart(); // a clean close: the copy now holds the damaged value as it was saved
        const std::string copy = (m_Folder / "prefs.db.bak").string();
        // Read as raw bytes after the clean close and before the first read finds the damage, to
        // have the state that must be kept.
        const std::string copyBefore = testsupport::ReadFile(copy);

        testsupport::LogCapture log;
        EXPECT_TRUE(c.readsAsDefault());
        // Exactly one warning: none would hide the loss, and more would mean that the value was
        // handled twice.
        EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
        const std::string aside = std::string(c.key) + "_Damaged";
        EXPECT_EQ(m_Store->KindOf(aside), kind) << "kept with its own kind";
        // The value was moved and not just copied. If it stayed, the next run would find the same
        // damage again.
        EXPECT_FALSE(m_Store->HasKey(c.key));
        log.Clear();
        EXPECT_TRUE(c.readsAsDefault());
        EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty()) << "set aside once";

        // Closes the run that found the damage. A normal close would refresh the copy from the
        // store, and the damaged value would then survive nowhere under its own key.
        Restart();
        EXPECT_EQ(testsupport::ReadFile(copy), copyBefore) << "the copy is not refreshed after damage";
        // The value set aside has to be saved as well, or it would be lost at the end of the run
        // that found it.
        EXPECT_EQ(m_Store->KindOf(aside), kind);
    }
}

// Crosses the damaged texts with the record keys, so that no record type is left without the
// handling checked above for a single one.
TEST_F(SavedGameTest, EveryKindOfDamageIsSetAsideForEveryRecordKey)
{
    // Runs parallel to keys: reads[i] must load the record stored under keys[i], so the two lists
    // have to be changed together.
    const std::function<bool()> reads[] = {
        [] { return S::GetClubInfo(2) == nullptr; },      [] { return S::GetClubInfo() == nullptr; },
        [] { return S::GetTraineeInfo(2) == nullptr; },   [] { return S::GetRobberInfo(2) == nullptr; },
        [] { return S::GetSculptureInfo(2) == nullptr; }, [] { return S::GetAdventureInfo(2) == nullptr; },
    };
    const char* keys[] = {"ClubInfo_2",   "ClubInfo",         "TraineeInfo_2",
                          "RobberInfo_2", "SculptureLevel_2", "AdventureInfo_2"};
    // The last text is valid JSON and a list, so it gets past a check for a list in the trainee
    // record and fails at its first element. For the other records it fails because it is no
    // object.
    const char* damaged[] = {
        "{\"Id\":1,\"Arenas\":[", // cut off
        "not json",
        "42",
        "{\"Id\":1}}", // trailing text
        "[1,2]",       // no object, and no list of objects either
    };
    testsupport::LogCapture log;
    for (const char* text : damaged)
    {
        for (size_t i = 0; i < std::size(keys); ++i)
        {
            // Set through the component, so the new text replaces what the round before left in
            // the cache.
            m_Setting->SetString(keys[i], text);
            EXPECT_TRUE(reads[i]()) << keys[i] << " holding " << text;
            // From the second round on a damaged copy exists already; the newest text must take
            // its place.
            EXPECT_EQ(m_Setting->GetString(std::string(keys[i]) + "_Damaged"), text) << keys[i];
            EXPECT_EQ(m_Setting->GetString(keys[i]), "") << keys[i];
        }
    }
    // 5 texts times 6 keys make 30 warnings, one for each read of a record. The plain GetString
    // checks add none.
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), std::size(damaged) * std::size(keys));

    // Members of the wrong type or out of range damage a record as much as broken text.
    m_Setting->SetString("ClubInfo_2", "{\"Id\":\"two\"}");
    EXPECT_EQ(S::GetClubInfo(2), nullptr);
    // A well-formed number, but far too large for the member. It has to be refused, not cut down
    // to something that fits.
    m_Setting->SetString("RobberInfo_2", "{\"Robbers\":[{\"Health\":1e99}]}");
    EXPECT_EQ(S::GetRobberInfo(2), nullptr);
    // The fault sits three levels down, a boolean in place of a coordinate. The whole list is
    // refused, not just the one trainee or target.
    m_Setting->SetString("TraineeInfo_2", "[{\"Targets\":[{\"x\":true}]}]");
    EXPECT_EQ(S::GetTraineeInfo(2), nullptr);
    // The full text is kept aside, so the parts that were still good can be recovered by hand.
    EXPECT_EQ(m_Setting->GetString("TraineeInfo_2_Damaged"), "[{\"Targets\":[{\"x\":true}]}]");
}

} // namespace
} // namespace Pavondel2
