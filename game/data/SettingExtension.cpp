/*
 * Reads and writes the game's saved state through the setting component. Integers, floats and
 * flags go straight to its typed getters and setters, doubles and date-times are stored as text,
 * and records pass through ReadRecord and WriteRecord. Entries that belong to a club, tutor,
 * position or adventure kind take their names from the Key overloads, which cache the formatted
 * text. A damaged record, number or date is moved to a key with the damaged suffix and then read
 * as missing. A getter and its setter must share one key, and GameEntry::Setting must be set
 * before the accessors are used.
 */
#include "game/data/SettingExtension.h"

#include "engine/core/Clock.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "framework/core/Log.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"

#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Pavondel2
{
namespace
{
// Dereferences the pointer afresh on each call, so no reference to the component is kept here. The
// pointer must not be null by then.
framework::SettingComponent& Setting()
{
    return *GameEntry::Setting;
}

// Formatted once per format and id: the ids come from the tables, so there are few, and the keys are
// read every time the saved state changes.
const std::string& Key(const char* format, int id)
{
    // The outer map compares the pointer, not the characters, so a format must be a constant that
    // lives for the whole run; a buffer reused at the same address would find the keys of the
    // earlier format. The maps are changed without a lock, so calls must not overlap between
    // threads.
    static std::unordered_map<const char*, std::unordered_map<int, std::string>> keys;
    std::unordered_map<int, std::string>& byId = keys[format];
    auto it = byId.find(id);
    if (it == byId.end())
    {
        it = byId.emplace(id, engine::Format(format, id)).first;
    }
    // References to unordered_map elements survive rehashing and nothing is erased from these
    // maps, so the returned text stays valid while later keys are added.
    return it->second;
}

// The same for the keys of a kind of adventure (in a club): the inner rooms read them every frame.
const std::string& Key(const char* format, int mapId, AdventureType type)
{
    // The inner container is an ordered map because std::pair can be compared as it is, while an
    // unordered map would need a hash written for the pair.
    static std::unordered_map<const char*, std::map<std::pair<int, AdventureType>, std::string>> keys;
    std::map<std::pair<int, AdventureType>, std::string>& byId = keys[format];
    auto it = byId.find({mapId, type});
    if (it == byId.end())
    {
        // The kind enters the key by its name: club 2 and AdventureType::Force fill {0} with 2 and
        // {1} with "Force". Changing the text that ToString returns would change the key, and
        // values saved under the old one would no longer be found.
        it = byId.emplace(std::make_pair(mapId, type), engine::Format(format, mapId, ToString(type))).first;
    }
    return it->second;
}

// For keys without a club id. Here {0} is the name of the kind, while in the overload above it is
// the map id, so a format must be used with the overload whose arguments it was written for.
const std::string& Key(const char* format, AdventureType type)
{
    static std::unordered_map<const char*, std::map<AdventureType, std::string>> keys;
    std::map<AdventureType, std::string>& byType = keys[format];
    auto it = byType.find(type);
    if (it == byType.end())
    {
        it = byType.emplace(type, engine::Format(format, ToString(type))).first;
    }
    return it->second;
}

// Every record accessor reads through here. A text that is not valid JSON for the record would
// otherwise throw at every start and lose the game, so it is moved aside under key + "_Damaged" and
// the key then reads as no record, which the callers already handle (most create a fresh record).
template <class T> std::unique_ptr<T> ReadRecord(const std::string& key)
{
    try
    {
        // Only a JsonException leads to the entry being set aside; another kind of exception goes
        // on to the caller and this function leaves the entry where it is.
        return Setting().GetObject<T>(key);
    }
    catch (const engine::JsonException& e)
    {
        // The suffix goes on the complete key, id included, so damaged records of two clubs are
        // kept under two different names.
        const std::string damagedKey = key + SettingExtension::kDamagedSuffix;
        Setting().SetAsideSetting(key, damagedKey);
        framework::Log::Warning(
            "Saved record '{0}' is damaged ({1}); it is kept as '{2}' and read as no record.", key, e.what(),
            damagedKey);
        return nullptr;
    }
}

// A number or date text that does not parse would stop every start; like a damaged record it is kept
// under key + "_Damaged" and the key reads as absent.
void SetAsideDamagedText(const std::string& key, const std::string& text, const char* kind)
{
    const std::string damagedKey = key + SettingExtension::kDamagedSuffix;
    // What is moved is the entry stored under the key; the text and the kind passed in serve only
    // the log line.
    GameEntry::Setting->SetAsideSetting(key, damagedKey);
    framework::Log::Warning("Saved {0} '{1}' is damaged ('{2}'); it is kept as '{3}' and read as not set.",
                            kind, key, text, damagedKey);
}

// T is deduced from the pointer and has to be the type that ReadRecord is given for the same key,
// because the stored text is parsed as that type. The pointer is handed on without a null check.
template <class T> void WriteRecord(const std::string& key, const T* record)
{
    Setting().SetObject<T>(key, record);
}

} // namespace

// ---- Save version, first start and play time ----

int SettingExtension::GetGameVersion()
{
    return Setting().GetInt(kGameVersion);
}

void SettingExtension::SetGameVersion(int version)
{
    Setting().SetInt(kGameVersion, version);
}

bool SettingExtension::IsNewPlayer()
{
    // The default is true, so a save without this entry counts as a new player until
    // SetIsNewPlayer(false) has been called.
    return Setting().GetBool(kNewPlayer, true);
}

void SettingExtension::SetIsNewPlayer(bool isNewPlayer)
{
    Setting().SetBool(kNewPlayer, isNewPlayer);
}

std::optional<std::string> SettingExtension::GetRegDate()
{
    // Returns an optional so that the caller can tell a date that was not saved from one that is
    // there.
    return GameEntry::Setting->GetStringOrNull(kRegDate);
}

void SettingExtension::SetRegDate()
{
    // Takes the current clock and overwrites an earlier date, so the caller has to make sure it
    // runs only when the registration day is to be set.
    GameEntry::Setting->SetString(kRegDate, engine::Clock::Now().ToString(Utilities::DateFormat));
}

int SettingExtension::GetOnlineMinutes()
{
    return Setting().GetInt(kOnlineTime);
}

void SettingExtension::SetOnlineMinutes(int minutes)
{
    Setting().SetInt(kOnlineTime, minutes);
}

// ---- Clubs and currencies ----

int SettingExtension::GetCurrentClubId()
{
    return Setting().GetInt(kCurrentClubId);
}

void SettingExtension::SetCurrentClubId(int mapId)
{
    Setting().SetInt(kCurrentClubId, mapId);
}

double SettingExtension::GetCoinCount(int mapId)
{
    // Goes through GetAmount and not GetDouble, so a negative saved balance is set aside and read
    // as 0. The map id in the key gives each club its own coins.
    return GetAmount(Key(kCoinCountFormatNew, mapId));
}

void SettingExtension::SetCoinCount(int mapId, double coinCount)
{
    SetDouble(Key(kCoinCountFormatNew, mapId), coinCount);
}

double SettingExtension::GetJadeCoin()
{
    // The key has no map id, so this one balance is shared by all clubs.
    return GetAmount(kJadeCoin);
}

void SettingExtension::SetJadeCoin(double jadeCoin)
{
    SetDouble(kJadeCoin, jadeCoin);
}

std::unique_ptr<ClubInfo> SettingExtension::GetClubInfo(int mapId)
{
    // Null when the saved text was damaged, so the caller must test the pointer. The caller owns
    // the object, and changes to it reach the save only through SetClubInfo.
    return ReadRecord<ClubInfo>(Key(kClubInfoFormatNew, mapId));
}

void SettingExtension::SetClubInfo(int mapId, const ClubInfo* clubInfo)
{
    WriteRecord(Key(kClubInfoFormatNew, mapId), clubInfo);
}

bool SettingExtension::IsMapUnlocked(int mapId)
{
    return Setting().GetBool(Key(kMapUnlockedFormat, mapId));
}

void SettingExtension::SetIsMapUnlocked(int mapId, bool unlocked)
{
    Setting().SetBool(Key(kMapUnlockedFormat, mapId), unlocked);
}

std::unique_ptr<std::vector<TraineeInfo>> SettingExtension::GetTraineeInfo(int mapId)
{
    // The club's trainees form one record, so text that does not parse sets aside the whole list
    // and not just one trainee.
    return ReadRecord<std::vector<TraineeInfo>>(Key(kTraineeInfoFormatNew, mapId));
}

void SettingExtension::SetTraineeInfo(int mapId, const std::vector<TraineeInfo>* traineeInfos)
{
    WriteRecord(Key(kTraineeInfoFormatNew, mapId), traineeInfos);
}

// ---- Inner trainee pools ----

int SettingExtension::GetInnerTraineeCount(int mapId, AdventureType type)
{
    // Club and kind are both part of the key, so each pair has its own number. The overload that
    // takes only the kind reads a different, older entry.
    return Setting().GetInt(Key(kInnerTraineeCountFormatNew, mapId, type));
}

void SettingExtension::SetInnerTraineeCount(int mapId, AdventureType type, int count)
{
    Setting().SetInt(Key(kInnerTraineeCountFormatNew, mapId, type), count);
}

bool SettingExtension::IsInnerAreaUnlock(int mapId, AdventureType type)
{
    return Setting().GetBool(Key(kInnerAreaUnlockFormatNew, mapId, type));
}

void SettingExtension::SetIsInnerAreaUnlock(int mapId, AdventureType type, bool unlocked)
{
    Setting().SetBool(Key(kInnerAreaUnlockFormatNew, mapId, type), unlocked);
}

int SettingExtension::GetInnerCapacity(int mapId, AdventureType type)
{
    return Setting().GetInt(Key(kInnerCapacityFormatNew, mapId, type));
}

void SettingExtension::SetInnerCapacity(int mapId, AdventureType type, int capacity)
{
    Setting().SetInt(Key(kInnerCapacityFormatNew, mapId, type), capacity);
}

int SettingExtension::GetToBeConvertedCount(int mapId, AdventureType type)
{
    return Setting().GetInt(Key(kToBeConvertedCountFormatNew, mapId, type));
}

void SettingExtension::SetToBeConvertedCount(int mapId, AdventureType type, int count)
{
    Setting().SetInt(Key(kToBeConvertedCountFormatNew, mapId, type), count);
}

engine::DateTime SettingExtension::GetToBeConvertedTime(int mapId, AdventureType type)
{
    // Gives DateTime::MinValue while no time is saved. A caller that subtracts it from the current
    // time gets a huge span unless it checks for that value first.
    return GetDateTime(Key(kToBeConvertedDateTimeFormatNew, mapId, type));
}

void SettingExtension::SetToBeConvertedTime(int mapId, AdventureType type, const engine::DateTime& time)
{
    SetDateTime(Key(kToBeConvertedDateTimeFormatNew, mapId, type), time);
}

int SettingExtension::GetTransformTraineeCount(int mapId, AdventureType type)
{
    return Setting().GetInt(Key(kTransformTraineeCountFormatNew, mapId, type));
}

void SettingExtension::SetTransformTraineeCount(int mapId, AdventureType type, int count)
{
    Setting().SetInt(Key(kTransformTraineeCountFormatNew, mapId, type), count);
}

// ---- Quests ----

int SettingExtension::GetCurrentTaskId(int mapId)
{
    // The current task is kept for each club, while the finished and target-reached flags below
    // are keyed by task id alone.
    return Setting().GetInt(Key(kCurrentTaskIdFormatNew, mapId));
}

void SettingExtension::SetCurrentTaskId(int mapId, int taskId)
{
    Setting().SetInt(Key(kCurrentTaskIdFormatNew, mapId), taskId);
}

bool SettingExtension::IsTaskFinished(int taskId)
{
    // The key holds no club id, so a task id shared by two clubs would also share this flag.
    return Setting().GetBool(Key(kIsTaskFinishedFormat, taskId));
}

void SettingExtension::SetIsTaskFinished(int taskId, bool finished)
{
    Setting().SetBool(Key(kIsTaskFinishedFormat, taskId), finished);
}

bool SettingExtension::IsTaskTargetReached(int taskId)
{
    return Setting().GetBool(Key(kIsTaskTargetReachedFormat, taskId));
}

void SettingExtension::SetIsTaskTargetReached(int taskId, bool reached)
{
    Setting().SetBool(Key(kIsTaskTargetReachedFormat, taskId), reached);
}

int SettingExtension::GetTaskBattleTimes()
{
    return Setting().GetInt(kTaskBattleTimes);
}

void SettingExtension::SetTaskBattleTimes(int times)
{
    Setting().SetInt(kTaskBattleTimes, times);
}

void SettingExtension::RemoveTaskBattleTimes()
{
    // Deletes the entry instead of writing a 0, so the next GetTaskBattleTimes falls back to the
    // default of GetInt.
    Setting().RemoveSetting(kTaskBattleTimes);
}

int SettingExtension::GetPassAdventureTimes(int mapId)
{
    return Setting().GetInt(Key(kPassAdventureTimesFormat, mapId));
}

void SettingExtension::SetPassAdventureTimes(int mapId, int times)
{
    Setting().SetInt(Key(kPassAdventureTimesFormat, mapId), times);
}

void SettingExtension::RemovePassedAdventureTimes(int mapId)
{
    // Deletes the counter of this club only; the counters of other clubs have their own keys.
    Setting().RemoveSetting(Key(kPassAdventureTimesFormat, mapId));
}

int SettingExtension::GetExcerciseTimes()
{
    return Setting().GetInt(kExcerciseTimes);
}

void SettingExtension::SetExcerciseTimes(int times)
{
    Setting().SetInt(kExcerciseTimes, times);
}

// ---- Battle-title bonuses and the treasure timer ----

float SettingExtension::GetRecruitSpeedAddition()
{
    return Setting().GetFloat(kRecruitSpeedAddition);
}

void SettingExtension::SetRecruitSpeedAddition(float addition)
{
    Setting().SetFloat(kRecruitSpeedAddition, addition);
}

float SettingExtension::GetReceptionSpeedAddition()
{
    return Setting().GetFloat(kReceptionSpeedAddition);
}

// Writes the entry that GetReceptionSpeedAddition reads. The two names differ but they form one
// pair, so a change of key or meaning has to be made in both.
void SettingExtension::SetReceptionIncomeAddition(float addition)
{
    Setting().SetFloat(kReceptionSpeedAddition, addition);
}

int SettingExtension::GetTreasureId()
{
    return Setting().GetInt(kTreasureId);
}

void SettingExtension::SetTreasureId(int treasureId)
{
    Setting().SetInt(kTreasureId, treasureId);
}

float SettingExtension::GetTreasureDuration()
{
    return Setting().GetFloat(kTreasureDuration);
}

void SettingExtension::SetTreasureDuration(float seconds)
{
    Setting().SetFloat(kTreasureDuration, seconds);
}

// ---- Keys of saves before version 3 ----

std::unique_ptr<ClubInfo> SettingExtension::GetClubInfo()
{
    // The overloads without a map id use entries of their own and leave the per-club ones alone.
    // Leaving out the map id by mistake still compiles and then reads or writes the older entry.
    return ReadRecord<ClubInfo>(kClubInfo);
}

void SettingExtension::SetClubInfo(const ClubInfo* clubInfo)
{
    WriteRecord(kClubInfo, clubInfo);
}

double SettingExtension::GetCoinCount()
{
    return GetAmount(kCoinCount);
}

void SettingExtension::SetCoinCount(double coinCount)
{
    SetDouble(kCoinCount, coinCount);
}

std::unique_ptr<std::vector<TraineeInfo>> SettingExtension::GetTraineeInfo()
{
    return ReadRecord<std::vector<TraineeInfo>>(kTraineeInfo);
}

void SettingExtension::SetTraineeInfo(const std::vector<TraineeInfo>* traineeInfos)
{
    WriteRecord(kTraineeInfo, traineeInfos);
}

int SettingExtension::GetAbleToConvertedCount()
{
    return Setting().GetInt(kAbleToConvertedCount);
}

void SettingExtension::SetAbleToConvertedCount(int count)
{
    Setting().SetInt(kAbleToConvertedCount, count);
}

int SettingExtension::GetInnerCapacity(AdventureType type)
{
    return Setting().GetInt(Key(kInnerCapacityFormat, type));
}

void SettingExtension::SetInnerCapacity(AdventureType type, int capacity)
{
    Setting().SetInt(Key(kInnerCapacityFormat, type), capacity);
}

bool SettingExtension::IsInnerAreaUnlock(AdventureType type)
{
    return Setting().GetBool(Key(kInnerAreaUnlockFormat, type));
}

void SettingExtension::SetIsInnerAreaUnlock(AdventureType type, bool unlocked)
{
    Setting().SetBool(Key(kInnerAreaUnlockFormat, type), unlocked);
}

int SettingExtension::GetInnerTraineeCount(AdventureType type)
{
    return Setting().GetInt(Key(kInnerTraineeCountForamt, type));
}

void SettingExtension::SetInnerTraineeCount(AdventureType type, int count)
{
    Setting().SetInt(Key(kInnerTraineeCountForamt, type), count);
}

int SettingExtension::GetTransformTraineeCount(AdventureType type)
{
    return Setting().GetInt(Key(kTransformTraineeCountFormat, type));
}

void SettingExtension::SetTransformTraineeCount(AdventureType type, int count)
{
    Setting().SetInt(Key(kTransformTraineeCountFormat, type), count);
}

int SettingExtension::GetToBeConvertedCount(AdventureType type)
{
    // kToBeConvertedCount, like kToBeConvertedDateTime below, is used as a format filled with the
    // kind, although its name does not end in Format.
    return Setting().GetInt(Key(kToBeConvertedCount, type));
}

void SettingExtension::SetToBeConvertedCount(AdventureType type, int count)
{
    Setting().SetInt(Key(kToBeConvertedCount, type), count);
}

engine::DateTime SettingExtension::GetToBeConvertedTime(AdventureType type)
{
    return GetDateTime(Key(kToBeConvertedDateTime, type));
}

void SettingExtension::SetToBeConvertedTime(AdventureType type, const engine::DateTime& time)
{
    SetDateTime(Key(kToBeConvertedDateTime, type), time);
}

int SettingExtension::GetCurrentSmallGame()
{
    // With nothing saved the robber game is current. The overload with a map id has the same
    // default, so an empty save gives the same answer through both.
    return Setting().GetInt(kCurrentSmallGame, Constant::Configs::SmallGameRobber);
}

void SettingExtension::SetCurrentSmallGame(int smallGame)
{
    Setting().SetInt(kCurrentSmallGame, smallGame);
}

std::unique_ptr<RobberInfo> SettingExtension::GetRobberInfo()
{
    return ReadRecord<RobberInfo>(kRobberInfo);
}

void SettingExtension::SetRobberInfo(const RobberInfo* robberInfo)
{
    WriteRecord(kRobberInfo, robberInfo);
}

engine::DateTime SettingExtension::GetRobberStartTime()
{
    return GetDateTime(kGetRobberStartTime);
}

void SettingExtension::SetRobberStartTime(const engine::DateTime& time)
{
    SetDateTime(kGetRobberStartTime, time);
}

float SettingExtension::GetRobberTipTimer()
{
    return Setting().GetFloat(kRobberTipTimer);
}

void SettingExtension::SetRobberTipTimer(float seconds)
{
    Setting().SetFloat(kRobberTipTimer, seconds);
}

int SettingExtension::GetRobberTipFlag()
{
    return Setting().GetInt(kRobberTipFlag);
}

void SettingExtension::SetRobberTipFlag(int flag)
{
    Setting().SetInt(kRobberTipFlag, flag);
}

bool SettingExtension::InChallenge()
{
    return Setting().GetBool(kInChallenge);
}

void SettingExtension::SetInChallenge(bool inChallenge)
{
    Setting().SetBool(kInChallenge, inChallenge);
}

int SettingExtension::GetChallengeDebuffTime()
{
    return Setting().GetInt(kChallengeDebuffTime);
}

void SettingExtension::SetChallengeDebuffTime(int seconds)
{
    Setting().SetInt(kChallengeDebuffTime, seconds);
}

int SettingExtension::GetChallengeRestEnemy()
{
    return Setting().GetInt(kRestEnemyCount);
}

void SettingExtension::SetChallengeRestEnemy(int count)
{
    Setting().SetInt(kRestEnemyCount, count);
}

int SettingExtension::GetChallengeTimes()
{
    // An unsaved counter reads as 1, not 0, here and in the per-club overload; code that does
    // arithmetic on it must count from 1.
    return Setting().GetInt(kChallengeTimes, 1);
}

void SettingExtension::SetChallengeTimes(int times)
{
    Setting().SetInt(kChallengeTimes, times);
}

int SettingExtension::GetCurChallengeOurCapacity()
{
    return Setting().GetInt(kChallengeOurCapacity);
}

void SettingExtension::SetCurChallengeOurCapacity(int capacity)
{
    Setting().SetInt(kChallengeOurCapacity, capacity);
}

int SettingExtension::GetPrevChallengeType()
{
    // -1 means that no type has been saved, which keeps a saved 0 distinct from a missing entry.
    return Setting().GetInt(kPrevChallengeType, -1);
}

void SettingExtension::SetPrevChallengeType(int type)
{
    Setting().SetInt(kPrevChallengeType, type);
}

// ---- Boosts and offers ----

float SettingExtension::GetDoubleIncomeDuration()
{
    // Nothing here counts the duration down. Whoever runs the boost has to write the remaining
    // seconds back through the setter, or the next read gives the old value again.
    return Setting().GetFloat(kDoubleIncomeDuration);
}

void SettingExtension::SetDoubleIncomeDuration(float seconds)
{
    Setting().SetFloat(kDoubleIncomeDuration, seconds);
}

float SettingExtension::GetFastRegisterDuration()
{
    return Setting().GetFloat(kFastRegisterDuration);
}

void SettingExtension::SetFastRegisterDuration(float seconds)
{
    Setting().SetFloat(kFastRegisterDuration, seconds);
}

float SettingExtension::GetDoubleStudyDuration()
{
    return Setting().GetFloat(kDoubleStudyDuration);
}

void SettingExtension::SetDoubleStudyDuration(float seconds)
{
    Setting().SetFloat(kDoubleStudyDuration, seconds);
}

bool SettingExtension::IsDoubleIncomeFree()
{
    // Made once: the income guide asks every frame while it waits.
    static const std::string name = kIsDoubleIncomeFree;
    // Missing means free: the offer stays free until SetIsDoubleIncomeFree(false) is saved. The
    // other free flags of this section have the same default.
    return Setting().GetBool(name, true);
}

void SettingExtension::SetIsDoubleIncomeFree(bool free)
{
    Setting().SetBool(kIsDoubleIncomeFree, free);
}

bool SettingExtension::IsDoubleStudyFree()
{
    return Setting().GetBool(kIsDoubleStudyFree, true);
}

void SettingExtension::SetIsDoubleStudyFree(bool free)
{
    Setting().SetBool(kIsDoubleStudyFree, free);
}

bool SettingExtension::IsMoreRecruitFree()
{
    return Setting().GetBool(kIsMoreRecruitFree, true);
}

void SettingExtension::SetIsMoreRecruitFree(bool free)
{
    Setting().SetBool(kIsMoreRecruitFree, free);
}

bool SettingExtension::IsFastReceptionFree()
{
    return Setting().GetBool(kIsFastReceptionFree, true);
}

void SettingExtension::SetIsFastReceptionFree(bool free)
{
    Setting().SetBool(kIsFastReceptionFree, free);
}

bool SettingExtension::IsWindfallFree()
{
    return Setting().GetBool(kIsWindfallFree, true);
}

void SettingExtension::SetIsWindfallFree(bool free)
{
    Setting().SetBool(kIsWindfallFree, free);
}

int SettingExtension::GetAdRemedyTimes()
{
    // "yyyy-MM-dd|count". Anything else (no '|', a count that is not a number) counts as nothing
    // watched today rather than stopping the remedy offer.
    const std::string text = Setting().GetString(kADRemedyTimes);
    // The count is tied to the day it was saved. Today's date followed by "|3" gives 3, and the
    // same text read tomorrow gives 0, so nothing has to reset the entry at midnight.
    const size_t bar = text.find('|');
    if (bar == std::string::npos)
    {
        return 0;
    }
    const std::string today = engine::Clock::Now().ToString(Utilities::DateFormat);
    // The part before the bar must be today's date in full; a shortened or older date counts as
    // another day.
    if (text.compare(0, bar, today) != 0 || bar != today.size())
    {
        return 0;
    }
    int32_t times = 0;
    // A bar at the very end is no problem: bar + 1 is then the length of the text, which substr
    // accepts, and the empty rest yields 0.
    return engine::TryParseInt32(std::string_view(text).substr(bar + 1), times) ? times : 0;
}

void SettingExtension::SetAdRemedyTimes(int times)
{
    // Writes the date in the same format that GetAdRemedyTimes compares with, so both must change
    // together. The entry is replaced, so the argument is the day's total: after two views the
    // caller passes 2, not 1 more.
    Setting().SetString(
        kADRemedyTimes,
        engine::Format("{0}|{1}", engine::Clock::Now().ToString(Utilities::DateFormat), times));
}

bool SettingExtension::IsFirstCar()
{
    // Reads as true until false is saved, so the first occurrence needs no entry prepared for it.
    // IsFirstGiftBoy works the same way.
    return Setting().GetBool(kIsFirstCar, true);
}

void SettingExtension::SetIsFirstCar(bool first)
{
    Setting().SetBool(kIsFirstCar, first);
}

bool SettingExtension::IsFirstGiftBoy()
{
    return Setting().GetBool(kIsFirstGiftBoy, true);
}

void SettingExtension::SetIsFirstGiftBoy(bool first)
{
    Setting().SetBool(kIsFirstGiftBoy, first);
}

// ---- Small games of a club ----

int SettingExtension::GetCurrentSmallGame(int mapId)
{
    return Setting().GetInt(Key(kCurrentSmallGameFormatNew, mapId), Constant::Configs::SmallGameRobber);
}

void SettingExtension::SetCurrentSmallGame(int mapId, int smallGame)
{
    Setting().SetInt(Key(kCurrentSmallGameFormatNew, mapId), smallGame);
}

float SettingExtension::GetSmallGameRefreshSeconds(int mapId)
{
    // Pairs with SetSmallGameRefreshDuration: both use one key and the value is in seconds, though
    // the names of the two differ.
    return Setting().GetFloat(Key(kSmallGameRefreshDuration, mapId));
}

void SettingExtension::SetSmallGameRefreshDuration(int mapId, float seconds)
{
    Setting().SetFloat(Key(kSmallGameRefreshDuration, mapId), seconds);
}

std::unique_ptr<RobberInfo> SettingExtension::GetRobberInfo(int mapId)
{
    // Null when the club's record was damaged. The start time, tip timer and tip flag are separate
    // entries, so they are not lost along with it.
    return ReadRecord<RobberInfo>(Key(kRobberInfoFormatNew, mapId));
}

void SettingExtension::SetRobberInfo(int mapId, const RobberInfo* robberInfo)
{
    WriteRecord(Key(kRobberInfoFormatNew, mapId), robberInfo);
}

engine::DateTime SettingExtension::GetRobberStartTime(int mapId)
{
    // DateTime::MinValue means that no start is saved for this club, so check for it before
    // working out the time that has passed.
    return GetDateTime(Key(kGetRobberStartTimeFormatNew, mapId));
}

void SettingExtension::SetRobberStartTime(int mapId, const engine::DateTime& time)
{
    SetDateTime(Key(kGetRobberStartTimeFormatNew, mapId), time);
}

float SettingExtension::GetRobberTipTimer(int mapId)
{
    return Setting().GetFloat(Key(kRobberTipTimerFormatNew, mapId));
}

void SettingExtension::SetRobberTipTimer(int mapId, float seconds)
{
    Setting().SetFloat(Key(kRobberTipTimerFormatNew, mapId), seconds);
}

int SettingExtension::GetRobberTipFlag(int mapId)
{
    return Setting().GetInt(Key(kRobberTipFlagFormatNew, mapId));
}

void SettingExtension::SetRobberTipFlag(int mapId, int flag)
{
    Setting().SetInt(Key(kRobberTipFlagFormatNew, mapId), flag);
}

bool SettingExtension::InChallenge(int mapId)
{
    return Setting().GetBool(Key(kInChallengeFormatNew, mapId));
}

void SettingExtension::SetInChallenge(int mapId, bool inChallenge)
{
    Setting().SetBool(Key(kInChallengeFormatNew, mapId), inChallenge);
}

int SettingExtension::GetChallengeDebuffTime(int mapId)
{
    return Setting().GetInt(Key(kChallengeDebuffTimeFormatNew, mapId));
}

void SettingExtension::SetChallengeDebuffTime(int mapId, int seconds)
{
    Setting().SetInt(Key(kChallengeDebuffTimeFormatNew, mapId), seconds);
}

int SettingExtension::GetChallengeTimes(int mapId)
{
    return Setting().GetInt(Key(kChallengeTimesFormatNew, mapId), 1);
}

void SettingExtension::SetChallengeTimes(int mapId, int times)
{
    Setting().SetInt(Key(kChallengeTimesFormatNew, mapId), times);
}

int SettingExtension::GetPrevChallengeType(int mapId)
{
    // As in the overload without a map id, -1 marks a club for which no type has been saved.
    return Setting().GetInt(Key(kPrevChallengeTypeFormatNew, mapId), -1);
}

void SettingExtension::SetPrevChallengeType(int mapId, int type)
{
    Setting().SetInt(Key(kPrevChallengeTypeFormatNew, mapId), type);
}

int SettingExtension::GetChallengeRestEnemy(int mapId)
{
    return Setting().GetInt(Key(kRestEnemyCountFormatNew, mapId));
}

void SettingExtension::SetChallengeRestEnemy(int mapId, int count)
{
    Setting().SetInt(Key(kRestEnemyCountFormatNew, mapId), count);
}

int SettingExtension::GetCurChallengeOurCapacity(int mapId)
{
    return Setting().GetInt(Key(kChallengeOurCapacityFormatNew, mapId));
}

void SettingExtension::SetCurChallengeOurCapacity(int mapId, int capacity)
{
    Setting().SetInt(Key(kChallengeOurCapacityFormatNew, mapId), capacity);
}

// ---- One-time hints ----

int SettingExtension::GetStoppedReceptionGuideTimes()
{
    // The guide counters of this section have no club id in their keys, so a hint counted in one
    // club counts for the whole save.
    return Setting().GetInt(kStoppedReceptionGuideTimes);
}

void SettingExtension::SetStoppedReceptionGuideTimes(int times)
{
    Setting().SetInt(kStoppedReceptionGuideTimes, times);
}

int SettingExtension::GetDisableFacilityGuideTimes()
{
    return Setting().GetInt(kDisableFacilityGuideTimes);
}

void SettingExtension::SetDisableFacilityGuideTimes(int times)
{
    Setting().SetInt(kDisableFacilityGuideTimes, times);
}

int SettingExtension::GetTraineeRewardGuideTimes()
{
    return Setting().GetInt(kTraineeRewardGuideTimes);
}

void SettingExtension::SetTraineeRewardGuideTimes(int times)
{
    Setting().SetInt(kTraineeRewardGuideTimes, times);
}

// ---- Tutors and exercise ----

int SettingExtension::GetTutorLevel(int tutorId)
{
    // The key holds the tutor id and no club id, so a tutor has one level wherever the player is.
    return Setting().GetInt(Key(kTutorLevelFormat, tutorId));
}

void SettingExtension::SetTutorLevel(int tutorId, int level)
{
    Setting().SetInt(Key(kTutorLevelFormat, tutorId), level);
}

int SettingExtension::GetTutorExp(int tutorId)
{
    return Setting().GetInt(Key(kTutorExpFormat, tutorId));
}

void SettingExtension::SetTutorExp(int tutorId, int exp)
{
    Setting().SetInt(Key(kTutorExpFormat, tutorId), exp);
}

int SettingExtension::GetTutorExcercisePosition(int tutorId)
{
    // Maps a tutor to a position, with -1 when none is saved so that position 0 stays usable. The
    // start time and the book are stored by position, so finding them for a tutor means reading
    // this first.
    return Setting().GetInt(Key(kExcercisePosFormat, tutorId), -1);
}

void SettingExtension::SetTutorExcercisePosition(int tutorId, int position)
{
    Setting().SetInt(Key(kExcercisePosFormat, tutorId), position);
}

engine::DateTime SettingExtension::GetExcerciseStartTime(int position)
{
    // The argument is a position and not a tutor id. Both are plain ints, so the compiler will not
    // notice if they are swapped.
    return GetDateTime(Key(kExcerciseStartTimeFormat, position));
}

void SettingExtension::SetExcerciseStartTime(int position, const engine::DateTime& time)
{
    SetDateTime(Key(kExcerciseStartTimeFormat, position), time);
}

void SettingExtension::ResetExcerciseStartTime(int position)
{
    // Removes the entry so that GetExcerciseStartTime finds no text and returns
    // DateTime::MinValue. The tutor's position and the book at this position are separate entries
    // and stay as they are.
    Setting().RemoveSetting(Key(kExcerciseStartTimeFormat, position));
}

int SettingExtension::GetExpBookIdByPosition(int position)
{
    // The book belongs to the position, not to the tutor there, so it has to be updated when the
    // position is given to someone else.
    return Setting().GetInt(Key(kExpBookPosFormat, position));
}

void SettingExtension::SetExpBookIdByPosition(int position, int bookId)
{
    Setting().SetInt(Key(kExpBookPosFormat, position), bookId);
}

// ---- Books and writing ----

int SettingExtension::GetBookCount(int bookId)
{
    return Setting().GetInt(Key(kBookCountFormat, bookId));
}

void SettingExtension::SetBookCount(int bookId, int count)
{
    // Owning a book unlocks it, so callers that add copies need no unlock call of their own. The
    // flag is tested first to avoid writing it again when it is already set.
    if (count > 0 && !IsBookUnlocked(bookId))
    {
        SetIsBookUnlocked(bookId, true);
    }
    // Only the count goes down again, not the flag: setting book 7 to 1 and later to 0 leaves it
    // unlocked with no copies.
    Setting().SetInt(Key(kBookCountFormat, bookId), count);
}

bool SettingExtension::IsBookUnlocked(int bookId)
{
    return Setting().GetBool(Key(kBookUnlockFormat, bookId));
}

void SettingExtension::SetIsBookUnlocked(int bookId, bool unlocked)
{
    Setting().SetBool(Key(kBookUnlockFormat, bookId), unlocked);
}

int SettingExtension::GetTutorWritePosition(int tutorId)
{
    // Writing positions have their own keys, apart from the exercise positions, so the same number
    // names a different place in each. Nothing here stops a tutor from holding one of both; that
    // is for the caller to check. -1 means none is saved.
    return Setting().GetInt(Key(kWritePosFormat, tutorId), -1);
}

void SettingExtension::SetTutorWritePosition(int tutorId, int position)
{
    Setting().SetInt(Key(kWritePosFormat, tutorId), position);
}

engine::DateTime SettingExtension::GetWriteStartTime(int position)
{
    // Stored by writing position, as the exercise start times are by theirs, with
    // DateTime::MinValue when there is no entry.
    return GetDateTime(Key(kWriteStartTimeFormat, position));
}

void SettingExtension::SetWriteStartTime(int position, const engine::DateTime& time)
{
    SetDateTime(Key(kWriteStartTimeFormat, position), time);
}

void SettingExtension::ResetWriteStartTime(int position)
{
    // Clears the time only. The tutor keeps the saved position until SetTutorWritePosition changes
    // it.
    Setting().RemoveSetting(Key(kWriteStartTimeFormat, position));
}

float SettingExtension::GetWriteSpeedUpStartTime()
{
    // Read every half second by the writing room; the name is longer than a short string holds.
    static const std::string name = kWriteSpeedUpTime;
    // -1 is returned when nothing is saved, so that a saved 0 can still be told from a missing
    // entry.
    return Setting().GetFloat(name, -1.0f);
}

void SettingExtension::SetWriteSpeedUpStartTime(float seconds)
{
    Setting().SetFloat(kWriteSpeedUpTime, seconds);
}

// ---- Sculptures ----

std::unique_ptr<StatueInfo> SettingExtension::GetSculptureInfo(int sculptureId)
{
    // The format constant speaks of a level, but the entry holds a whole StatueInfo record, so it
    // must be read as a record and not with GetInt.
    return ReadRecord<StatueInfo>(Key(kSculptureLevelFormat, sculptureId));
}

void SettingExtension::SetSculptureInfo(int sculptureId, const StatueInfo* statueInfo)
{
    WriteRecord(Key(kSculptureLevelFormat, sculptureId), statueInfo);
}

// ---- Battles ----

int SettingExtension::GetCurBattle()
{
    // Without a saved value the current battle is 1, so battle ids are taken to start there and a
    // new save needs no entry.
    return Setting().GetInt(kCurBattleId, 1);
}

void SettingExtension::SetCurBattle(int battleId)
{
    Setting().SetInt(kCurBattleId, battleId);
}

int SettingExtension::GetBattleTimes()
{
    return Setting().GetInt(kBattleTimes);
}

void SettingExtension::SetBattleTimes(int times)
{
    Setting().SetInt(kBattleTimes, times);
}

int SettingExtension::GetTmpBattleTimes()
{
    return Setting().GetInt(kTmpBattleTimes);
}

void SettingExtension::SetTmpBattleTimes(int times, int freeTimes)
{
    // Only a count strictly above freeTimes is reduced. With freeTimes 3, a count of 5 is saved as
    // 2, while a count of 3 is saved unchanged as 3.
    Setting().SetInt(kTmpBattleTimes, times > freeTimes ? times - freeTimes : times);
}

engine::DateTime SettingExtension::GetLastBattleTime()
{
    // DateTime::MinValue means that there is no last battle on record, either because none was
    // saved or because ResetLastBattleTime removed it.
    return GetDateTime(kLastBattleTime);
}

void SettingExtension::SetLastBattleTime(const engine::DateTime& time)
{
    SetDateTime(kLastBattleTime, time);
}

void SettingExtension::ResetLastBattleTime()
{
    Setting().RemoveSetting(kLastBattleTime);
}

// ---- Adventure maps ----

int SettingExtension::GetCurrentAdventureMapId(int defaultValue)
{
    // The fallback comes from the caller, so two callers that pass different defaults see
    // different maps until one is saved.
    return Setting().GetInt(kCurrentAdventureMapId, defaultValue);
}

void SettingExtension::SetCurrentAdventureMapId(int adventureMapId)
{
    Setting().SetInt(kCurrentAdventureMapId, adventureMapId);
}

std::unique_ptr<AdventureInfo> SettingExtension::GetAdventureInfo(int adventureMapId)
{
    // Each adventure map has a record of its own, so a damaged one costs the progress of that map
    // only.
    return ReadRecord<AdventureInfo>(Key(kAdventureInfoFormat, adventureMapId));
}

void SettingExtension::SetAdventureInfo(int adventureMapId, const AdventureInfo* adventureInfo)
{
    WriteRecord(Key(kAdventureInfoFormat, adventureMapId), adventureInfo);
}

int SettingExtension::GetAdventureMapInfoTipTimes()
{
    return Setting().GetInt(kAdventureMapInfoTipTimes);
}

void SettingExtension::SetAdventureMapInfoTipTimes(int times)
{
    Setting().SetInt(kAdventureMapInfoTipTimes, times);
}

// ---- Tutorial and stories ----

int SettingExtension::GetStepId()
{
    const int stepId = Setting().GetInt(kStepId);
    // Valid steps start at 0. A saved -3 is moved aside, logged as "-3" and read as 0, so callers
    // do not have to handle a negative step.
    if (stepId < 0)
    {
        // Moving the entry away also means that the next read finds no negative number and does
        // not log the same warning again.
        SetAsideDamagedText(kStepId, engine::ToText(stepId), "tutorial step");
        return 0;
    }
    return stepId;
}

void SettingExtension::SetStepId(int stepId)
{
    // Stores the number unchecked, so a negative step would be set aside by the next GetStepId and
    // the tutorial would read as step 0.
    Setting().SetInt(kStepId, stepId);
}

bool SettingExtension::HasGuidedStory()
{
    return Setting().GetBool(kHasGuidedStory);
}

void SettingExtension::SetHasGuidedStory(bool guided)
{
    Setting().SetBool(kHasGuidedStory, guided);
}

bool SettingExtension::IsStoryFinished(int mapId)
{
    // Keyed by map id, while the reward flag below is keyed by story id; the two numbers must not
    // be exchanged.
    return Setting().GetBool(Key(kStoryFormat, mapId));
}

void SettingExtension::SetIsStoryFinished(int mapId, bool finished)
{
    Setting().SetBool(Key(kStoryFormat, mapId), finished);
}

bool SettingExtension::IsStoryRewardGet(int storyId)
{
    return Setting().GetBool(Key(kStoryRewardGetFormat, storyId));
}

// Despite its name this returns nothing and pays out nothing: it records that the reward was
// taken, which IsStoryRewardGet then reports. The caller hands out the reward itself.
void SettingExtension::GetStoryReward(int storyId)
{
    Setting().SetBool(Key(kStoryRewardGetFormat, storyId), true);
}

// ---- Goal counters of the club stories ----

double SettingExtension::Get1stSceneAggregateCoin()
{
    // Uses GetDouble and not GetAmount, so a negative total would be returned as it is and not set
    // aside.
    return GetDouble(kAggregateCoin);
}

void SettingExtension::Set1stSceneAggregateCoin(double coins)
{
    SetDouble(kAggregateCoin, coins);
}

int SettingExtension::Get1stSceneCompletedRobberTimes()
{
    return Setting().GetInt(kRobberFinishedTimes);
}

void SettingExtension::Set1stSceneCompletedRobberTimes(int times)
{
    // Overwrites the total and does not add to it: to count one more after 4, the caller reads 4
    // and passes 5. The other counters in this section are written the same way.
    Setting().SetInt(kRobberFinishedTimes, times);
}

int SettingExtension::GetTrainedCount()
{
    return Setting().GetInt(kTrainedCount);
}

void SettingExtension::SetTrainedCount(int count)
{
    Setting().SetInt(kTrainedCount, count);
}

int SettingExtension::GetWithBookExcerciseTimes()
{
    return Setting().GetInt(kWithBookExcerciseTimes);
}

void SettingExtension::SetWithBookExcerciseTimes(int times)
{
    Setting().SetInt(kWithBookExcerciseTimes, times);
}

int SettingExtension::GetMinOptionChallengeTimes()
{
    return Setting().GetInt(kMinOptionTimes);
}

void SettingExtension::SetMinOptionChallengeTimes(int times)
{
    Setting().SetInt(kMinOptionTimes, times);
}

int SettingExtension::GetBookCopyCount()
{
    return Setting().GetInt(kBookCopyCount);
}

void SettingExtension::SetBookCopyCount(int count)
{
    Setting().SetInt(kBookCopyCount, count);
}

int SettingExtension::GetBookCombineTimes()
{
    return Setting().GetInt(kBookCombineTimes);
}

void SettingExtension::SetBookCombineTimes(int times)
{
    Setting().SetInt(kBookCombineTimes, times);
}

int SettingExtension::GetQuickStudyTimes()
{
    return Setting().GetInt(kQuickStudyTimes);
}

void SettingExtension::SetQuickStudyTimes(int times)
{
    Setting().SetInt(kQuickStudyTimes, times);
}

// ---- The storage conventions ----

double SettingExtension::GetDouble(const std::string& key)
{
    const std::string text = GameEntry::Setting->GetString(key);
    double value = 0.0;
    // Empty text is tested first so that a value that was not saved reads as 0 without being
    // reported as damaged.
    if (!text.empty() && !engine::TryParseDouble(text, value))
    {
        SetAsideDamagedText(key, text, "number");
        // Returns a literal 0 because the failed parse may have left something else in value.
        return 0.0;
    }
    return value;
}

double SettingExtension::GetAmount(const std::string& key)
{
    // Unreadable text has already been set aside by this call and comes back as 0, so it does not
    // reach the branch below and is not moved twice. That branch is for text that parses but is
    // negative: "-5" is set aside and read as 0.
    const double value = GetDouble(key);
    if (value < 0.0)
    {
        // The game never saves a negative amount of money: spending checks the balance first.
        SetAsideDamagedText(key, GameEntry::Setting->GetString(key), "amount");
        return 0.0;
    }
    return value;
}

void SettingExtension::SetDouble(const std::string& key, double value)
{
    // The pattern keeps at most two decimals and drops trailing zeros: 1234.5 is saved as
    // "1234.5", 3 as "3" and 0.004 as "0". Smaller fractions are lost on each save, so tiny gains
    // have to be added up before they are stored.
    GameEntry::Setting->SetString(key, engine::ToText(value, "0.##"));
}

engine::DateTime SettingExtension::GetDateTime(const std::string& key)
{
    const std::string text = GameEntry::Setting->GetString(key);
    // No text means no time was saved, which is a normal state, so it gives the marker value
    // without a warning.
    if (text.empty())
    {
        return engine::DateTime::MinValue();
    }
    engine::DateTime value;
    if (!engine::DateTime::TryParse(text, value))
    {
        SetAsideDamagedText(key, text, "date-time");
        // The same marker as for a missing time, so callers need one check for both cases.
        return engine::DateTime::MinValue();
    }
    return value;
}

void SettingExtension::SetDateTime(const std::string& key, const engine::DateTime& value)
{
    // What DateTimeFormat leaves out is lost, so a time read back may differ slightly from the one
    // saved. The format must stay one that DateTime::TryParse accepts, or the next GetDateTime
    // sets the entry aside.
    GameEntry::Setting->SetString(key, value.ToString(Utilities::DateTimeFormat));
}

} // namespace Pavondel2
