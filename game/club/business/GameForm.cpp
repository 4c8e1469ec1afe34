/*
 * Drives the main screen's buttons: which are locked, which carry a tip, and which offers, boosts
 * and status items slide in and out. OnInit looks up components and table parameters once; OnOpen
 * sets the visible state from saved progress, and OnClose undoes it so that the form can open
 * again. Between them OnUpdate refreshes the tips, checks the exercise and writing timers and
 * advances the offer timer. Slides are coroutines that take turns through shared flags and record
 * their buttons in ordered lists, whose indices give the screen positions. Whatever stops a
 * coroutine early must therefore also reset its flags and list.
 */
#include "game/club/business/GameForm.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Clock.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/adventure/map/AdventureMapEvents.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/SculptureEvents.h"
#include "game/club/business/CountDownItem.h"
#include "game/club/business/GameFormItemHideTask.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/business/OfferRules.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/task/ParallelTaskGroup.h"
#include "game/frame/task/TaskComponent.h"
#include "game/frame/ui/HasTaskForm.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{
namespace
{

// Template fields may be left unbound, so a missing label is skipped and callers need no check of
// their own.
void SetText(engine::Text* text, const std::string& value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

engine::Image* ImageOf(engine::Button* button)
{
    return button != nullptr ? button->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
}

// Prefers the loaded club record and falls back to the saved id while no record is loaded, so
// callers get an id in both cases.
int CurrentClubId()
{
    if (const ClubInfo* club = GameController::Instance().GetClubInfo())
    {
        return club->Id;
    }
    return SettingExtension::GetCurrentClubId();
}

// "30%" for 0.3: percent rounded to a whole number, halves to even.
std::string Percent(float fraction)
{
    return engine::Format("{0}%", engine::Mathf::RoundToInt(fraction * 100.0f));
}

} // namespace

// Copies the template's references and sprite names into the members. It has to run before OnInit,
// which looks up images, animations and countdown components through these references.
void GameForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BtnSetting", BtnSetting);
    refs.Bind(fields, "BtnMap", BtnMap);
    refs.Bind(fields, "MapTip", MapTip);
    refs.Bind(fields, "StoryButton", StoryButton);
    refs.Bind(fields, "StoryTip", StoryTip);
    refs.Bind(fields, "CombineButton", CombineButton);
    refs.Bind(fields, "BarButton", BarButton);
    refs.Bind(fields, "BarTip", BarTip);
    refs.Bind(fields, "BattleButton", BattleButton);
    refs.Bind(fields, "BtnAdventure", BtnAdventure);
    refs.Bind(fields, "AdventureTip", AdventureTip);
    refs.Bind(fields, "BtnTask", BtnTask);
    refs.Bind(fields, "TaskTip", TaskTip);
    refs.Bind(fields, "TaskFinishedTip", TaskFinishedTip);
    refs.Bind(fields, "IncomeItem", IncomeItem);
    refs.Bind(fields, "StudyItem", StudyItem);
    refs.Bind(fields, "BtnMoreRecruit", BtnMoreRecruit);
    refs.Bind(fields, "RegisteredItem", RegisteredItem);
    refs.Bind(fields, "BtnWindfall", BtnWindfall);
    refs.Bind(fields, "ImgWindfall", ImgWindfall);
    refs.Bind(fields, "BtnRobber", BtnRobber);
    refs.Bind(fields, "TxtRobberCount", TxtRobberCount);
    refs.Bind(fields, "TxtRobberNameDT", TxtRobberNameDT);
    refs.Bind(fields, "TxtRobberDebuff", TxtRobberDebuff);
    refs.Bind(fields, "BtnKick", BtnKick);
    refs.Bind(fields, "TxtKickNameDT", TxtKickNameDT);
    refs.Bind(fields, "TxtKickDebuff", TxtKickDebuff);
    refs.Bind(fields, "ExerciseButton", ExerciseButton);
    refs.Bind(fields, "BtnBookStatus", BtnBookStatus);
    // Each sprite name passes its current member value as the default, so a template without the
    // key keeps the name the class was built with.
    LockSpriteMap = fields.value("LockSpriteMap", LockSpriteMap);
    LockSpriteBar = fields.value("LockSpriteBar", LockSpriteBar);
    LockSpriteBattle = fields.value("LockSpriteBattle", LockSpriteBattle);
    LockSpriteAdventure = fields.value("LockSpriteAdventure", LockSpriteAdventure);
    LockSpriteCombine = fields.value("LockSpriteCombine", LockSpriteCombine);
    LockSpriteStory = fields.value("LockSpriteStory", LockSpriteStory);
    SpriteCoin = fields.value("SpriteCoin", SpriteCoin);
    SpriteJadeCoin = fields.value("SpriteJadeCoin", SpriteJadeCoin);
    BindInnerItems(fields, refs);
}

// ---- Form life cycle ----

void GameForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    BindTaps();
    ReadParameters();
    GameEntry::MobileSDK->SendEvent_EnterGame(1);

    // Remembers the sprite a button has in the template. This belongs in OnInit, before
    // GateFeatures first swaps in a locked sprite; read at a later opening, it could take the
    // locked picture for the normal one.
    const auto take = [](engine::Button* button, engine::Image*& image, std::string& normal)
    {
        image = ImageOf(button);
        normal = image != nullptr ? image->spriteName() : std::string();
    };
    take(BtnMap, m_ImgMap, m_NormalSpriteMap);
    take(BarButton, m_ImgBar, m_NormalSpriteBar);
    take(BattleButton, m_ImgBattle, m_NormalSpriteBattle);
    take(BtnAdventure, m_ImgAdventure, m_NormalSpriteAdventure);
    take(CombineButton, m_ImgCombine, m_NormalSpriteCombine);
    take(StoryButton, m_ImgStory, m_NormalSpriteStory);
    m_AnimationRobberIn =
        BtnRobber != nullptr ? engine::TweenAnimation::Find(*BtnRobber->GetSceneObject(), "In") : nullptr;
    m_AnimationKickIn =
        BtnKick != nullptr ? engine::TweenAnimation::Find(*BtnKick->GetSceneObject(), "In") : nullptr;
    m_StatusItems.reserve(2);

    // Finds the boost component on an item's object and initialises it once. The result is null
    // when the object or the component is absent, and the users of these pointers check for that.
    const auto countDown = [](engine::SceneObject* object) -> CountDownItem*
    {
        CountDownItem* item = object != nullptr ? object->GetComponent<CountDownItem>() : nullptr;
        if (item != nullptr)
        {
            item->OnInit();
        }
        return item;
    };
    m_IncomeCountDown = countDown(IncomeItem);
    m_StudyCountDown = countDown(StudyItem);
    m_RegisteredCountDown = countDown(RegisteredItem);
    // The order is a contract: entry k of "AD_Weight" and "AD_Last" belongs to button k, and
    // DrawAdButton treats index 0, the recruit button, specially. A missing button stays in the
    // list as null so that the later ones keep their index.
    m_AllAdButtons = {BtnMoreRecruit != nullptr ? BtnMoreRecruit->GetSceneObject() : nullptr, StudyItem,
                      RegisteredItem, BtnWindfall != nullptr ? BtnWindfall->GetSceneObject() : nullptr};
    m_Items.reserve(m_AllAdButtons.size());
    // Must follow the filling of m_AllAdButtons, because the weight and stay lists are resized to
    // its length.
    ReadAdParameters();
    InitInnerItems();
}

void GameForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    SubscribeEvents();
    // Uses m_ExerciseCdTime, which ReadParameters filled in OnInit. Reading again on each opening
    // picks up upgrades made while the form was closed and not subscribed.
    ReadSculptureAdditions();

    // A status item left in by the last opening would otherwise stay on screen, since the list of
    // items in starts empty again.
    for (engine::Button* item : {ExerciseButton, BtnBookStatus})
    {
        if (item != nullptr)
        {
            engine::Transform* transform = item->GetSceneObject()->GetTransform();
            engine::Vector3 position = transform->localPosition();
            position.x = StatusItemOutX;
            transform->SetLocalPosition(position);
            // Closing the form in the middle of HideStatusItemCo stops it before it enables its
            // button again, so that is made good here.
            item->SetEnabled(true);
        }
    }

    GateFeatures();
    // With false, a quest that is already complete shows its finished mark but opens no message
    // form during the opening.
    UpdateBtnTaskStatus(false);
    UpdateAdventureMapTip();
    UpdateBtnRobberStatus(GameController::Instance().GetRobberInfo());
    // Runs after the robber button has been updated, because ShowKickPanel hides that button: when
    // there are both robbers and a challenge, the kick button is the one left showing.
    if (SettingExtension::InChallenge(CurrentClubId()))
    {
        ShowKickPanel();
    }
    // The gap before the first offer starts afresh with each opening; time waited during an
    // earlier opening doesn't count.
    m_AdCurrent = 0.0f;
    m_Interval =
        OfferRules::DrawInterval(m_AdIntervalRange.first, m_AdIntervalRange.second, engine::Random::Shared());
    ShowAdButtons();
    ShowFirstDoubleIncomeGuide();
    LayoutInnerItems();
}

// Brings the screen back to a state from which OnOpen can start. Sequences are stopped first, so
// that none of them resumes and moves a button or sets a flag after the resets below.
void GameForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    UnsubscribeEvents();
    StopAllSequences();
    HideInnerItems();
    if (m_AnimationRobberIn != nullptr)
    {
        m_AnimationRobberIn->DORewind();
    }
    if (m_AnimationKickIn != nullptr)
    {
        m_AnimationKickIn->DORewind();
    }
    // With the flag cleared, a robber wave still present at the next opening counts as new and
    // gets its entry animation and sound again.
    m_IsRobberShown = false;
    engine::SetActiveIfPresent(BtnRobber, false);
    engine::SetActiveIfPresent(BtnKick, false);
    // A stopped slide doesn't reach the line that clears its flag. Left true, either flag would
    // make ShowStatusItem and HideStatusItem refuse every request after the next opening.
    m_ShowingStatusItem = false;
    m_HidingStatusItem = false;
    m_StatusItems.clear();
    HideAllAdButtons();
    // The stay timers of the offers belong to the task component, so stopping this form's
    // sequences doesn't end them. Those that point to this form are cancelled here, before they
    // can act on a closed screen.
    for (GameFormItemHideTask* task : GameEntry::Task->GetAllAvailableTasks<GameFormItemHideTask>())
    {
        if (task->Form == this)
        {
            task->OnCancel();
        }
    }
    for (CountDownItem* item : {m_IncomeCountDown, m_StudyCountDown, m_RegisteredCountDown})
    {
        if (item != nullptr)
        {
            item->OnHide();
        }
    }
    DestroyGuideHand();
    // Also lets OnBuildArena work again, since it returns at once while this is true. GateFeatures
    // sets the value anew on the next opening.
    m_ShouldShowAdButtons = false;
}

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // Reading the tips' rules parses saved records; each part reads again only when a gate or a
    // setting it read changed.
    const SavedState state{CurrentClubId(), m_IsMapActive, m_IsBarActive, m_IsStoryActive};
    // The club id and the gate flags are compared separately because the gates are plain members:
    // a change to them doesn't show up as a changed setting, yet it can change the result of a
    // tip.
    const bool anyway = m_SavedState != state;
    m_SavedState = state;
    std::optional<framework::SettingComponent::Watch::Recording> recording;
    bool mapChanged = false;
    // The map tip is split into two readings. The unlock cost needs a scan of maps and adventure
    // records, the coin count a single value, so earning coins repeats the cheap reading and the
    // comparison but not the scan.
    if (BeginReading(m_MapCandidates, anyway, recording))
    {
        m_MapTipCost = MapTipUnlockCost();
        mapChanged = true;
    }
    if (BeginReading(m_Coins, anyway, recording))
    {
        m_CoinCount = SettingExtension::GetCoinCount(CurrentClubId());
        mapChanged = true;
    }
    if (mapChanged)
    {
        // Without a candidate map there is no cost and no tip. With a cost of 5000, the tip shows
        // from exactly 5000 coins upwards.
        m_ShowMapTip = m_MapTipCost.has_value() && m_CoinCount >= *m_MapTipCost;
    }
    if (BeginReading(m_BarReading, anyway, recording))
    {
        m_ShowBarTip = ShouldShowBarTip();
    }
    if (BeginReading(m_StoryReading, anyway, recording))
    {
        m_ShowStoryTip = ShouldShowStoryTip();
    }
    // Only the start times are cached. Whether a place or desk has finished depends on the clock
    // as well, so CheckExerciseStatus and CheckWriteStatus compare them with the current time in
    // every frame.
    if (BeginReading(m_StartsReading, anyway, recording))
    {
        for (int place = 0; place < ExercisePlaceCount; ++place)
        {
            m_ExerciseStarts[static_cast<std::size_t>(place)] =
                SettingExtension::GetExcerciseStartTime(place);
        }
        for (int desk = 0; desk < WriteDeskCount; ++desk)
        {
            m_WriteStarts[static_cast<std::size_t>(desk)] = SettingExtension::GetWriteStartTime(desk);
        }
    }
    // Ends the last part's recording, so that settings read by the checks below aren't counted
    // among those the part depends on.
    recording.reset();
    engine::SetActiveIfPresent(MapTip, m_ShowMapTip);
    engine::SetActiveIfPresent(BarTip, m_ShowBarTip);
    engine::SetActiveIfPresent(StoryTip, m_ShowStoryTip);
    CheckExerciseStatus();
    CheckWriteStatus();
    UpdateAdRotation(elapseSeconds);
}

// Each handler reads its gate flag at the moment of the tap, so the gates can change at any time
// without binding again. A locked button stays tappable and answers with a message on how things
// stand.
void GameForm::BindTaps()
{
    UIExtension::OnClick(BtnSetting, [this] { OpenForm(static_cast<int>(UIFormId::SettingForm)); });
    UIExtension::OnClick(BtnMap,
                         [this]
                         {
                             if (m_IsMapActive)
                             {
                                 OpenForm(static_cast<int>(UIFormId::MapForm));
                             }
                             else
                             {
                                 OnLockedTap("String_ButtonUnlock_Map", true);
                             }
                         });
    UIExtension::OnClick(BtnAdventure,
                         [this]
                         {
                             if (m_IsAdventureActive)
                             {
                                 OpenForm(static_cast<int>(UIFormId::AdventureMapForm));
                             }
                             else
                             {
                                 OnLockedTap("String_ButtonUnlock_Adventure", true);
                             }
                         });
    UIExtension::OnClick(BarButton,
                         [this]
                         {
                             if (m_IsBarActive)
                             {
                                 OpenForm(static_cast<int>(UIFormId::BarForm));
                             }
                             else
                             {
                                 OnLockedTap("String_ButtonUnlock_Bar", true);
                             }
                         });
    UIExtension::OnClick(BattleButton,
                         [this]
                         {
                             if (m_IsBattleActive)
                             {
                                 OpenForm(static_cast<int>(UIFormId::BattleForm));
                             }
                             else
                             {
                                 OnLockedTap("String_ButtonUnlock_Battle", true);
                             }
                         });
    UIExtension::OnClick(StoryButton, [this] { OnStoryButtonClicked(); });
    UIExtension::OnClick(CombineButton,
                         [this]
                         {
                             if (m_IsCombineActive)
                             {
                                 OpenForm(static_cast<int>(UIFormId::CombineForm));
                             }
                             else
                             {
                                 // The locked combine button shows its message without the tap
                                 // sound, unlike the other locked buttons.
                                 OnLockedTap("String_ButtonUnlock_Combine", false);
                             }
                         });
    UIExtension::OnClick(BtnTask, [this] { OpenForm(static_cast<int>(UIFormId::TaskForm)); });
    UIExtension::OnClick(BtnRobber, [this] { OpenForm(static_cast<int>(UIFormId::RobberForm)); });
    UIExtension::OnClick(BtnKick, [this] { OpenForm(static_cast<int>(UIFormId::ChallengeForm)); });
    UIExtension::OnClick(ExerciseButton, [this] { OpenForm(static_cast<int>(UIFormId::ExcerciseForm)); });
    UIExtension::OnClick(BtnBookStatus, [this] { OpenForm(static_cast<int>(UIFormId::WriteForm)); });
    UIExtension::OnClick(
        BtnMoreRecruit,
        [this] { OnOfferButtonClicked(UIFormId::MoreRecruitForm, BtnMoreRecruit->GetSceneObject(), {}); });
    // The currency is read at the tap, so the form receives the one DrawAdButton chose together
    // with the icon on the button.
    UIExtension::OnClick(BtnWindfall,
                         [this]
                         {
                             OnOfferButtonClicked(UIFormId::WindfallForm, BtnWindfall->GetSceneObject(),
                                                  std::any(m_WindfallCurrency));
                         });
}

void GameForm::OpenForm(int uiFormId)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    UIExtension::OpenUIForm(*GameEntry::UI, uiFormId);
}

void GameForm::OnLockedTap(const char* term, bool withClick)
{
    if (withClick)
    {
        SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    }
    UIExtension::ShowMessageForm(*GameEntry::UI, term);
}

void GameForm::OnStoryButtonClicked()
{
    if (!m_IsStoryActive)
    {
        OnLockedTap("String_ButtonUnlock_Story", true);
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The story form draws the book covers from the battle atlas.
    const auto open = [] { UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::StoryForm); };
    GameEntry::ResourceCache->LoadSpriteAtlas(
        "Battle", [open](const std::string&, std::shared_ptr<const engine::SpriteAtlas>, const std::string&)
        { open(); });
}

void GameForm::ReadParameters()
{
    const auto* table = ArenaTables::Get<DRParam>();
    if (table == nullptr)
    {
        framework::Log::Warning("The Param table is not loaded; the main screen's durations stay 0.");
        return;
    }
    // Each parameter has its own try block, so a bad or missing row for one is logged and the
    // other is still read.
    try
    {
        // The table holds minutes and the member seconds: a value of 30 becomes 1800.
        m_ExerciseCdTime = DRParam::Get(*table, "Exp_CD").IntValue() * 60;
    }
    catch (const DataRowException& e)
    {
        framework::Log::Error("{0}", e.what());
    }
    try
    {
        // These stay in minutes, one entry per desk; WriteSeconds converts them when asked.
        m_WriteDurations = DRParam::Get(*table, "Write_CD").IntList();
    }
    catch (const DataRowException& e)
    {
        framework::Log::Error("{0}", e.what());
    }
}

// The two additions have different units. Exercise has one duration for all places, so its
// addition is worked out here in seconds. Writing has a duration per desk, so the sculpture's
// value is kept as it is and WriteSeconds applies it to each desk.
void GameForm::ReadSculptureAdditions()
{
    const float exercise = TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::ExerciseTime);
    m_ExerciseCdTimeAddition = TutorRules::CalcTimeAddition(m_ExerciseCdTime, exercise);
    m_WriteDurationAddition = TutorRules::GetSculptureAddition(DRSculptureUpgrade::UpgradeType::WriteTime);
}

// Updates just the addition the upgrade touches, in the same units as ReadSculptureAdditions, so
// that running timers follow an upgrade made while the screen is open. Other upgrade types don't
// concern this screen.
void GameForm::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo* sculptureInfo)
{
    switch (upgrade.Type())
    {
    case DRSculptureUpgrade::UpgradeType::ExerciseTime:
        m_ExerciseCdTimeAddition =
            TutorRules::CalcTimeAddition(m_ExerciseCdTime, upgrade.GetSculptureAddtion(sculptureInfo));
        break;
    case DRSculptureUpgrade::UpgradeType::WriteTime:
        m_WriteDurationAddition = upgrade.GetSculptureAddtion(sculptureInfo);
        break;
    default:
        break;
    }
}

void GameForm::SubscribeEvents()
{
    // Makes a second call harmless: without the flag each handler would be registered twice.
    // UnsubscribeEvents mirrors it, so a close without a matching open removes nothing.
    if (m_Subscribed)
    {
        return;
    }
    m_Subscribed = true;
    GameEntry::Event->Subscribe(BuildArenaEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { OnBuildArena(); });
    GameEntry::Event->Subscribe(SculptureUpgradeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    // The cast relies on the event id: arguments delivered under
                                    // this id are of this type. The upgrade pointer can be null,
                                    // and the event is then ignored.
                                    const auto& args = static_cast<const SculptureUpgradeEventArgs&>(e);
                                    if (args.Upgrade != nullptr)
                                    {
                                        OnSculptureUpgrade(*args.Upgrade, args.SculptureInfo);
                                    }
                                });
    SubscribeInnerEvents();
    GameEntry::Event->Subscribe(ShowRobbersEventArgs::EventId(), this,
                                // The wave as it is now: the event comes a frame late.
                                [this](const void*, const framework::GameEventArgs&)
                                { OnShowRobbers(GameController::Instance().GetRobberInfo()); });
    GameEntry::Event->Subscribe(ShowKickEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { ShowKickPanel(); });
    GameEntry::Event->Subscribe(ChallengerGoneArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { HideKickPanel(); });
    GameEntry::Event->Subscribe(AdventureMapUnlockEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&)
                                { UpdateAdventureMapTip(); });
}

void GameForm::UnsubscribeEvents()
{
    if (!m_Subscribed)
    {
        return;
    }
    // The list below has to match the one in SubscribeEvents. The handlers capture this form, so
    // one left behind could be called after the form has closed.
    m_Subscribed = false;
    GameEntry::Event->Unsubscribe(BuildArenaEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(SculptureUpgradeEventArgs::EventId(), this);
    UnsubscribeInnerEvents();
    GameEntry::Event->Unsubscribe(ShowRobbersEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(ShowKickEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(ChallengerGoneArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(AdventureMapUnlockEventArgs::EventId(), this);
}

// Can switch the offers on while the screen is open, for instance when the first arena is built,
// but not off again. Once they are on, further arenas change nothing.
void GameForm::OnBuildArena()
{
    if (m_ShouldShowAdButtons)
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    ShouldShowAdButtons(SettingExtension::GetStepId() > 2 && club != nullptr && !club->Arenas.empty());
}

void GameForm::OnShowRobbers(const RobberInfo* robberInfo)
{
    UpdateBtnRobberStatus(robberInfo);
}

// ---- Feature gates ----

void GameForm::GateFeatures()
{
    const int step = SettingExtension::GetStepId();
    ActiveMapButton(step > Constant::Configs::GuideStep::Map);
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    ShouldShowAdButtons(step > Constant::Configs::GuideStep::UpgradeReception && club != nullptr &&
                        !club->Arenas.empty());
    ActiveSettingButton(step > Constant::Configs::GuideStep::UpgradeRecruit);
    ActiveAdventureButton(step > Constant::Configs::GuideStep::StartAdventure);
    ActiveBarButton(step > Constant::Configs::GuideStep::UnlockTutor);
    ActiveBattleButton(step > Constant::Configs::GuideStep::Battle);
    ActiveCombineButton(step > Constant::Configs::GuideStep::Combine);
    // Shows or hides the whole row, independently of the locks: a button in the row can be visible
    // and still carry its locked sprite.
    ActiveBottomButtons(step > Constant::Configs::GuideStep::Task);
    ActiveStoryButton(SettingExtension::HasGuidedStory());
}

void GameForm::SetGate(bool& flag, engine::Button* button, const std::string& normal,
                       const std::string& locked, bool active)
{
    // The flag is set before the image is looked up, so taps follow the gate even when a button
    // has no image to repaint.
    flag = active;
    engine::Image* image = ImageOf(button);
    if (image == nullptr)
    {
        return;
    }
    // A sprite name is resolved within an atlas. The image's own atlas is kept, with "UI" for an
    // image that names none.
    const std::string atlas = image->atlasName().empty() ? std::string("UI") : image->atlasName();
    image->SetSprite(atlas, active ? normal : locked);
}

void GameForm::ActiveMapButton(bool active)
{
    SetGate(m_IsMapActive, BtnMap, m_NormalSpriteMap, LockSpriteMap, active);
}

void GameForm::ActiveBarButton(bool active)
{
    SetGate(m_IsBarActive, BarButton, m_NormalSpriteBar, LockSpriteBar, active);
}

void GameForm::ActiveBattleButton(bool active)
{
    SetGate(m_IsBattleActive, BattleButton, m_NormalSpriteBattle, LockSpriteBattle, active);
}

void GameForm::ActiveAdventureButton(bool active)
{
    SetGate(m_IsAdventureActive, BtnAdventure, m_NormalSpriteAdventure, LockSpriteAdventure, active);
}

void GameForm::ActiveCombineButton(bool active)
{
    SetGate(m_IsCombineActive, CombineButton, m_NormalSpriteCombine, LockSpriteCombine, active);
}

void GameForm::ActiveStoryButton(bool active)
{
    SetGate(m_IsStoryActive, StoryButton, m_NormalSpriteStory, LockSpriteStory, active);
}

void GameForm::ActiveSettingButton(bool active)
{
    engine::SetActiveIfPresent(BtnSetting, active);
}

void GameForm::ActiveTaskButton(bool active)
{
    engine::SetActiveIfPresent(BtnTask, active);
}

void GameForm::ActiveBottomButtons(bool active)
{
    for (engine::Button* button : {BtnMap, BarButton, BattleButton, BtnAdventure, CombineButton, StoryButton})
    {
        engine::SetActiveIfPresent(button, active);
    }
}

// ---- Offers and boosts ----

void GameForm::ReadAdParameters()
{
    // The present member values are passed as fallbacks, here and for the jade rate, so an
    // unusable parameter leaves the defaults in force.
    m_AdIntervalRange = ArenaTables::ParamIntPair("AD_Gap", m_AdIntervalRange);
    const auto intList = [](const char* name)
    {
        return ArenaTables::ReadParam(
            name, [](const DRParam& p) { return p.IntList(); }, std::vector<int>{});
    };
    // Entry k belongs to m_AllAdButtons[k]. With four buttons, a list of 10, 20 becomes 10, 20, 0,
    // 0, while surplus entries are cut off.
    m_AdWeights = intList("AD_Weight");
    m_AdStayTimes = intList("AD_Last");
    // A short list leaves the missing buttons out of the draw (weight 0) and gone at once.
    m_AdWeights.resize(m_AllAdButtons.size(), 0);
    m_AdStayTimes.resize(m_AllAdButtons.size(), 0);
    m_JadeRewardRate = ArenaTables::ParamFloat("Jade_RewardRate", m_JadeRewardRate);
}

// Membership doesn't match visibility during a slide: a button joins m_Items after it has come in
// and leaves before it starts to go out. Code that cares about the time between must also look at
// m_ShowingAdButton and m_Hiding.
bool GameForm::IsOnScreen(const engine::SceneObject* handle) const
{
    return std::find(m_Items.begin(), m_Items.end(), handle) != m_Items.end();
}

// Counts the time between offers and draws the next one when the interval is over. The timer
// stands still while offers are switched off or a button is sliding.
void GameForm::UpdateAdRotation(float elapseSeconds)
{
    if (!m_ShouldShowAdButtons)
    {
        return;
    }
    // With every button out there is nothing to draw. Holding the timer at 0 means that a full gap
    // passes after one of them leaves.
    if (m_Items.size() >= m_AllAdButtons.size())
    {
        m_AdCurrent = 0.0f;
        return;
    }
    if (m_ShowingAdButton || m_Hiding)
    {
        return;
    }
    // Time is added until the interval is reached, and the draw follows one frame later. With an
    // interval of 30 and a timer at 29.99, this frame adds its time and returns; the next one goes
    // on to the draw.
    if (m_AdCurrent < static_cast<float>(m_Interval))
    {
        m_AdCurrent += elapseSeconds;
        return;
    }
    // Kept for the log line in DrawAdButton, as the timer is reset before the draw. A new interval
    // is drawn as well, so a draw that finds no eligible button also waits a full gap before the
    // next try.
    const float waited = m_AdCurrent;
    m_AdCurrent = 0.0f;
    m_Interval =
        OfferRules::DrawInterval(m_AdIntervalRange.first, m_AdIntervalRange.second, engine::Random::Shared());
    DrawAdButton(waited);
}

// Picks one button by weight among those that may come in, slides it in and starts its stay timer.
// Buttons already on screen are left out, so an offer can't occupy two slots.
void GameForm::DrawAdButton(float waited)
{
    const bool robbers = GameController::Instance().GetRobberInfo() != nullptr;
    std::vector<bool> allowed(m_AllAdButtons.size(), false);
    for (std::size_t i = 0; i < m_AllAdButtons.size(); ++i)
    {
        engine::SceneObject* button = m_AllAdButtons[i];
        // The car needs an arena to send its visitors to.
        const bool needsArena = i == 0;
        const ClubInfo* club = GameController::Instance().GetClubInfo();
        // The recruit button is barred while a robber wave is present as well as when the club has
        // no arena. The other three need only exist and be off screen.
        allowed[i] = button != nullptr && !IsOnScreen(button) && !(needsArena && robbers) &&
                     !(needsArena && (club == nullptr || club->Arenas.empty()));
    }
    const std::optional<int> chosen =
        OfferRules::DrawWeighted(m_AdWeights, allowed, engine::Random::Shared());
    if (!chosen)
    {
        return;
    }
    engine::SceneObject* handle = m_AllAdButtons[static_cast<std::size_t>(*chosen)];
    if (BtnWindfall != nullptr && handle == BtnWindfall->GetSceneObject())
    {
        // The currency is settled before the button slides in, so that the icon on it and the
        // currency handed to the form on a tap agree for the whole stay.
        const bool jade = OfferRules::WindfallPaysJade(SettingExtension::GetStepId(), m_JadeRewardRate,
                                                       engine::Random::Shared().Range(0, 10000));
        m_WindfallCurrency = jade ? Currency::JadeCoin : Currency::Coin;
        if (ImgWindfall != nullptr)
        {
            ImgWindfall->SetSprite("UI", jade ? SpriteJadeCoin : SpriteCoin);
        }
    }
    framework::Log::Info("The offer '{0}' comes in after {1:0.##} s.", handle->name(), waited);
    SlideInAdButton(handle, true);
    // The stay is counted by a task outside this form. Handle identifies it, which is how
    // CancelTask finds it again when the offer is used or a boost starts, and Form is how OnClose
    // does.
    auto* group = GameEntry::Task->GetAvailableTaskGroup<ParallelTaskGroup>();
    auto* task = group->CreateTask<GameFormItemHideTask>();
    task->Form = this;
    task->Handle = handle;
    task->Duration = static_cast<float>(m_AdStayTimes[static_cast<std::size_t>(*chosen)]);
    group->AddTask(task);
}

void GameForm::SlideInAdButton(engine::SceneObject* handle, bool animated)
{
    if (handle != nullptr)
    {
        TrackSlide(StartSequence(SlideInAdButtonCo(handle, animated)));
    }
}

// Keeps a handle to each offer sequence so that HideAllAdButtons can stop it. Finished ones are
// dropped on each call, which keeps the list from growing while the screen stays open.
void GameForm::TrackSlide(engine::SequenceHandle slide)
{
    std::erase_if(m_AdSlides, [](const engine::SequenceHandle& h) { return !h.IsRunning(); });
    m_AdSlides.push_back(std::move(slide));
}

engine::Sequence GameForm::SlideInAdButtonCo(engine::SceneObject* handle, bool animated)
{
    // Slides take turns, because a button's row depends on how many are in m_Items and that number
    // must not change under a slide. There is no suspension between the end of this wait and the
    // raising of the flag, so two waiting slides can't both pass.
    co_await engine::WaitUntil([this] { return !m_ShowingAdButton && !m_Hiding; });
    // Asked twice (a boost started while its button was coming in): the first slide did it.
    if (IsOnScreen(handle))
    {
        co_return;
    }
    m_ShowingAdButton = true;
    engine::Transform* transform = handle->GetTransform();
    engine::Vector3 position = transform->localPosition();
    // The new button goes below those already in: the first gets y = 0, and with two on screen the
    // third gets minus two spacings.
    position.y = -AdButtonSpacing * static_cast<float>(m_Items.size());
    if (animated)
    {
        transform->SetLocalPosition(position);
        engine::Tween tween =
            engine::DOLocalMoveX(transform, AdButtonInX, AdButtonSlideSeconds).SetEase(engine::Ease::OutBack);
        co_await tween.WaitForCompletion();
    }
    else
    {
        position.x = AdButtonInX;
        transform->SetLocalPosition(position);
    }
    // Added once the button has arrived. Until then m_ShowingAdButton stands in for it, keeping
    // the rotation and other slides from reusing the same row.
    m_Items.push_back(handle);
    m_ShowingAdButton = false;
}

// Asks for a button to slide out. The request is dropped when the button isn't fully in or is a
// boost that is still counting, so neither an elapsed stay nor a closed offer form takes a running
// boost off the screen.
void GameForm::HideItem(engine::SceneObject* handle)
{
    if (handle == nullptr || !IsOnScreen(handle))
    {
        return;
    }
    if (const CountDownItem* item = handle->GetComponent<CountDownItem>();
        item != nullptr && item->Counting())
    {
        return;
    }
    TrackSlide(StartSequence(HideItemCo(handle)));
}

engine::Sequence GameForm::HideItemCo(engine::SceneObject* handle)
{
    co_await engine::WaitUntil([this] { return !m_ShowingAdButton && !m_Hiding; });
    // Taken away meanwhile (every button hidden, or a second request for the same one).
    if (!IsOnScreen(handle))
    {
        co_return;
    }
    auto* button = handle->GetComponent<engine::Button>();
    if (button != nullptr)
    {
        // Blocks taps while the button moves away; it is enabled again at the end, ready for its
        // next turn.
        button->SetEnabled(false);
    }
    m_Hiding = true;
    const auto at = std::find(m_Items.begin(), m_Items.end(), handle);
    // Erasing the button makes its old index that of the first button below it. With A, B and C on
    // screen, removing B gives slot 1, where C now stands, and C moves up from minus two spacings
    // to minus one.
    const std::size_t slot = static_cast<std::size_t>(at - m_Items.begin());
    m_Items.erase(at);
    engine::Tween out = engine::DOLocalMoveX(handle->GetTransform(), AdButtonOutX, AdButtonSlideSeconds)
                            .SetEase(engine::Ease::InBack);
    co_await out.WaitForCompletion();
    // The buttons below close the gap one after another. m_Hiding stays true until the last has
    // settled, so no new button comes in between and takes a row that is still being vacated.
    for (std::size_t k = slot; k < m_Items.size(); ++k)
    {
        engine::Transform* below = m_Items[k]->GetTransform();
        engine::Tween up =
            engine::DOLocalMoveY(below, below->localPosition().y + AdButtonSpacing, AdButtonSlideSeconds);
        co_await up.WaitForCompletion();
    }
    if (button != nullptr)
    {
        button->SetEnabled(true);
    }
    m_Hiding = false;
}

// Takes every rotating button off at once and without animation. Unlike HideItem it doesn't spare
// counting boosts; ShowAdButtons brings those back on the next opening.
void GameForm::HideAllAdButtons()
{
    // A slide under way would otherwise finish after this and leave its button on screen.
    for (const engine::SequenceHandle& slide : m_AdSlides)
    {
        StopSequence(slide);
    }
    m_AdSlides.clear();
    // The stopped slides can't clear these flags any more. If one stayed true, each later slide
    // would wait for it without end.
    m_ShowingAdButton = false;
    m_Hiding = false;
    for (engine::SceneObject* handle : m_AllAdButtons)
    {
        if (handle == nullptr)
        {
            continue;
        }
        engine::DOKill(handle);
        engine::Transform* transform = handle->GetTransform();
        engine::Vector3 position = transform->localPosition();
        // Only x is put back, because SlideInAdButtonCo works out y afresh from the number of
        // buttons on screen.
        position.x = AdButtonOutX;
        transform->SetLocalPosition(position);
        if (auto* button = handle->GetComponent<engine::Button>())
        {
            // Covers a button whose slide out was stopped after it had been disabled.
            button->SetEnabled(true);
        }
    }
    m_Items.clear();
}

// Cancels the stay timer of one button, stopping at the first match. A button without a timer,
// such as a boost resumed on opening, is simply not found.
void GameForm::CancelTask(engine::SceneObject* go)
{
    for (GameFormItemHideTask* task : GameEntry::Task->GetAllAvailableTasks<GameFormItemHideTask>())
    {
        if (task->Handle == go)
        {
            task->OnCancel();
            return;
        }
    }
}

void GameForm::OnOfferButtonClicked(UIFormId form, engine::SceneObject* handle, std::any userData)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    const std::optional<int> serialId = UIExtension::OpenUIForm(*GameEntry::UI, form, std::move(userData));
    // When no form was opened there is no serial id, and the offer stays until its stay time is
    // over.
    if (serialId)
    {
        TrackSlide(StartSequence(LeaveWhenClosedCo(*serialId, handle)));
    }
}

engine::Sequence GameForm::LeaveWhenClosedCo(int serialId, engine::SceneObject* handle)
{
    // Both questions are needed: a form that is still loading may not be among the open ones yet,
    // and asking for open forms alone could end the wait before the player has seen it.
    co_await engine::WaitUntil(
        [serialId]
        { return !GameEntry::UI->IsLoadingUIForm(serialId) && !GameEntry::UI->HasUIForm(serialId); });
    // The timer goes first, so it can't ask for the same button again later. HideItem then leaves
    // the button in place if a boost began counting on it while the form was open.
    CancelTask(handle);
    HideItem(handle);
}

// Works in two passes. OnShow resumes a boost from its saved seconds, so Counting() gives the
// right answer only after the first pass. Resumed boosts are then placed without animation, as
// they were already running before the screen opened.
void GameForm::ShowAdButtons()
{
    for (CountDownItem* item : {m_IncomeCountDown, m_StudyCountDown, m_RegisteredCountDown})
    {
        if (item != nullptr)
        {
            item->OnShow();
        }
    }
    // The income item is left out because it has no place in the rotation; ShouldShowAdButtons
    // makes it visible.
    for (CountDownItem* item : {m_StudyCountDown, m_RegisteredCountDown})
    {
        if (item != nullptr && item->Counting())
        {
            SlideInAdButton(item->GetSceneObject(), false);
        }
    }
}

// Switches the drawing of offers and the income item together. Rotating buttons already on screen
// are not removed when this turns false; new ones just stop coming.
void GameForm::ShouldShowAdButtons(bool value)
{
    m_ShouldShowAdButtons = value;
    engine::SetActiveIfPresent(IncomeItem, value);
}

void GameForm::ActiveAdButtons(bool active)
{
    for (engine::SceneObject* object :
         {BtnMoreRecruit != nullptr ? BtnMoreRecruit->GetSceneObject() : nullptr, IncomeItem, StudyItem,
          RegisteredItem, BtnWindfall != nullptr ? BtnWindfall->GetSceneObject() : nullptr})
    {
        if (object == nullptr)
        {
            continue;
        }
        if (auto* button = object->GetComponent<engine::Button>())
        {
            // Uses the interactable state, not the enabled state that the slides switch off and
            // on, so a slide that ends doesn't undo a lock set here.
            button->SetInteractable(active);
        }
    }
}

void GameForm::StartDoubleIncome()
{
    if (m_IncomeCountDown != nullptr)
    {
        m_IncomeCountDown->StartCountDown();
    }
}

// Starts a boost whose button may or may not be on screen. The offer's stay timer is cancelled
// first, since from now on the countdown decides how long the button stays. Counting begins at
// once, even if the button still has to wait for its turn to slide in.
void GameForm::StartRotatingBoost(CountDownItem* item)
{
    if (item == nullptr)
    {
        return;
    }
    CancelTask(item->GetSceneObject());
    if (!IsOnScreen(item->GetSceneObject()))
    {
        SlideInAdButton(item->GetSceneObject(), true);
    }
    item->StartCountDown();
}

// HideItem ignores a counting item, so the boost must have stopped counting before this call for
// the button to leave.
void GameForm::HideRotatingBoost(CountDownItem* item)
{
    if (item != nullptr)
    {
        CancelTask(item->GetSceneObject());
        HideItem(item->GetSceneObject());
    }
}

void GameForm::StartDoubleStudy()
{
    StartRotatingBoost(m_StudyCountDown);
}

void GameForm::HideDoubleStudyItem()
{
    HideRotatingBoost(m_StudyCountDown);
}

void GameForm::StartFastRegister()
{
    StartRotatingBoost(m_RegisteredCountDown);
}

void GameForm::HideFastRegisteredItem()
{
    HideRotatingBoost(m_RegisteredCountDown);
}

// Leaves the countdown itself alone and just asks for the button to go. The item has to have
// stopped counting already, otherwise HideItem refuses.
void GameForm::StopCountDownItem(CountDownItem* item)
{
    if (item != nullptr)
    {
        HideItem(item->GetSceneObject());
    }
}

void GameForm::ShowFirstDoubleIncomeGuide()
{
    // The hand appears once the guide is past the quest step and the free double income is still
    // unused. A hand already present is kept, so calling this again doesn't add a second one.
    if (m_GuideHand != nullptr || IncomeItem == nullptr ||
        SettingExtension::GetStepId() <= Constant::Configs::GuideStep::Task ||
        !SettingExtension::IsDoubleIncomeFree())
    {
        return;
    }
    // An earlier call may still be waiting for the hand to load, with m_GuideHand still null.
    // Stopping it avoids two sequences placing a hand each.
    StopSequence(m_GuideHandSequence);
    m_GuideHandSequence = StartSequence(GuideHandCo());
}

engine::Sequence GameForm::GuideHandCo()
{
    co_await UIExtension::LoadGuideHand();
    if (m_GuideHand != nullptr)
    {
        co_return;
    }
    m_GuideHand = UIExtension::PlaceGuideHand(nullptr, *IncomeItem->GetTransform());
    if (m_GuideHand == nullptr)
    {
        co_return;
    }
    // The hand stays until the free double income has been used, then removes itself. If the form
    // closes first, DestroyGuideHand does this instead.
    co_await engine::WaitUntil([] { return !SettingExtension::IsDoubleIncomeFree(); });
    if (m_GuideHand != nullptr && !m_GuideHand->IsDestroyed())
    {
        engine::World::Destroy(m_GuideHand);
    }
    m_GuideHand = nullptr;
}

void GameForm::DestroyGuideHand()
{
    // The sequence is stopped before the hand is destroyed; one still loading could otherwise
    // place a new hand afterwards.
    StopSequence(m_GuideHandSequence);
    if (m_GuideHand != nullptr && !m_GuideHand->IsDestroyed())
    {
        engine::World::Destroy(m_GuideHand);
    }
    m_GuideHand = nullptr;
}

// ---- Pointing-hand anchors ----

engine::Vector3 GameForm::AnchorOf(const engine::Button* button) const
{
    if (button == nullptr)
    {
        return {};
    }
    // UI space is the reference screen, so the root canvas's scale factor is 1.
    constexpr float scaleFactor = 1.0f;
    return button->GetSceneObject()->GetTransform()->position() +
           engine::Vector3(50.0f, -50.0f, 0.0f) * scaleFactor;
}

engine::Vector3 GameForm::GetBtnBattlePosition() const
{
    return AnchorOf(BattleButton);
}

engine::Vector3 GameForm::GetBtnBarPosition() const
{
    return AnchorOf(BarButton);
}

engine::Vector3 GameForm::GetBtnAdventurePosition() const
{
    return AnchorOf(BtnAdventure);
}

engine::Vector3 GameForm::GetBtnRobberPosition() const
{
    return AnchorOf(BtnRobber);
}

engine::Vector3 GameForm::GetBtnKickPosition() const
{
    return AnchorOf(BtnKick);
}

// ---- Tips ----

std::optional<double> GameForm::MapTipUnlockCost() const
{
    if (!m_IsMapActive)
    {
        return std::nullopt;
    }
    const auto* maps = ArenaTables::Get<DRMap>();
    const auto* chapters = ArenaTables::Get<DRChapter>();
    if (maps == nullptr || chapters == nullptr)
    {
        return std::nullopt;
    }
    std::optional<double> cheapest;
    for (const DRMap* map : maps->GetAllDataRows())
    {
        // Maps with an id of 5 or more are left out of the tip, as are those already unlocked.
        if (map->Id() >= 5 || SettingExtension::IsMapUnlocked(map->Id()))
        {
            continue;
        }
        const DRChapter* chapter = chapters->GetDataRow(map->ChapterId());
        if (chapter == nullptr)
        {
            continue;
        }
        const std::unique_ptr<AdventureInfo> info =
            SettingExtension::GetAdventureInfo(chapter->AdventureMapId());
        if (info == nullptr)
        {
            continue;
        }
        const ChapterInfo* node = info->GetChapterInfo(*chapter);
        const double cost = map->UnlockCost();
        if (node != nullptr && node->Passed && (!cheapest || cost < *cheapest))
        {
            cheapest = cost;
        }
    }
    return cheapest;
}

// Tells whether a part has to be read again and, if so, starts recording the settings it reads.
// After true the caller must do its reading straight away, since the change count is already
// marked as seen and the next frame would skip it.
bool GameForm::BeginReading(WatchedPart& part, bool anyway,
                            std::optional<framework::SettingComponent::Watch::Recording>& recording)
{
    // The first use and a replaced settings component both need a new watch. A watch tied to the
    // earlier component wouldn't notice changes in the present one, so the reading is then due in
    // any case.
    if (!part.Watch || part.Watch->Settings() != GameEntry::Setting)
    {
        part.Watch.emplace(*GameEntry::Setting);
    }
    else if (!anyway && part.Watch->ChangeCount() == part.Seen)
    {
        return false;
    }
    // Writes made while it reads count for the next frame.
    part.Seen = part.Watch->ChangeCount();
    // The previous part's recording ends before this one begins, so each part depends on its own
    // settings and not on those of its neighbours.
    recording.reset();
    recording.emplace(*part.Watch);
    return true;
}

// True as soon as one tutor can be upgraded or hired. A tutor counts only if the scene its role
// belongs to is unlocked.
bool GameForm::ShouldShowBarTip() const
{
    if (!m_IsBarActive)
    {
        return false;
    }
    const auto* roles = ArenaTables::Get<DRRole>();
    const auto* tutors = ArenaTables::Get<DRTutor>();
    if (roles == nullptr || tutors == nullptr)
    {
        return false;
    }
    const int curBattle = SettingExtension::GetCurBattle();
    const double jade = SettingExtension::GetJadeCoin();
    for (const DRRole* role : roles->GetAllDataRows())
    {
        // The role's building value doubles as the tutor id; roles with 0 or less have no tutor
        // and are passed over.
        const int tutorId = static_cast<int>(role->Building());
        if (tutorId <= 0 || !SettingExtension::IsMapUnlocked(role->Scene()))
        {
            continue;
        }
        const int level = SettingExtension::GetTutorLevel(tutorId);
        const DRTutor* row = TutorRules::GetTutorRow(tutorId, level);
        if (row == nullptr)
        {
            continue;
        }
        // A hired tutor needs a next level, enough experience and the battle its row names. With
        // 120 experience against 100 and battle 7 against 5 the tip shows; at battle 4 it doesn't.
        // A tutor at level 0 isn't hired yet, and there the jade price alone decides.
        if (level > 0)
        {
            // "CurBattleId" is -1 once every battle is won, which is past any battle a level asks for.
            const bool battleReached = curBattle < 0 || curBattle >= row->BattleId();
            if (row->HasNextLevel(*tutors) && battleReached &&
                SettingExtension::GetTutorExp(row->TutorID()) >= row->Exp())
            {
                return true;
            }
        }
        else if (jade >= row->Cost())
        {
            return true;
        }
    }
    return false;
}

// True when a story in an unlocked scene has reached its target and its reward hasn't been
// collected. A target of 3 with 3 completed counts; once the reward is taken the story is skipped.
bool GameForm::ShouldShowStoryTip() const
{
    if (!m_IsStoryActive)
    {
        return false;
    }
    const auto* stories = ArenaTables::Get<DRStory>();
    if (stories == nullptr)
    {
        return false;
    }
    const int maxScene = Utilities::GetCurUnlockedMaxSceneId();
    for (const DRStory* story : stories->GetAllDataRows())
    {
        if (story->Scene() > maxScene || SettingExtension::IsStoryRewardGet(story->Id()))
        {
            continue;
        }
        if (Utilities::GetStoryCompletedCount(*story) >= story->Target())
        {
            return true;
        }
    }
    return false;
}

// Shows the tip when the current adventure map is passed and the club map belonging to a later one
// is unlocked. It isn't part of the per-frame tips, so it has to be called when either condition
// may have changed, as on opening and on the unlock event.
void GameForm::UpdateAdventureMapTip()
{
    bool show = false;
    const AdventureInfo* info = GameController::Instance().GetAdventureInfo();
    const auto* maps = ArenaTables::Get<DRAdventureMap>();
    if (info != nullptr && maps != nullptr)
    {
        const int current = info->AdventureMapId;
        // Looks for a higher id instead of the current one plus 1, so gaps in the numbering do no
        // harm. After the last map there is no such row and the tip stays off.
        const DRAdventureMap* next =
            maps->GetDataRow([current](const DRAdventureMap& row) { return row.Id() > current; });
        show = next != nullptr && info->IsPassed() && SettingExtension::IsMapUnlocked(next->MapId());
    }
    engine::SetActiveIfPresent(AdventureTip, show);
}

void GameForm::UpdateBtnTaskStatus(bool showTip)
{
    // Unlike the gates, this comparison includes the step itself: the quest button is there from
    // TransformTrainee on, not from the step after it.
    if (SettingExtension::GetStepId() < Constant::Configs::GuideStep::TransformTrainee)
    {
        engine::SetActiveIfPresent(TaskFinishedTip, false);
        engine::SetActiveIfPresent(BtnTask, false);
        return;
    }
    const int taskId = SettingExtension::GetCurrentTaskId(CurrentClubId());
    // Both values mean that there is no quest to show, so the button goes away altogether.
    if (taskId == 0 || taskId == -1)
    {
        engine::SetActiveIfPresent(BtnTask, false);
        return;
    }
    engine::SetActiveIfPresent(BtnTask, true);
    const auto* tasks = ArenaTables::Get<DRTask>();
    const DRTask* task = tasks != nullptr ? tasks->GetDataRow(taskId) : nullptr;
    if (task == nullptr)
    {
        // The button itself stays visible without a row; only its two marks are hidden, since
        // progress can't be judged.
        framework::Log::Warning("The current quest {0} has no row in the Task table.", taskId);
        engine::SetActiveIfPresent(TaskTip, false);
        engine::SetActiveIfPresent(TaskFinishedTip, false);
        return;
    }
    const bool reached = task->IsReached();
    engine::SetActiveIfPresent(TaskTip, !reached);
    engine::SetActiveIfPresent(TaskFinishedTip, reached);
    // The saved flag limits the message to one per quest. It is set only when the message is
    // shown, so a quest found complete during opening still gets its message from a later call
    // with showTip true.
    if (showTip && reached && !SettingExtension::IsTaskTargetReached(taskId))
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TargetTipForm, std::string("Target_Complete"));
        SettingExtension::SetIsTaskTargetReached(taskId, true);
    }
}

// ---- Small-game panels ----

void GameForm::UpdateBtnRobberStatus(const RobberInfo* robberInfo)
{
    if (robberInfo != nullptr && !robberInfo->Robbers.empty())
    {
        SetText(TxtRobberCount, std::to_string(robberInfo->Robbers.size()));
        // Without a penalty value the label reads "0%"; a value of 0.3 reads "30%".
        SetText(TxtRobberDebuff,
                Percent(GameController::Instance().DebuffReduceRecruitSpeed().value_or(0.0f)));
        if (m_IsRobberShown)
        {
            return;
        }
        m_IsRobberShown = true;
        engine::SetActiveIfPresent(BtnKick, false);
        engine::SetActiveIfPresent(BtnRobber, true);
        engine::SetActiveIfPresent(TxtRobberNameDT, true);
        if (m_AnimationRobberIn != nullptr)
        {
            m_AnimationRobberIn->DORestart();
        }
        SoundExtension::PlaySound(Constant::Sound::RobberButtonAppear);
        return;
    }
    m_IsRobberShown = false;
    engine::SetActiveIfPresent(BtnRobber, false);
    engine::SetActiveIfPresent(TxtRobberNameDT, false);
    if (m_AnimationRobberIn != nullptr)
    {
        m_AnimationRobberIn->DORewind();
    }
}

void GameForm::ShowKickPanel()
{
    engine::SetActiveIfPresent(BtnRobber, false);
    engine::SetActiveIfPresent(BtnKick, true);
    const DRMap* map = GameController::Instance().Map();
    // The controller may have no map yet, so the row is then looked up by club id. If that fails
    // as well, the penalty shows as "0%" and the panel still opens.
    if (map == nullptr)
    {
        const auto* maps = ArenaTables::Get<DRMap>();
        map = maps != nullptr ? maps->GetDataRow(CurrentClubId()) : nullptr;
    }
    SetText(TxtKickDebuff, Percent(map != nullptr ? map->ChallengeDebuff() : 0.0f));
    engine::SetActiveIfPresent(TxtKickNameDT, true);
    if (m_AnimationKickIn != nullptr)
    {
        m_AnimationKickIn->DORestart();
    }
    SoundExtension::PlaySound(Constant::Sound::KickButtonAppear);
}

void GameForm::HideKickPanel()
{
    engine::SetActiveIfPresent(TxtKickNameDT, false);
    if (m_AnimationKickIn != nullptr)
    {
        // Returns the entry animation to its start, so that the next challenge can play it from
        // the beginning.
        m_AnimationKickIn->DORewind();
    }
    engine::SetActiveIfPresent(BtnKick, false);
}

// ---- Status items ----

int GameForm::ExerciseSeconds() const
{
    return m_ExerciseCdTime + m_ExerciseCdTimeAddition;
}

// Turns a desk's minutes into seconds and adds the sculpture's effect on that duration; 5 minutes
// gives 300 plus the addition worked out for 300. A desk without an entry gives 0, so callers must
// rule that case out first, or any started desk would count as finished at once.
int GameForm::WriteSeconds(int desk) const
{
    if (desk < 0 || desk >= static_cast<int>(m_WriteDurations.size()))
    {
        return 0;
    }
    const int seconds = m_WriteDurations[static_cast<std::size_t>(desk)] * 60;
    return seconds + TutorRules::CalcTimeAddition(seconds, m_WriteDurationAddition);
}

// One finished place is enough for the button, so the loop ends at the first. The start times come
// from the cache OnUpdate keeps; just the clock is asked each time.
void GameForm::CheckExerciseStatus()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    const bool hasArea =
        scene != nullptr && scene->Configs() != nullptr && scene->Configs()->ExcerciseArea != nullptr;
    bool finished = false;
    if (hasArea)
    {
        const engine::DateTime now = engine::Clock::Now();
        for (int place = 0; place < ExercisePlaceCount && !finished; ++place)
        {
            const engine::DateTime start = m_ExerciseStarts[static_cast<std::size_t>(place)];
            // MinValue marks a place where nothing was started. Without this test the time since
            // then would exceed any duration and the place would count as finished.
            finished =
                start != engine::DateTime::MinValue() && (now - start).TotalSeconds() >= ExerciseSeconds();
        }
    }
    CheckStatus(ExerciseButton, hasArea, finished, Constant::Sound::ExerciseFinished);
}

void GameForm::CheckWriteStatus()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    const bool hasArea =
        scene != nullptr && scene->Configs() != nullptr && scene->Configs()->WriteArea != nullptr;
    bool finished = false;
    if (hasArea)
    {
        const engine::DateTime now = engine::Clock::Now();
        for (int desk = 0; desk < WriteDeskCount && !finished; ++desk)
        {
            const engine::DateTime start = m_WriteStarts[static_cast<std::size_t>(desk)];
            // A desk without a duration in "Write_CD" has nothing to finish.
            finished = start != engine::DateTime::MinValue() &&
                       desk < static_cast<int>(m_WriteDurations.size()) &&
                       (now - start).TotalSeconds() >= WriteSeconds(desk);
        }
    }
    CheckStatus(BtnBookStatus, hasArea, finished, Constant::Sound::WriteTip);
}

// Compares what should be on screen with what is and starts the slide that brings them together.
// If the scene has no such area, the item leaves whatever the timers say.
void GameForm::CheckStatus(engine::Button* button, bool hasArea, bool finished, int sound)
{
    if (button == nullptr)
    {
        return;
    }
    const bool in = std::find(m_StatusItems.begin(), m_StatusItems.end(), button) != m_StatusItems.end();
    if (!hasArea)
    {
        if (in)
        {
            HideStatusItem(button);
        }
        return;
    }
    if (!in && finished)
    {
        ShowStatusItem(button);
        SoundExtension::PlaySound(sound);
    }
    else if (in && !finished)
    {
        HideStatusItem(button);
    }
}

// A request made while another status item is moving is dropped, not queued. CheckStatus runs in
// each frame and repeats it for as long as the item is due.
void GameForm::ShowStatusItem(engine::Button* button)
{
    if (button == nullptr || m_ShowingStatusItem || m_HidingStatusItem ||
        std::find(m_StatusItems.begin(), m_StatusItems.end(), button) != m_StatusItems.end())
    {
        return;
    }
    StartSequence(ShowStatusItemCo(button));
}

void GameForm::HideStatusItem(engine::Button* button)
{
    if (button == nullptr || m_ShowingStatusItem || m_HidingStatusItem ||
        std::find(m_StatusItems.begin(), m_StatusItems.end(), button) == m_StatusItems.end())
    {
        return;
    }
    StartSequence(HideStatusItemCo(button));
}

engine::Sequence GameForm::ShowStatusItemCo(engine::Button* button)
{
    // Added before the slide, unlike the offer buttons, so that CheckStatus sees the item as
    // present from the next frame on and doesn't ask for it again.
    m_StatusItems.push_back(button);
    m_ShowingStatusItem = true;
    engine::Transform* transform = button->GetSceneObject()->GetTransform();
    engine::Vector3 position = transform->localPosition();
    // Status items stack upwards: the first stands at y = 0, the second one spacing above it.
    position.y = static_cast<float>(m_StatusItems.size() - 1) * StatusItemSpacing;
    transform->SetLocalPosition(position);
    engine::Tween tween =
        engine::DOLocalMoveX(transform, StatusItemInX, StatusItemSlideSeconds).SetEase(engine::Ease::OutBack);
    co_await tween.WaitForCompletion();
    m_ShowingStatusItem = false;
}

engine::Sequence GameForm::HideStatusItemCo(engine::Button* button)
{
    m_HidingStatusItem = true;
    button->SetEnabled(false);
    const auto it = std::find(m_StatusItems.begin(), m_StatusItems.end(), button);
    // An item that isn't in the list has nothing to slide. The button and the flag are restored
    // before leaving, or the flag would block every later slide.
    if (it == m_StatusItems.end())
    {
        button->SetEnabled(true);
        m_HidingStatusItem = false;
        co_return;
    }
    const std::size_t index = static_cast<std::size_t>(it - m_StatusItems.begin());
    m_StatusItems.erase(it);
    engine::Tween out =
        engine::DOLocalMoveX(button->GetSceneObject()->GetTransform(), StatusItemOutX, StatusItemSlideSeconds)
            .SetEase(engine::Ease::InBack);
    co_await out.WaitForCompletion();
    // Items above the gap move to the height their new index gives. With two items and the first
    // removed, the second now has index 0 and goes down to 0. Each target comes from the index and
    // not from the current height, so no error can build up.
    for (std::size_t k = index; k < m_StatusItems.size(); ++k)
    {
        engine::Tween down =
            engine::DOLocalMoveY(m_StatusItems[k]->GetSceneObject()->GetTransform(),
                                 static_cast<float>(k) * StatusItemSpacing, StatusItemSlideSeconds);
        co_await down.WaitForCompletion();
    }
    button->SetEnabled(true);
    m_HidingStatusItem = false;
}

} // namespace Pavondel2
