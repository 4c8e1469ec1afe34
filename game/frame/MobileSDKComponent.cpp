/*
 * Carries calls from the game to the host activity and handles the messages that come back through
 * OnHostMessage. A reward video is one pending request: ShowRewardVideo records who asked, and the
 * host's answer consumes the record and reaches the source's AdEvent. A background time from the
 * host may lead to the offline form, once the main procedure runs. The SendEvent methods build a
 * JSON object and send its text under an event name. The static s_Instance, set by Start or
 * ShowRewardVideo, lets ForgetSource withdraw a request without having the component at hand.
 */
#include "game/frame/MobileSDKComponent.h"

#include "engine/core/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormLogic.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/IAdSource.h"
#include "game/frame/UIFormId.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/UIExtension.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Pavondel2
{
namespace
{
using Json = nlohmann::ordered_json;

// Numbers in the events go out as JSON strings: 7 is written as "7", quotes included.
std::string Text(int value)
{
    return std::to_string(value);
}

// The table is indexed by the enum's number, so its order must match the enum: 3 gives
// "AdventureReward" and 18, the last entry, gives "Pole". A new upgrade type needs its name at its
// own index, or it is reported with an empty name.
const char* UpgradeTypeName(DRSculptureUpgrade::UpgradeType type)
{
    static constexpr const char* kNames[] = {"",
                                             "OfflineReward",
                                             "ConvertTime",
                                             "AdventureReward",
                                             "Wooden",
                                             "PlumPile",
                                             "Stone",
                                             "MoveSpeed",
                                             "AdventureWinRate",
                                             "TieTouGong",
                                             "Balance",
                                             "ExerciseTime",
                                             "BattleReward",
                                             "Sword",
                                             "Dart",
                                             "WriteTime",
                                             "BookCompoundCost",
                                             "Archery",
                                             "Pole"};
    // A negative number turns into a huge index here, so the one upper bound check covers both
    // ends.
    const auto index = static_cast<size_t>(type);
    return index < std::size(kNames) ? kNames[index] : "";
}

std::string RegDate()
{
    // With no date saved, the event still carries the property, as an empty text.
    return SettingExtension::GetRegDate().value_or(std::string());
}

bool InMainProcedure()
{
    // The cast of a null pointer is null, so having no current procedure counts as not being in
    // the main one.
    return dynamic_cast<const ProcedureMain*>(GameEntry::Procedure->CurrentProcedure()) != nullptr;
}

// The least absence, in minutes, that pays offline income: the first entry of "Offline_Time".
std::optional<int> OfflineMinutes()
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRParam>();
    // A table that is not loaded and a missing row end the same way: a warning and no value, on
    // which the caller makes no offer.
    const DRParam* row = table != nullptr ? DRParam::Find(*table, "Offline_Time") : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Can not find the parameter 'Offline_Time'.");
        return std::nullopt;
    }
    return row->IntList().front();
}

// "Setting.Vibrate" stores that vibration is off.
bool VibrationWanted()
{
    return !GameEntry::Setting->GetBool(Constant::Setting::Vibrate, Constant::Setting::VibrateDefault);
}

// Holds the offer back until the main procedure runs, then compares the absence with the least
// one. The host may report the time while the game is still loading. The seconds are taken by
// value, so they live on in the sequence while it waits.
engine::Sequence WaitForMainThenOffer(double seconds)
{
    co_await engine::WaitUntil(InMainProcedure);
    const std::optional<int> minutes = OfflineMinutes();
    // The parameter is in minutes and the absence in seconds: with a first entry of 10, 600
    // seconds are offered and 599 are not.
    if (!minutes || seconds < static_cast<double>(*minutes) * 60.0)
    {
        co_return;
    }
    GameEntry::MobileSDK->SendEvent_Offline(seconds);
    // The form receives the seconds as a double inside std::any, so it must read exactly that type
    // back.
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::OfflineForm, std::any(seconds));
}
} // namespace

void MobileSDKComponent::Start()
{
    // Set before the host is called, so ForgetSource can already reach this component.
    s_Instance = this;
    InitAndroidSDK();
}

void MobileSDKComponent::OnDestroy()
{
    // Only the registered component clears the pointer; destroying an older one must not
    // unregister its successor.
    if (s_Instance == this)
    {
        s_Instance = nullptr;
    }
    m_AdSource = nullptr;
}

void MobileSDKComponent::ForgetSource(const IAdSource* source)
{
    // Only the source that asked last is withdrawn; a request of another source stays pending. The
    // component does not keep its source alive, so a source that goes away with a request open has
    // to be forgotten here first. An answer that comes later is then dropped as one without a
    // request.
    if (s_Instance != nullptr && s_Instance->m_AdSource == source)
    {
        s_Instance->m_AdSource = nullptr;
        s_Instance->m_AdSourceSerialId.reset();
    }
}

int MobileSDKComponent::CurrentClubId()
{
    // Before the controller has loaded a club (loading events), the saved one.
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->Id : SettingExtension::GetCurrentClubId();
}

void MobileSDKComponent::sendBrennockMassage(const std::string& methodName,
                                             const std::vector<std::string>& args)
{
    // Every call to the host in this component goes through here, from the ad set-up to the
    // analytics events.
    engine::HostActivity::GetInstance().Call(methodName, args);
}

void MobileSDKComponent::InitAndroidSDK()
{
    sendBrennockMassage("initAds", {});
}

void MobileSDKComponent::ShowRewardVideo(IAdSource& source, AdType type)
{
    // Found again when the source is created after this component started (tests, late services).
    s_Instance = this;
    // There is room for one request: a new one replaces a request still waiting, whose source then
    // gets no answer.
    m_AdSource = &source;
    m_AdType = type;
    // Cleared first, so a source that is not a form does not inherit the serial id of the form
    // that asked before it.
    m_AdSourceSerialId.reset();
    if (const auto* logic = dynamic_cast<const framework::UIFormLogic*>(&source);
        logic != nullptr && logic->GetUIForm() != nullptr)
    {
        // A form's logic object can serve more than one opening, so the pointer alone does not
        // tell them apart; the serial id marks the opening that asked.
        m_AdSourceSerialId = logic->GetUIForm()->SerialId();
    }
    // Called last, so that an answer arriving during the call already finds the whole request
    // recorded.
    AndroidShowRewardVideo(type);
}

void MobileSDKComponent::AndroidShowRewardVideo(AdType type)
{
    // Tells the host what the reward is for, and the object and message name for the answer,
    // before the video is asked for.
    sendBrennockMassage("rewardTovarGame",
                        {GetSceneObject()->name(), kOnRewardVideoCompleted, std::string(AdTypeName(type))});
    sendBrennockMassage("showRewardedVideoAd", {});
}

// Sorts the host's messages by name. Only the background bonus uses the text; the video answers
// carry no data and rely on the request recorded by ShowRewardVideo.
void MobileSDKComponent::OnHostMessage(const std::string& message, const std::string& text)
{
    if (message == kOnRewardVideoCompleted)
    {
        OnRewardVideoAnswer(true);
    }
    else if (message == kOnVideoFailed)
    {
        OnRewardVideoAnswer(false);
    }
    else if (message == kBackgroundBonus)
    {
        OnBackgroundBonus(text);
    }
    else if (message != kOnVideoReady)
    {
        // kOnVideoReady is known but needs no action, so only the remaining names are logged.
        framework::Log::Debug("Unknown host message '{0}'.", message);
    }
}

void MobileSDKComponent::OnRewardVideoAnswer(bool played)
{
    // The request is copied out before the fields are cleared, because AdEvent may ask for the
    // next video at once. Clearing after that call would wipe the new request.
    IAdSource* source = m_AdSource;
    const AdType type = m_AdType;
    const std::optional<int> serialId = m_AdSourceSerialId;
    // One answer per request: whatever happens next, this request is done.
    m_AdSource = nullptr;
    m_AdSourceSerialId.reset();
    // A second answer to the same request ends here, so a reward is not given twice, and so does
    // an answer whose source was forgotten.
    if (source == nullptr)
    {
        framework::Log::Debug("Video answer without a pending request dropped.");
        return;
    }
    if (serialId)
    {
        // A form closed (or closed and opened again) since it asked does not get the answer.
        const auto* logic = dynamic_cast<const framework::UIFormLogic*>(source);
        // All of these must hold: the logic still has a form, is available, carries the same
        // serial id, and the UI still knows that id. If a form asked as 12 and was opened again as
        // 13, the answer is dropped, and no reward event is sent.
        const bool sameOpening = logic != nullptr && logic->GetUIForm() != nullptr && logic->Available() &&
                                 logic->GetUIForm()->SerialId() == *serialId &&
                                 GameEntry::UI->HasUIForm(*serialId);
        if (!sameOpening)
        {
            framework::Log::Debug("Video answer for the closed form of '{0}' dropped.", AdTypeName(type));
            return;
        }
    }
    // The source hears of a failed video too, with played false; only a played one is counted in
    // the analytics.
    source->AdEvent(played, type);
    if (played)
    {
        SendEvent_RewardAd(std::string(AdTypeName(type)));
    }
}

void MobileSDKComponent::OnBackgroundBonus(const std::string& text)
{
    double seconds = 0.0;
    // Infinity and NaN are refused here because the check in WaitForMainThenOffer would let them
    // through: neither compares as less than the least absence.
    if (!engine::TryParseDouble(text, seconds) || !std::isfinite(seconds))
    {
        framework::Log::Warning("Background time '{0}' is not a number.", text);
        return;
    }
    // Up to step 3 the time is dropped for good, not kept for later; step 4 is the first that can
    // lead to an offer.
    if (SettingExtension::GetStepId() <= 3)
    {
        return;
    }
    // The wait for the main procedure can last many frames, so it runs as a sequence and the
    // message handler returns at once.
    StartSequence(WaitForMainThenOffer(seconds));
}

// The desktop has no vibrator: the setting is read as a phone would, and nothing else happens.
void MobileSDKComponent::ShortVibrate()
{
    VibrationWanted();
}

void MobileSDKComponent::Vibrate(float second)
{
    (void)second;
    VibrationWanted();
}

void MobileSDKComponent::LongVibrate()
{
    VibrationWanted();
}

void MobileSDKComponent::AndroidSendCustomEvent(const std::string& eventName, const std::string& jsonText)
{
    sendBrennockMassage("customEvent", {eventName, jsonText});
}

void MobileSDKComponent::SendCustomEvent(const std::string& eventName, const std::string& jsonString)
{
    AndroidSendCustomEvent(eventName, jsonString);
}

// ---- analytics: properties in the order the host's reports expect -------------------------------

#define PAVONDEL_SEND(eventName, ...)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        Json json = Json::object();                                                                          \
        __VA_ARGS__;                                                                                         \
        AndroidSendCustomEvent(eventName, json.dump());                                                      \
    } while (false)

void MobileSDKComponent::SendEvent_LoadingStart()
{
    // PAVONDEL_SEND runs everything after the event name as statements on a fresh object called
    // json, then sends its text. The object is an ordered_json, which keeps the order of
    // insertion, so swapping two assignments also swaps the properties in the report.
    PAVONDEL_SEND(kEvent_LoadingStart, json[kQZ_Status] = "1");
}

void MobileSDKComponent::SendEvent_LoadingEnd()
{
    PAVONDEL_SEND(kEvent_LoadingEnd, json[kQZ_Status] = "1");
}

void MobileSDKComponent::SendEvent_EnterGame(int status)
{
    PAVONDEL_SEND(kEvent_EnterGame, json[kQZ_Status] = Text(status); json[kQZ_RegDate] = RegDate());
}

void MobileSDKComponent::SendEvent_Guide(int status)
{
    PAVONDEL_SEND(kEvent_Guide, json[kQZ_Status] = Text(status));
}

void MobileSDKComponent::SendEvent_GuideTalk()
{
    PAVONDEL_SEND(kEvent_GuideTalk, json[kQZ_Status] = "1");
}

void MobileSDKComponent::SendEvent_RecruitLevelup(int sceneId, int level)
{
    PAVONDEL_SEND(kEvent_RecruitLevelup, json[kQZ_Scene] = Text(sceneId); json[kQZ_Level] = Text(level));
}

void MobileSDKComponent::SendEvent_ReceptionLevelup(int sceneId, int num, int level)
{
    PAVONDEL_SEND(kEvent_ReceptionLevelup, json[kQZ_Scene] = Text(sceneId); json[kQZ_Num] = Text(num);
                  json[kQZ_Level] = Text(level));
}

void MobileSDKComponent::SendEvent_ArenaBuild(int sceneId, int type)
{
    // The type goes out as a number here, while the level-up events of the arena send the text of
    // ToString under the same key.
    PAVONDEL_SEND(kEvent_ArenaBuild, json[kQZ_Scene] = Text(sceneId); json[kQZ_Type] = Text(type));
}

void MobileSDKComponent::SendEvent_ArenaAtt1Levelup(int sceneId, ArenaType type, int att1)
{
    PAVONDEL_SEND(kEvent_ArenaAtt1Levelup, json[kQZ_Scene] = Text(sceneId); json[kQZ_Type] = ToString(type);
                  json[kQZ_Att1Level] = Text(att1));
}

void MobileSDKComponent::SendEvent_ArenaAtt2Levelup(int sceneId, ArenaType type, int att2)
{
    PAVONDEL_SEND(kEvent_ArenaAtt2Levelup, json[kQZ_Scene] = Text(sceneId); json[kQZ_Type] = ToString(type);
                  json[kQZ_Att2Level] = Text(att2));
}

void MobileSDKComponent::SendEvent_ArenaLevelup(int sceneId, ArenaType type, int level)
{
    // The level comes before the type here, unlike in the two attribute events above; the order is
    // part of the report.
    PAVONDEL_SEND(kEvent_ArenaLevelup, json[kQZ_Scene] = Text(sceneId); json[kQZ_Level] = Text(level);
                  json[kQZ_Type] = ToString(type));
}

void MobileSDKComponent::SendEvent_PersonSwitch(int type, int num)
{
    // The scene is not passed in but taken from CurrentClubId, as in the other events without a
    // sceneId parameter that report one.
    PAVONDEL_SEND(kEvent_PersonSwitch, json[kQZ_Scene] = Text(CurrentClubId()); json[kQZ_Type] = Text(type);
                  json[kQZ_Num] = Text(num));
}

// Both parameters are plain ints with the level first, the reverse of the order in the report, so
// the compiler does not notice swapped arguments.
void MobileSDKComponent::SendEvent_PersonSwitchUpgrade(int level, int type)
{
    PAVONDEL_SEND(kEvent_PersonSwitchUpgrade, json[kQZ_Scene] = Text(CurrentClubId());
                  json[kQZ_Type] = Text(type); json[kQZ_Level] = Text(level));
}

void MobileSDKComponent::SendEvent_Adventure(int status, int num, int win)
{
    PAVONDEL_SEND(kEvent_Adventure, json[kQZ_Status] = Text(status); json[kQZ_Num] = Text(num);
                  json[kQZ_Win] = Text(win));
}

void MobileSDKComponent::SendEvent_Map(int mapId)
{
    // The one value sent as a number.
    PAVONDEL_SEND(kEvent_Map, json[kQZ_MapId] = Text(mapId);
                  json[kQZ_Time] = SettingExtension::GetOnlineMinutes());
}

void MobileSDKComponent::SendEvent_Library(int type, int level)
{
    PAVONDEL_SEND(kEvent_Library, json[kQZ_Type] = Text(type); json[kQZ_Level] = Text(level));
}

void MobileSDKComponent::SendEvent_Jade(int way)
{
    PAVONDEL_SEND(kEvent_Jade, json[kQZ_Type] = Text(way));
}

void MobileSDKComponent::SendEvent_Offline(double time)
{
    // WaitForMainThenOffer passes seconds, and they are sent as text without conversion to
    // minutes, unlike the times of the map and robber events.
    PAVONDEL_SEND(kEvent_Offline, json[kQZ_Time] = engine::ToText(time));
}

void MobileSDKComponent::SendEvent_Task(int taskId)
{
    PAVONDEL_SEND(kEvent_Task, json[kQZ_Status] = Text(taskId));
}

void MobileSDKComponent::SendEvent_HeroRecruit(int tutorId)
{
    PAVONDEL_SEND(kEvent_HeroRecruit, json[kQZ_Scene] = Text(CurrentClubId());
                  json[kQZ_TutorId] = Text(tutorId));
}

void MobileSDKComponent::SendEvent_HeroLevelup(int tutorId, int level)
{
    PAVONDEL_SEND(kEvent_HeroLevelup, json[kQZ_Scene] = Text(CurrentClubId());
                  json[kQZ_TutorId] = Text(tutorId); json[kQZ_Level] = Text(level));
}

// Takes the level before the tutor, the other way round from SendEvent_HeroLevelup; both are ints,
// so take care when calling.
void MobileSDKComponent::SendEvent_HeroPractice(int level, int tutorId, int bookId)
{
    PAVONDEL_SEND(kEvent_HeroPractice, json[kQZ_TutorId] = Text(tutorId); json[kQZ_Level] = Text(level);
                  json[kQZ_BookId] = Text(bookId));
}

void MobileSDKComponent::SendEvent_Battle(int chapId, int win, int autoconfig, int removemask,
                                          const std::string& result)
{
    // The chapter id travels under the type key. The result is passed on as it is: quotes in it
    // are escaped by dump, but it must be valid UTF-8, as dump throws otherwise.
    PAVONDEL_SEND(kEvent_Battle, json[kQZ_Type] = Text(chapId); json[kQZ_Win] = Text(win);
                  json[kQZ_AutoConfig] = Text(autoconfig); json[kQZ_RemoveMask] = Text(removemask);
                  json[kQZ_Result] = result);
}

void MobileSDKComponent::SendEvent_BookGet(int bookId)
{
    PAVONDEL_SEND(kEvent_BookGet, json[kQZ_Book] = Text(bookId));
}

void MobileSDKComponent::SendEvent_BookCombine(int bookId)
{
    PAVONDEL_SEND(kEvent_BookCombine, json[kQZ_Book] = Text(bookId));
}

void MobileSDKComponent::SendEvent_Robber(int type)
{
    // Read once, so the scene, the start time and the tip flag in the event belong to the same
    // club.
    const int club = CurrentClubId();
    // Whole minutes, toward zero.
    const double minutes = (engine::Clock::Now() - SettingExtension::GetRobberStartTime(club)).TotalMinutes();
    // 7.9 minutes are sent as "7". Text takes an int, so the fraction is cut off before the call.
    PAVONDEL_SEND(kEvent_Robber, json[kQZ_Scene] = Text(club);
                  json[kQZ_Time] = Text(static_cast<int>(std::trunc(minutes))); json[kQZ_Type] = Text(type);
                  json[kQZ_Tips] = Text(SettingExtension::GetRobberTipFlag(club)));
}

void MobileSDKComponent::SendEvent_Kick(int round, int people, int type, int win, int master)
{
    PAVONDEL_SEND(kEvent_Kick, json[kQZ_Scene] = Text(CurrentClubId()); json[kQZ_Round] = Text(round);
                  json[kQZ_People] = Text(people); json[kQZ_Type] = Text(type); json[kQZ_Win] = Text(win);
                  json[kQZ_Master] = Text(master));
}

void MobileSDKComponent::SendEvent_StoryTalk(int number, bool skip)
{
    // Sent as the words "True" and "False"; assigning the bool itself would give a JSON true or
    // false without quotes.
    PAVONDEL_SEND(kEvent_StoryTalk, json[kQZ_Scene] = Text(CurrentClubId()); json[kQZ_Type] = Text(number);
                  json[kQZ_Skip] = skip ? "True" : "False");
}

void MobileSDKComponent::SendEvent_StoryTarget(int number)
{
    PAVONDEL_SEND(kEvent_StoryTarget, json[kQZ_Scene] = Text(CurrentClubId()); json[kQZ_Type] = Text(number));
}

void MobileSDKComponent::SendEvent_Sculpture(DRSculptureUpgrade::UpgradeType type, int level)
{
    // The upgrade type is sent by name, and a value outside the name table leaves the property
    // empty rather than dropping it.
    PAVONDEL_SEND(kEvent_Sculpture, json[kQZ_Scene] = Text(CurrentClubId());
                  json[kQZ_Type] = UpgradeTypeName(type); json[kQZ_Level] = Text(level));
}

void MobileSDKComponent::SendEvent_RewardAd(const std::string& from)
{
    // OnRewardVideoAnswer passes the ad type's name as the origin, after the source has had its
    // answer.
    PAVONDEL_SEND(kEvent_RewardAd, json[kQZ_From] = from; json[kQZ_RegDate] = RegDate());
}

#undef PAVONDEL_SEND

} // namespace Pavondel2
