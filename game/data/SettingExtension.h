#pragma once

#include "engine/core/DateTime.h"
#include "game/data/Enums.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{

class AdventureInfo;
class ClubInfo;
class RobberInfo;
class StatueInfo;
class TraineeInfo;

// Typed accessors of the saved keys, over the settings service. Booleans are stored as 0/1, doubles
// as "0.##" texts, date-times as "yyyy-MM-dd HH:mm:ss" texts and records as JSON. In key texts {0} is
// the club id unless a comment says otherwise, and {1} an AdventureType by member name.
//
// A stored record that no longer parses is moved aside to its key + "_Damaged" (with a warning) and
// reads as no record, so one broken text cannot stop every start.
class SettingExtension
{
public:
    SettingExtension() = delete;

    // Save version, first start and play time.
    static constexpr const char* kGameVersion = "GameVersion";
    static constexpr const char* kNewPlayer = "NewPlayer";
    static constexpr const char* kRegDate = "RegDate";
    static constexpr const char* kOnlineTime = "OnlineTime";

    // Clubs and currencies.
    static constexpr const char* kCurrentClubId = "CurrentClubId";
    static constexpr const char* kClubInfoFormatNew = "ClubInfo_{0}";
    static constexpr const char* kCoinCountFormatNew = "CoinCount_{0}";
    static constexpr const char* kJadeCoin = "JadeCoin";
    static constexpr const char* kMapUnlockedFormat = "MapUnlocked_{0}";
    static constexpr const char* kTraineeInfoFormatNew = "TraineeInfo_{0}";

    // The inner trainee pools.
    static constexpr const char* kInnerTraineeCountFormatNew = "InnerTraineeCount_{0}_{1}";
    static constexpr const char* kInnerAreaUnlockFormatNew = "InnerAreaUnlock_{0}_{1}";
    static constexpr const char* kInnerCapacityFormatNew = "InnerCapacity_{0}_{1}";
    static constexpr const char* kToBeConvertedCountFormatNew = "ToBeConvertedCount_{0}_{1}";
    static constexpr const char* kToBeConvertedDateTimeFormatNew = "ToBeConvertedDateTime_{0}_{1}";
    static constexpr const char* kTransformTraineeCountFormatNew = "TransformTraineeCount_{0}_{1}";

    // Quests; {0} of the two flags is the quest id.
    static constexpr const char* kCurrentTaskIdFormatNew = "CurrentTaskId_{0}";
    static constexpr const char* kIsTaskFinishedFormat = "IsTaskFinished_{0}";
    static constexpr const char* kIsTaskTargetReachedFormat = "IsTaskTargetReached_{0}";
    static constexpr const char* kTaskBattleTimes = "TaskBattleTimes";
    static constexpr const char* kPassAdventureTimesFormat = "PassAdventureTimes_{0}";
    static constexpr const char* kExcerciseTimes = "ExcerciseTimes";

    // Battle-title bonuses and the treasure timer.
    static constexpr const char* kRecruitSpeedAddition = "RecruitSpeedAddition";
    static constexpr const char* kReceptionSpeedAddition = "ReceptionSpeedAddition";
    static constexpr const char* kTreasureId = "TreasureId";
    static constexpr const char* kTreasureDuration = "TreasureDuration";

    // Keys of saves before version 3, one club's state without a club id; {0} of the pool keys is the
    // AdventureType name. Only the save migration reads them.
    static constexpr const char* kClubInfo = "ClubInfo";
    static constexpr const char* kCoinCount = "CoinCount";
    static constexpr const char* kTraineeInfo = "TraineeInfo";
    static constexpr const char* kAbleToConvertedCount = "AbleToConvertedCount";
    static constexpr const char* kInnerCapacityFormat = "InnerCapacity_{0}";
    static constexpr const char* kInnerAreaUnlockFormat = "InnerAreaUnlock_{0}";
    static constexpr const char* kInnerTraineeCountForamt = "InnerTraineeCount_{0}";
    static constexpr const char* kTransformTraineeCountFormat = "TransformTraineeCount_{0}";
    static constexpr const char* kToBeConvertedCount = "ToBeConvertedCount_{0}";
    static constexpr const char* kToBeConvertedDateTime = "ToBeConvertedDateTime_{0}";
    static constexpr const char* kCurrentSmallGame = "CurrentSmallGame";
    static constexpr const char* kRobberInfo = "RobberInfo";
    static constexpr const char* kGetRobberStartTime = "GetRobberStartTime";
    static constexpr const char* kRobberTipTimer = "RobberTipTimer";
    static constexpr const char* kRobberTipFlag = "RobberTipFlag";
    static constexpr const char* kInChallenge = "InChallenge";
    static constexpr const char* kChallengeDebuffTime = "ChallengeDebuffTime";
    static constexpr const char* kRestEnemyCount = "RestEnemyCount";
    static constexpr const char* kChallengeTimes = "ChallengeTimes";
    static constexpr const char* kChallengeOurCapacity = "ChallengeOurCapacity";
    static constexpr const char* kPrevChallengeType = "PrevChallengeType";

    // Boosts, offers and first visits, shared by every club.
    static constexpr const char* kDoubleIncomeDuration = "DoubleIncomeDuration";
    static constexpr const char* kFastRegisterDuration = "FastRegisterDuration";
    static constexpr const char* kDoubleStudyDuration = "DoubleStudyDuration";
    static constexpr const char* kIsDoubleIncomeFree = "IsDoubleIncomeFree";
    static constexpr const char* kIsDoubleStudyFree = "IsDoubleStudyFree";
    static constexpr const char* kIsMoreRecruitFree = "IsMoreRecruitFree";
    static constexpr const char* kIsFastReceptionFree = "IsFastReceptionFree";
    static constexpr const char* kIsWindfallFree = "IsWindfallFree";
    static constexpr const char* kADRemedyTimes = "AdRemedyTimes";
    static constexpr const char* kIsFirstCar = "IsFirstCar";
    static constexpr const char* kIsFirstGiftBoy = "IsFirstGiftBoy";

    // Small games of a club.
    static constexpr const char* kCurrentSmallGameFormatNew = "CurrentSmallGame_{0}";
    static constexpr const char* kSmallGameRefreshDuration = "SmallGameRefreshDuration_{0}";
    static constexpr const char* kRobberInfoFormatNew = "RobberInfo_{0}";
    static constexpr const char* kGetRobberStartTimeFormatNew = "GetRobberStartTime_{0}";
    static constexpr const char* kRobberTipTimerFormatNew = "RobberTipTimer_{0}";
    static constexpr const char* kRobberTipFlagFormatNew = "RobberTipFlag_{0}";
    static constexpr const char* kInChallengeFormatNew = "InChallenge_{0}";
    static constexpr const char* kChallengeDebuffTimeFormatNew = "ChallengeDebuffTime_{0}";
    static constexpr const char* kChallengeTimesFormatNew = "ChallengeTimes_{0}";
    static constexpr const char* kPrevChallengeTypeFormatNew = "PrevChallengeType_{0}";
    static constexpr const char* kRestEnemyCountFormatNew = "RestEnemyCount_{0}";
    static constexpr const char* kChallengeOurCapacityFormatNew = "ChallengeOurCapacity_{0}";

    // One-time hints.
    static constexpr const char* kStoppedReceptionGuideTimes = "StoppedReceptionGuideTimes";
    static constexpr const char* kDisableFacilityGuideTimes = "DisableFacilityGuideTimes";
    static constexpr const char* kTraineeRewardGuideTimes = "TraineeRewardGuideTimes";

    // Tutors and exercise: {0} the tutor id, or the exercise place for the start time and the book.
    static constexpr const char* kTutorLevelFormat = "TutorLevel_{0}";
    static constexpr const char* kTutorExpFormat = "TutorExp_{0}";
    static constexpr const char* kExcercisePosFormat = "ExcercisePos_{0}";
    static constexpr const char* kExcerciseStartTimeFormat = "ExcerciseStartTime_{0}";
    static constexpr const char* kExpBookPosFormat = "ExpBookPos_{0}";

    // Books and writing: {0} the book id, the tutor id for the desk a tutor writes at, or the desk for
    // the start time.
    static constexpr const char* kBookCountFormat = "BookCount_{0}";
    static constexpr const char* kBookUnlockFormat = "BookUnlock_{0}";
    static constexpr const char* kWritePosFormat = "WritePos_{0}";
    static constexpr const char* kWriteStartTimeFormat = "WriteStartTime_{0}";
    static constexpr const char* kWriteSpeedUpTime = "WriteSpeedUpTime";

    // Battles.
    static constexpr const char* kCurBattleId = "CurBattleId";
    static constexpr const char* kBattleTimes = "BattleTimes";
    static constexpr const char* kTmpBattleTimes = "TmpBattleTimes";
    static constexpr const char* kLastBattleTime = "LastBattleTime";

    // Sculptures ({0} the sculpture id), adventure maps ({0} the map id), tutorial and stories.
    static constexpr const char* kSculptureLevelFormat = "SculptureLevel_{0}";
    static constexpr const char* kCurrentAdventureMapId = "CurrentAdvenureMapId";
    static constexpr const char* kAdventureInfoFormat = "AdventureInfo_{0}";
    static constexpr const char* kAdventureMapInfoTipTimes = "AdventureMapInfoTipTimes";
    static constexpr const char* kStepId = "StepId";
    static constexpr const char* kHasGuidedStory = "HasGuidedStory";
    static constexpr const char* kStoryFormat = "Story_{0}";
    // {0} the story id.
    static constexpr const char* kStoryRewardGetFormat = "StoryRewardGet_{0}";

    // Goal counters of the club stories.
    static constexpr const char* kAggregateCoin = "AggregateCoin";
    static constexpr const char* kRobberFinishedTimes = "RobberFinishedTimes";
    static constexpr const char* kTrainedCount = "TrainedCount";
    static constexpr const char* kWithBookExcerciseTimes = "WithBookExcerciseTimes";
    static constexpr const char* kMinOptionTimes = "MinOptionTimes";
    static constexpr const char* kBookCopyCount = "BookCopyCount";
    static constexpr const char* kBookCombineTimes = "BookCombineTimes";
    static constexpr const char* kQuickStudyTimes = "QuickStudyTimes";

    // The player's settings (Constant::Setting names them for the settings form and the sound); {0} is
    // a sound group name.
    static constexpr const char* kLanguage = "Setting.Language";
    static constexpr const char* kSoundGroupMutedFormat = "Setting.{0}Muted";
    static constexpr const char* kSoundGroupVolumeFormat = "Setting.{0}Volume";
    static constexpr const char* kMusicMuted = "Setting.MusicMuted";
    static constexpr const char* kMusicVolume = "Setting.MusicVolume";
    static constexpr const char* kSoundMuted = "Setting.SoundMuted";
    static constexpr const char* kSoundVolume = "Setting.SoundVolume";
    static constexpr const char* kUISoundMuted = "Setting.UISoundMuted";
    static constexpr const char* kUISoundVolume = "Setting.UISoundVolume";
    static constexpr const char* kVibrate = "Setting.Vibrate";

    // Where a record that no longer parses is kept: its key followed by this.
    static constexpr const char* kDamagedSuffix = "_Damaged";

    // ---- Save version, first start and play time ----

    static int GetGameVersion();
    static void SetGameVersion(int version);
    // True until the first club has been set up.
    static bool IsNewPlayer();
    static void SetIsNewPlayer(bool isNewPlayer);
    // "RegDate": the local date of the very first start, "yyyy-MM-dd"; no text when never written.
    static std::optional<std::string> GetRegDate();
    // Writes today's date.
    static void SetRegDate();
    static int GetOnlineMinutes();
    static void SetOnlineMinutes(int minutes);

    // ---- Clubs and currencies ----

    static int GetCurrentClubId();
    static void SetCurrentClubId(int mapId);
    static std::unique_ptr<ClubInfo> GetClubInfo(int mapId);
    static void SetClubInfo(int mapId, const ClubInfo* clubInfo);
    static double GetCoinCount(int mapId);
    static void SetCoinCount(int mapId, double coinCount);
    // Jade coins are shared by all clubs.
    static double GetJadeCoin();
    static void SetJadeCoin(double jadeCoin);
    static bool IsMapUnlocked(int mapId);
    static void SetIsMapUnlocked(int mapId, bool unlocked);
    // The walking trainees of the club; null when none were saved.
    static std::unique_ptr<std::vector<TraineeInfo>> GetTraineeInfo(int mapId);
    static void SetTraineeInfo(int mapId, const std::vector<TraineeInfo>* traineeInfos);

    // ---- Inner trainee pools: None is the general pool, Force, Agility and Skill the advanced ones ----

    static int GetInnerTraineeCount(int mapId, AdventureType type);
    static void SetInnerTraineeCount(int mapId, AdventureType type, int count);
    static bool IsInnerAreaUnlock(int mapId, AdventureType type);
    static void SetIsInnerAreaUnlock(int mapId, AdventureType type, bool unlocked);
    static int GetInnerCapacity(int mapId, AdventureType type);
    static void SetInnerCapacity(int mapId, AdventureType type, int capacity);
    // Conversions ordered and not yet done.
    static int GetToBeConvertedCount(int mapId, AdventureType type);
    static void SetToBeConvertedCount(int mapId, AdventureType type, int count);
    // Start of the running conversion; DateTime::MinValue() when none runs.
    static engine::DateTime GetToBeConvertedTime(int mapId, AdventureType type);
    static void SetToBeConvertedTime(int mapId, AdventureType type, const engine::DateTime& time);
    // Conversions completed so far.
    static int GetTransformTraineeCount(int mapId, AdventureType type);
    static void SetTransformTraineeCount(int mapId, AdventureType type, int count);

    // ---- Quests ----

    // 0: none chosen yet; -1: every quest of the club is done.
    static int GetCurrentTaskId(int mapId);
    static void SetCurrentTaskId(int mapId, int taskId);
    static bool IsTaskFinished(int taskId);
    static void SetIsTaskFinished(int taskId, bool finished);
    static bool IsTaskTargetReached(int taskId);
    static void SetIsTaskTargetReached(int taskId, bool reached);
    static int GetTaskBattleTimes();
    static void SetTaskBattleTimes(int times);
    static void RemoveTaskBattleTimes();
    static int GetPassAdventureTimes(int mapId);
    static void SetPassAdventureTimes(int mapId, int times);
    static void RemovePassedAdventureTimes(int mapId);
    // Shared by all clubs and, unlike the other two quest counters, never cleared when a quest is paid.
    static int GetExcerciseTimes();
    static void SetExcerciseTimes(int times);

    // ---- Battle-title bonuses and the treasure timer, shared by all clubs ----

    static float GetRecruitSpeedAddition();
    static void SetRecruitSpeedAddition(float addition);
    static float GetReceptionSpeedAddition();
    // Writes "ReceptionSpeedAddition"; the name is what the callers know it by.
    static void SetReceptionIncomeAddition(float addition);
    static int GetTreasureId();
    static void SetTreasureId(int treasureId);
    static float GetTreasureDuration();
    static void SetTreasureDuration(float seconds);

    // ---- Keys of saves before version 3 (no club id); read once by the save migration ----

    static std::unique_ptr<ClubInfo> GetClubInfo();
    static void SetClubInfo(const ClubInfo* clubInfo);
    static double GetCoinCount();
    static void SetCoinCount(double coinCount);
    static std::unique_ptr<std::vector<TraineeInfo>> GetTraineeInfo();
    static void SetTraineeInfo(const std::vector<TraineeInfo>* traineeInfos);
    static int GetAbleToConvertedCount();
    static void SetAbleToConvertedCount(int count);
    static int GetInnerCapacity(AdventureType type);
    static void SetInnerCapacity(AdventureType type, int capacity);
    static bool IsInnerAreaUnlock(AdventureType type);
    static void SetIsInnerAreaUnlock(AdventureType type, bool unlocked);
    static int GetInnerTraineeCount(AdventureType type);
    static void SetInnerTraineeCount(AdventureType type, int count);
    static int GetTransformTraineeCount(AdventureType type);
    static void SetTransformTraineeCount(AdventureType type, int count);
    static int GetToBeConvertedCount(AdventureType type);
    static void SetToBeConvertedCount(AdventureType type, int count);
    static engine::DateTime GetToBeConvertedTime(AdventureType type);
    static void SetToBeConvertedTime(AdventureType type, const engine::DateTime& time);
    static int GetCurrentSmallGame();
    static void SetCurrentSmallGame(int smallGame);
    static std::unique_ptr<RobberInfo> GetRobberInfo();
    static void SetRobberInfo(const RobberInfo* robberInfo);
    static engine::DateTime GetRobberStartTime();
    static void SetRobberStartTime(const engine::DateTime& time);
    static float GetRobberTipTimer();
    static void SetRobberTipTimer(float seconds);
    static int GetRobberTipFlag();
    static void SetRobberTipFlag(int flag);
    static bool InChallenge();
    static void SetInChallenge(bool inChallenge);
    static int GetChallengeDebuffTime();
    static void SetChallengeDebuffTime(int seconds);
    static int GetChallengeRestEnemy();
    static void SetChallengeRestEnemy(int count);
    static int GetChallengeTimes();
    static void SetChallengeTimes(int times);
    static int GetCurChallengeOurCapacity();
    static void SetCurChallengeOurCapacity(int capacity);
    static int GetPrevChallengeType();
    static void SetPrevChallengeType(int type);

    // ---- Boosts and offers, shared by all clubs ----

    // Seconds left of each boost; 0 when none runs.
    static float GetDoubleIncomeDuration();
    static void SetDoubleIncomeDuration(float seconds);
    static float GetFastRegisterDuration();
    static void SetFastRegisterDuration(float seconds);
    static float GetDoubleStudyDuration();
    static void SetDoubleStudyDuration(float seconds);
    // The first take of each offer is free.
    static bool IsDoubleIncomeFree();
    static void SetIsDoubleIncomeFree(bool free);
    static bool IsDoubleStudyFree();
    static void SetIsDoubleStudyFree(bool free);
    static bool IsMoreRecruitFree();
    static void SetIsMoreRecruitFree(bool free);
    static bool IsFastReceptionFree();
    static void SetIsFastReceptionFree(bool free);
    static bool IsWindfallFree();
    static void SetIsWindfallFree(bool free);
    // Remedy videos watched today; a count saved on another day, or a text that is not
    // "yyyy-MM-dd|count", reads as 0.
    static int GetAdRemedyTimes();
    // Saves the count with today's date.
    static void SetAdRemedyTimes(int times);
    static bool IsFirstCar();
    static void SetIsFirstCar(bool first);
    static bool IsFirstGiftBoy();
    static void SetIsFirstGiftBoy(bool first);

    // ---- Small games of a club: robber waves and kick challenges ----

    // Constant::Configs::SmallGameRobber (1, also when absent) or SmallGameKick (2).
    static int GetCurrentSmallGame(int mapId);
    static void SetCurrentSmallGame(int mapId, int smallGame);
    static float GetSmallGameRefreshSeconds(int mapId);
    static void SetSmallGameRefreshDuration(int mapId, float seconds);
    static std::unique_ptr<RobberInfo> GetRobberInfo(int mapId);
    static void SetRobberInfo(int mapId, const RobberInfo* robberInfo);
    static engine::DateTime GetRobberStartTime(int mapId);
    static void SetRobberStartTime(int mapId, const engine::DateTime& time);
    // A negative value means no robbers are on the floor.
    static float GetRobberTipTimer(int mapId);
    static void SetRobberTipTimer(int mapId, float seconds);
    static int GetRobberTipFlag(int mapId);
    static void SetRobberTipFlag(int mapId, int flag);
    static bool InChallenge(int mapId);
    static void SetInChallenge(int mapId, bool inChallenge);
    static int GetChallengeDebuffTime(int mapId);
    static void SetChallengeDebuffTime(int mapId, int seconds);
    // The attempt number of the current challenge, from 1.
    static int GetChallengeTimes(int mapId);
    static void SetChallengeTimes(int mapId, int times);
    // -1 while no option is chosen.
    static int GetPrevChallengeType(int mapId);
    static void SetPrevChallengeType(int mapId, int type);
    static int GetChallengeRestEnemy(int mapId);
    static void SetChallengeRestEnemy(int mapId, int count);
    static int GetCurChallengeOurCapacity(int mapId);
    static void SetCurChallengeOurCapacity(int mapId, int capacity);

    // ---- One-time hints ----

    static int GetStoppedReceptionGuideTimes();
    static void SetStoppedReceptionGuideTimes(int times);
    static int GetDisableFacilityGuideTimes();
    static void SetDisableFacilityGuideTimes(int times);
    static int GetTraineeRewardGuideTimes();
    static void SetTraineeRewardGuideTimes(int times);

    // ---- Tutors and exercise: by tutor id, or by exercise place (0 for the first) ----

    // 0 while the tutor is not recruited.
    static int GetTutorLevel(int tutorId);
    static void SetTutorLevel(int tutorId, int level);
    static int GetTutorExp(int tutorId);
    static void SetTutorExp(int tutorId, int exp);
    // -1 while the tutor is not exercising.
    static int GetTutorExcercisePosition(int tutorId);
    static void SetTutorExcercisePosition(int tutorId, int position);
    static engine::DateTime GetExcerciseStartTime(int position);
    static void SetExcerciseStartTime(int position, const engine::DateTime& time);
    static void ResetExcerciseStartTime(int position);
    // The experience book used at the place; 0 for none.
    static int GetExpBookIdByPosition(int position);
    static void SetExpBookIdByPosition(int position, int bookId);

    // ---- Books and writing: by book id, writing desk (0 for the first) or tutor id ----

    static int GetBookCount(int bookId);
    // A positive count also marks the book as seen; a later 0 does not clear that.
    static void SetBookCount(int bookId, int count);
    static bool IsBookUnlocked(int bookId);
    static void SetIsBookUnlocked(int bookId, bool unlocked);
    // -1 while the tutor is not writing.
    static int GetTutorWritePosition(int tutorId);
    static void SetTutorWritePosition(int tutorId, int position);
    static engine::DateTime GetWriteStartTime(int position);
    static void SetWriteStartTime(int position, const engine::DateTime& time);
    static void ResetWriteStartTime(int position);
    // Seconds left of the writing speed-up; -1 before the first one, 0 or below means none runs.
    static float GetWriteSpeedUpStartTime();
    static void SetWriteSpeedUpStartTime(float seconds);

    // ---- Sculptures: one record per sculpture for the whole game ----

    static std::unique_ptr<StatueInfo> GetSculptureInfo(int sculptureId);
    static void SetSculptureInfo(int sculptureId, const StatueInfo* statueInfo);

    // ---- Battles ----

    // The next battle to fight: 1 in a new game, -1 once the last one is won.
    static int GetCurBattle();
    static void SetCurBattle(int battleId);
    static int GetBattleTimes();
    static void SetBattleTimes(int times);
    static int GetTmpBattleTimes();
    // Stores times - freeTimes when times is above freeTimes, else times.
    static void SetTmpBattleTimes(int times, int freeTimes);
    static engine::DateTime GetLastBattleTime();
    static void SetLastBattleTime(const engine::DateTime& time);
    static void ResetLastBattleTime();

    // ---- Adventure maps ----

    static int GetCurrentAdventureMapId(int defaultValue);
    static void SetCurrentAdventureMapId(int adventureMapId);
    static std::unique_ptr<AdventureInfo> GetAdventureInfo(int adventureMapId);
    static void SetAdventureInfo(int adventureMapId, const AdventureInfo* adventureInfo);
    static int GetAdventureMapInfoTipTimes();
    static void SetAdventureMapInfoTipTimes(int times);

    // ---- Tutorial and stories ----

    static int GetStepId();
    static void SetStepId(int stepId);
    static bool HasGuidedStory();
    static void SetHasGuidedStory(bool guided);
    // The opening story of the club has been seen.
    static bool IsStoryFinished(int mapId);
    static void SetIsStoryFinished(int mapId, bool finished);
    // By story id.
    static bool IsStoryRewardGet(int storyId);
    // Marks the story's reward as taken.
    static void GetStoryReward(int storyId);

    // ---- Goal counters of the club stories; each counts only in the club it names ----

    static double Get1stSceneAggregateCoin();
    static void Set1stSceneAggregateCoin(double coins);
    static int Get1stSceneCompletedRobberTimes();
    static void Set1stSceneCompletedRobberTimes(int times);
    static int GetTrainedCount();
    static void SetTrainedCount(int count);
    static int GetWithBookExcerciseTimes();
    static void SetWithBookExcerciseTimes(int times);
    static int GetMinOptionChallengeTimes();
    static void SetMinOptionChallengeTimes(int times);
    static int GetBookCopyCount();
    static void SetBookCopyCount(int count);
    static int GetBookCombineTimes();
    static void SetBookCombineTimes(int times);
    static int GetQuickStudyTimes();
    static void SetQuickStudyTimes(int times);

    // ---- The storage conventions every key follows ----

    static double GetDouble(const std::string& key);
    // A money amount: a negative one is damaged and reads as 0.
    static double GetAmount(const std::string& key);
    static void SetDouble(const std::string& key, double value);
    // An absent or empty text reads as DateTime::MinValue(), meaning "not set".
    static engine::DateTime GetDateTime(const std::string& key);
    static void SetDateTime(const std::string& key, const engine::DateTime& value);
};

} // namespace Pavondel2
