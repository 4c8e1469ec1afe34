/*
 * Passes calls from the game out to the host and takes the host's replies back in as named text
 * messages. A video request lives in three fields that belong together: the asking object, the
 * purpose and, for a form, the serial id of its opening. The pointer alone tells whether a request
 * is pending, so the other two mean something only while it is set. Analytics calls are one typed
 * method per event, beside constants for the event names and property keys. One static pointer is
 * shared by the whole program, for the static members that have no object to work on.
 */
#pragma once

#include "engine/host/HostActivity.h"
#include "engine/scene/Component.h"
#include "game/data/Enums.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/AdType.h"

#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{

// A forward declaration is enough because this header only holds pointers and references to it.
// Code that calls a method on an ad source needs the full definition. DRSculptureUpgrade is
// included whole instead, since its nested UpgradeType can not be named from a forward
// declaration.
class IAdSource;

// The bridge to the host activity: rewarded videos, analytics events and the time spent in the
// background. The host answers with messages to this component's scene object.
class MobileSDKComponent final : public engine::Component, public engine::IHostMessageReceiver
{
public:
    // Event names.
    static constexpr const char* kEvent_LoadingStart = "QZ_LoadingStart";
    static constexpr const char* kEvent_LoadingEnd = "QZ_LoadingEnd";
    static constexpr const char* kEvent_EnterGame = "QZ_EnterGame";
    static constexpr const char* kEvent_Guide = "QZ_Guide";
    static constexpr const char* kEvent_GuideTalk = "QZ_GuideTalk";
    static constexpr const char* kEvent_RecruitLevelup = "QZ_Recruit_LevelUp";
    static constexpr const char* kEvent_ReceptionLevelup = "QZ_Reception_LevelUp";
    static constexpr const char* kEvent_ArenaBuild = "QZ_Arena_Build";
    // The text does not follow the pattern of the constant's name. It also contains the property
    // key QZ_att1_level as its tail, yet it is a separate string, so one must not be used for the
    // other.
    static constexpr const char* kEvent_ArenaAtt1Levelup = "QZ_Arena_QZ_att1_level";
    static constexpr const char* kEvent_ArenaAtt2Levelup = "QZ_Arena_QZ_att2_level";
    static constexpr const char* kEvent_ArenaLevelup = "QZ_Arena_LevelUp";
    static constexpr const char* kEvent_PersonSwitch = "QZ_PersonSwitch";
    static constexpr const char* kEvent_PersonSwitchUpgrade = "QZ_PersonSwitchUpgrade";
    static constexpr const char* kEvent_Adventure = "QZ_Adventure";
    static constexpr const char* kEvent_Map = "QZ_Map";
    static constexpr const char* kEvent_Library = "QZ_Library";
    static constexpr const char* kEvent_Jade = "QZ_Jade";
    static constexpr const char* kEvent_Offline = "QZ_OfflineReward";
    static constexpr const char* kEvent_Task = "QZ_Task";
    static constexpr const char* kEvent_HeroRecruit = "QZ_HeroRecruit";
    static constexpr const char* kEvent_HeroLevelup = "QZ_HeroLevelUp";
    static constexpr const char* kEvent_HeroPractice = "QZ_HeroPractice";
    static constexpr const char* kEvent_Battle = "QZ_Battle";
    static constexpr const char* kEvent_BookGet = "QZ_BookGet";
    static constexpr const char* kEvent_BookCombine = "QZ_BookCombine";
    static constexpr const char* kEvent_Robber = "QZ_Robber";
    static constexpr const char* kEvent_Kick = "QZ_Kick";
    static constexpr const char* kEvent_StoryTalk = "QZ_Story_Talk";
    static constexpr const char* kEvent_StoryTarget = "QZ_Story_Target";
    static constexpr const char* kEvent_Sculpture = "QZ_Sculpture";
    // Constant and text differ here: code says RewardAd, the event is called QZ_AdSource. Search
    // for the text, not the constant, when matching recorded events.
    static constexpr const char* kEvent_RewardAd = "QZ_AdSource";

    // Property keys.
    static constexpr const char* kQZ_Status = "QZ_status";
    static constexpr const char* kQZ_RegDate = "QZ_regDate";
    static constexpr const char* kQZ_Scene = "QZ_scene";
    static constexpr const char* kQZ_Level = "QZ_level";
    static constexpr const char* kQZ_Num = "QZ_num";
    static constexpr const char* kQZ_Type = "QZ_type";
    static constexpr const char* kQZ_Att1Level = "QZ_att1_level";
    static constexpr const char* kQZ_Att2Level = "QZ_att2_level";
    // The case of the keys is not uniform: QZ_Win and QZ_Result have a capital after the prefix,
    // QZ_book and QZ_tips do not. Use the constants rather than typing a key, because a key in
    // another case is another string.
    static constexpr const char* kQZ_Win = "QZ_Win";
    static constexpr const char* kQZ_MapId = "QZ_mapid";
    static constexpr const char* kQZ_Time = "QZ_time";
    static constexpr const char* kQZ_TutorId = "QZ_TutorId";
    static constexpr const char* kQZ_BookId = "QZ_BookId";
    static constexpr const char* kQZ_AutoConfig = "QZ_AutoConfig";
    static constexpr const char* kQZ_RemoveMask = "QZ_RemoveMask";
    static constexpr const char* kQZ_Result = "QZ_Result";
    // Not the same key as QZ_BookId above, though both concern books.
    static constexpr const char* kQZ_Book = "QZ_book";
    static constexpr const char* kQZ_Tips = "QZ_tips";
    static constexpr const char* kQZ_Round = "QZ_round";
    static constexpr const char* kQZ_People = "QZ_people";
    static constexpr const char* kQZ_Master = "QZ_master";
    static constexpr const char* kQZ_Skip = "QZ_skip";
    static constexpr const char* kQZ_From = "QZ_from";

    // Host messages.
    static constexpr const char* kOnRewardVideoCompleted = "OnRewardVideoCompleted";
    static constexpr const char* kOnVideoFailed = "OnVideoFailed";
    static constexpr const char* kOnVideoReady = "OnVideoReady";
    static constexpr const char* kBackgroundBonus = "BackgroundBonus";

    // Remembers the asking form and the purpose (replacing any earlier request) and has the host show
    // a video. The answer reaches the form once, and only while the same opening of it is still open.
    void ShowRewardVideo(IAdSource& source, AdType type);
    // Looks at the pointer alone, which is why an answered or dropped request has to set it back
    // to null.
    bool HasPendingVideo() const { return m_AdSource != nullptr; }
    // Ask HasPendingVideo first. The field starts as DoubleIncome, so before any request this
    // returns a valid purpose that nobody asked for.
    AdType PendingAdType() const { return m_AdType; }

    // Kept for callers; no device call.
    void ShowIntAd() {}
    // The cast to void only marks the argument as used, so the empty body compiles without a
    // warning. Callers may pass any purpose; nothing is recorded.
    void ReportRewardButtonShow(AdType type) { (void)type; }
    void ShortVibrate();
    void Vibrate(float second);
    void LongVibrate();
    void SubmitScore(int score) { (void)score; }
    void ShowBanner() {}
    void CloseBanner() {}
    void SendLevelMessage(const std::string& msg) { (void)msg; }

    // Part of IHostMessageReceiver, and public because the call comes from outside the class. Both
    // the message name and its content arrive as strings, so a value of another type has to be
    // read out of the text.
    void OnHostMessage(const std::string& message, const std::string& text) override;

    // Analytics.
    void SendEvent_LoadingStart();
    void SendEvent_LoadingEnd();
    void SendEvent_EnterGame(int status);
    void SendEvent_Guide(int status);
    void SendEvent_GuideTalk();
    void SendEvent_RecruitLevelup(int sceneId, int level);
    void SendEvent_ReceptionLevelup(int sceneId, int num, int level);
    void SendEvent_ArenaBuild(int sceneId, int type);
    void SendEvent_ArenaAtt1Levelup(int sceneId, ArenaType type, int att1);
    void SendEvent_ArenaAtt2Levelup(int sceneId, ArenaType type, int att2);
    void SendEvent_ArenaLevelup(int sceneId, ArenaType type, int level);
    void SendEvent_PersonSwitch(int type, int num);
    // Level comes first and type second, the reverse of SendEvent_Library. Both are plain ints, so
    // swapped arguments compile and only show up as wrong figures.
    void SendEvent_PersonSwitchUpgrade(int level, int type);
    void SendEvent_Adventure(int status, int num, int win);
    void SendEvent_Map(int mapId);
    void SendEvent_Library(int type, int level);
    void SendEvent_Jade(int way);
    void SendEvent_Offline(double time);
    void SendEvent_Task(int taskId);
    void SendEvent_HeroRecruit(int tutorId);
    void SendEvent_HeroLevelup(int tutorId, int level);
    // Here the level leads, while SendEvent_HeroLevelup starts with the tutor id. The compiler can
    // not catch a mix-up between three ints.
    void SendEvent_HeroPractice(int level, int tutorId, int bookId);
    // Four ints in a row: keep the order chapter, win, autoconfig, removemask at each call. The
    // last three are passed as ints rather than bools, so a bool argument converts to 0 or 1.
    void SendEvent_Battle(int chapId, int win, int autoconfig, int removemask, const std::string& result);
    void SendEvent_BookGet(int bookId);
    void SendEvent_BookCombine(int bookId);
    void SendEvent_Robber(int type);
    void SendEvent_Kick(int round, int people, int type, int win, int master);
    void SendEvent_StoryTalk(int number, bool skip);
    void SendEvent_StoryTarget(int number);
    void SendEvent_Sculpture(DRSculptureUpgrade::UpgradeType type, int level);
    // Takes free text rather than an AdType, so the caller chooses the wording and has to keep it
    // the same from call to call.
    void SendEvent_RewardAd(const std::string& from);
    // A ready-made event, passed on as it stands.
    void SendCustomEvent(const std::string& eventName, const std::string& jsonString);

    // Called when an IAdSource goes away.
    static void ForgetSource(const IAdSource* source);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The host call every bridge call goes through: the host's singleton, then the method.
    static void sendBrennockMassage(const std::string& methodName, const std::vector<std::string>& args);
    void InitAndroidSDK();
    void AndroidShowRewardVideo(AdType type);
    void AndroidSendCustomEvent(const std::string& eventName, const std::string& jsonText);

    void OnRewardVideoAnswer(bool played);
    void OnBackgroundBonus(const std::string& text);
    static int CurrentClubId();

    // Not owned, and a raw pointer does not notice when its object dies. An ad source that goes
    // away while its video is pending must therefore be reported through ForgetSource, or this
    // would dangle.
    IAdSource* m_AdSource = nullptr;
    // Only meaningful while m_AdSource is set; the initial value is a placeholder, not a request.
    AdType m_AdType = AdType::DoubleIncome;
    // The opening of the asking form (its serial id), when the source is a form.
    std::optional<int> m_AdSourceSerialId;
    // A handle to a running sequence, not the bonus itself. It is kept as a member so that the
    // sequence can still be reached after the call that started it has returned.
    engine::SequenceHandle m_BackgroundBonus;

    // Inline so that the header can define it and all files including it share one pointer. Null
    // until a component puts itself here, so static code has to test it before use.
    inline static MobileSDKComponent* s_Instance = nullptr;
};

} // namespace Pavondel2
