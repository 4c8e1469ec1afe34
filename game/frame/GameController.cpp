/*
 * Keeps one game mode alive at a time and connects it to the rest of the main procedure. OnEnter
 * prepares the records, subscribes to form events, opens the source bar and starts the business
 * mode; OnUpdate then drives the mode, the loading form and the online clock until OnLeave undoes
 * it all. Mode changes go through SwitchMode, which destroys the old mode before it builds the new
 * one. The forwarding methods ask CurrentAs for the mode type they need and return a neutral value
 * or do nothing when another mode, or none, is running.
 */
#include "game/frame/GameController.h"

#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/adventure/AdventureMode.h"
#include "game/battle/BattleMode.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/SourceBarForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/BaseGameMode.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/ui/LoadingForm.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/Guide.h"

namespace Pavondel2
{

namespace
{
// Music id for StartBattleMode; the other two modes take theirs from Constant::Music.
constexpr int BattleMusic = 3;
// OnlineCounter adds up seconds, and passing this value counts as one online minute.
constexpr float SecondsPerOnlineMinute = 60.0f;
} // namespace

GameController& GameController::Instance()
{
    if (!s_Instance)
    {
        // The constructor is private, so std::make_unique could not reach it; the object is
        // created on the first call.
        s_Instance.reset(new GameController());
    }
    return *s_Instance;
}

void GameController::DestroyInstance()
{
    // References handed out by Instance() dangle after this, as do raw record and mode pointers
    // taken from the getters.
    s_Instance.reset();
}

GameController::~GameController()
{
    // The controller outlives the services at shutdown (Launcher::Shutdown): by then the event service is
    // gone and there is nothing left to leave.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        // The subscribed handler captures this, so it must be removed while the event service
        // still exists.
        GameEntry::Event->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this);
    }
}

void GameController::SetClubInfo(std::unique_ptr<ClubInfo> clubInfo)
{
    // Takes ownership and destroys the previous record, so pointers from an earlier GetClubInfo()
    // become invalid. Passing null leaves no current club, and CurrentClubId() then returns 0.
    m_ClubInfo = std::move(clubInfo);
}

void GameController::SetAdventureInfo(std::unique_ptr<AdventureInfo> adventureInfo)
{
    m_AdventureInfo = std::move(adventureInfo);
}

// ---- Life cycle ----

void GameController::OnEnter(ProcedureMain* procedureMain)
{
    // Has to come first, because the steps below read m_ClubInfo.
    OnInit();
    OnlineCounter = 0.0f;
    // The flag keeps a second OnEnter without an OnLeave between them from registering the handler
    // twice.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnOpenUIFormSuccess(e); });
        m_Subscribed = true;
    }
    m_ProcedureMain = procedureMain;
    // Opened after the subscription so that its success event is not missed. Passing this as user
    // data lets OnOpenUIFormSuccess recognise the form as one opened here.
    m_SourceBarFormId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::SourceBarForm, this);
    StartBusinessMode();
    if (m_ClubInfo && !SettingExtension::IsStoryFinished(m_ClubInfo->Id))
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::MainStoryForm, m_ClubInfo->Id);
    }
    Guide* guide = Guide::Instance();
    // The guide is entered unless it is already running, and either condition is enough: a player
    // whose step has reached End still gets it while HasGuidedStory() is false.
    if (guide != nullptr && !guide->m_Guiding &&
        (SettingExtension::GetStepId() < Constant::Configs::GuideStep::End ||
         !SettingExtension::HasGuidedStory()))
    {
        guide->OnEnter();
    }
}

void GameController::OnOpenUIFormSuccess(const framework::GameEventArgs& e)
{
    const auto& opened = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
    // The pointer form of any_cast gives null instead of throwing when the user data holds another
    // type. The stored type must be exactly GameController*, so forms opened with other data are
    // skipped here.
    GameController* const* owner = std::any_cast<GameController*>(&opened.UserData);
    if (owner == nullptr || *owner != this || opened.Form == nullptr)
    {
        return;
    }
    if (auto* bar = dynamic_cast<SourceBarForm*>(opened.Form->Logic()))
    {
        // m_SourceBarForm is assigned after this call, so GetSourceBarForm() still returns the
        // earlier value while it runs.
        FireProgressEvent();
        m_SourceBarForm = bar;
    }
}

void GameController::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    if (m_GameMode && m_GameMode->IsReady())
    {
        // IsAllTraineesLoaded() is false outside the business mode, so an adventure or battle
        // never closes the loading form by this route.
        if (IsAllTraineesLoaded() && HasLoadingForm())
        {
            auto* form = GameEntry::UI->GetUIForm(*m_LoadingFormId);
            // The id is dropped at once, so the next frame does not ask the same form to close
            // again.
            m_LoadingFormId.reset();
            if (auto* loading = form != nullptr ? dynamic_cast<LoadingForm*>(form->Logic()) : nullptr)
            {
                loading->DelayClose(
                    [this]
                    {
                        // The flag is read when the callback runs, not when the close is
                        // requested, so an OnLeave in between suppresses the message.
                        if (m_ShowSkipMessage)
                        {
                            UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Pass");
                        }
                        m_ShowSkipMessage = false;
                    });
            }
        }
        m_GameMode->OnUpdate(elapseSeconds, realElapseSeconds);
    }

    if (m_LoadingBusinessMode && HasLoadingForm())
    {
        // Cleared before the start so that one request starts the mode once; while
        // HasLoadingForm() is false the request stays pending from frame to frame.
        m_LoadingBusinessMode = false;
        StartBusinessMode();
    }

    OnlineCounter += elapseSeconds;
    // The test is strict and the reset drops the remainder: 59.99 plus a frame of 0.03 gives
    // 60.02, which counts one minute and restarts from 0, not 0.02.
    if (OnlineCounter > SecondsPerOnlineMinute)
    {
        OnlineCounter = 0.0f;
        SettingExtension::SetOnlineMinutes(SettingExtension::GetOnlineMinutes() + 1);
    }
}

void GameController::OnLeave(bool isShutDown)
{
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId(), this);
    }
    // Lets the next OnEnter subscribe again and keeps the destructor from unsubscribing a second
    // time.
    m_Subscribed = false;
    m_SwitchingMode = false;
    m_LoadingBusinessMode = false;
    m_ShowSkipMessage = false;
    m_AdoptLoadingForm = false;
    // Cleared before the mode leaves, so a FireProgressEvent() made during its OnLeave does
    // nothing.
    m_ProcedureMain = nullptr;
    // The mode goes before the records are released below, because StartBusinessMode gave it a raw
    // pointer to the club record.
    if (m_GameMode)
    {
        m_GameMode->OnLeave(isShutDown);
        m_GameMode.reset();
    }
    // The form may already have been closed elsewhere, so its id is checked before use.
    if (m_SourceBarFormId && GameEntry::UI->HasUIForm(*m_SourceBarFormId))
    {
        GameEntry::UI->CloseUIForm(*m_SourceBarFormId);
    }
    m_SourceBarForm = nullptr;
    m_SourceBarFormId.reset();
    m_ClubInfo.reset();
    m_AdventureInfo.reset();
    m_LoadingFormId.reset();
    CurBattleChap = nullptr;
    if (Guide::HasInstance())
    {
        Guide::Instance()->OnLeave();
    }
}

bool GameController::IsReady() const
{
    return m_GameMode && m_GameMode->IsReady();
}

void GameController::FireProgressEvent()
{
    // There is a procedure to notify only between OnEnter and OnLeave; outside that span the call
    // is ignored.
    if (m_ProcedureMain != nullptr)
    {
        m_ProcedureMain->FireProgressEvent();
    }
}

// ---- Modes ----

template <class Mode, class Data> void GameController::SwitchMode(int musicId, const Data& userData)
{
    // A switch asked for from inside a mode's OnLeave or OnEnter is dropped.
    if (m_SwitchingMode)
    {
        return;
    }
    m_SwitchingMode = true;
    SoundExtension::StopMusic();
    SoundExtension::PlayMusic(musicId);
    if (m_GameMode)
    {
        // The false tells the mode this is a switch and not a shutdown. It is still the current
        // mode during its own OnLeave, so forwarded calls made there reach it.
        m_GameMode->OnLeave(false);
        m_GameMode.reset();
    }
    m_GameMode = std::make_unique<Mode>();
    // The new mode is already stored in m_GameMode, so forwarded calls made during its OnEnter
    // find it. The std::any holds a copy typed as Data, and the receiver must cast to exactly that
    // type, for example ClubInfo* for the business mode.
    m_GameMode->OnEnter(std::any(userData));
    m_SwitchingMode = false;
}

void GameController::StartBusinessMode()
{
    // Passes a non-owning pointer, null when there is no club record; this controller keeps the
    // ownership.
    SwitchMode<BusinessMode>(Constant::Music::MainMusic, m_ClubInfo.get());
}

void GameController::StartAdventureMode(const AdventureModeData& data)
{
    // Without an adventurer there is no run to play (nobody to measure the march from).
    if (data.AdventurerCount <= 0)
    {
        framework::Log::Warning("An adventure run needs at least one adventurer; it was not started.");
        return;
    }
    SwitchMode<AdventureMode>(Constant::Music::Adventure, data);
}

void GameController::StartBattleMode(const BattleModeData& data)
{
    SwitchMode<BattleMode>(BattleMusic, data);
}

void GameController::LoadingBusinessMode(bool showSkipMessage)
{
    // Only records the request and brings up the loading form; the switch itself happens in
    // OnUpdate.
    m_LoadingBusinessMode = true;
    m_ShowSkipMessage = showSkipMessage;
    ShowLoadingForm();
}

void GameController::ShowLoadingForm()
{
    // One loading form at a time: while ours is still up or loading, keep it.
    if (m_LoadingFormId &&
        (GameEntry::UI->HasUIForm(*m_LoadingFormId) || GameEntry::UI->IsLoadingUIForm(*m_LoadingFormId)))
    {
        return;
    }
    m_LoadingFormId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::LoadingForm);
    if (m_LoadingFormId)
    {
        // This form is ours and its id is known, so there is no foreign form left to adopt.
        m_AdoptLoadingForm = false;
        return;
    }
    // The open is refused when a loading form is already up or loading (opened elsewhere): follow that
    // one, so a pending reload still starts once it is open.
    if (UGuiForm* open = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::LoadingForm))
    {
        m_LoadingFormId = open->GetUIForm()->SerialId();
    }
    else
    {
        // A form that is still loading has no id to take here, so the flag leaves that to
        // HasLoadingForm(). With nothing loading either, it stays false.
        m_AdoptLoadingForm = UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::LoadingForm);
    }
}

bool GameController::HasLoadingForm()
{
    // This query can change state: it completes a pending adoption by storing the foreign form's
    // id once that form is open.
    if (!m_LoadingFormId && m_AdoptLoadingForm)
    {
        if (UGuiForm* open = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::LoadingForm))
        {
            m_LoadingFormId = open->GetUIForm()->SerialId();
            m_AdoptLoadingForm = false;
        }
        else if (!UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::LoadingForm))
        {
            // The awaited form is neither open nor loading any more, so the wait ends.
            m_AdoptLoadingForm = false;
        }
    }
    // False while the form is still loading, even though its id is already known.
    return m_LoadingFormId && GameEntry::UI->HasUIForm(*m_LoadingFormId);
}

bool GameController::IsLoadingFormLoading() const
{
    // Covers only a form whose id is known; while an adoption is pending this returns false.
    return m_LoadingFormId && GameEntry::UI->IsLoadingUIForm(*m_LoadingFormId);
}

void GameController::CloseLoadingForm()
{
    // Also completes a pending adoption, so a form opened elsewhere can be closed here. A form
    // still loading is left alone and keeps its id.
    if (!HasLoadingForm())
    {
        return;
    }
    auto* form = GameEntry::UI->GetUIForm(*m_LoadingFormId);
    if (auto* loading = form != nullptr ? dynamic_cast<LoadingForm*>(form->Logic()) : nullptr)
    {
        loading->DelayClose();
    }
    // Forgotten straight away although the close is delayed, so the controller no longer counts
    // this form as its own.
    m_LoadingFormId.reset();
}

// ---- Forwarding ----

template <class Mode> Mode* GameController::CurrentAs() const
{
    // Gives null both when no mode is running and when the current one is of another type, which
    // is why each caller checks the result.
    return dynamic_cast<Mode*>(m_GameMode.get());
}

std::optional<float> GameController::DebuffReduceBusinessIncome() const
{
    auto* mode = CurrentAs<BusinessMode>();
    // An empty result can mean that the business mode is not running, not just that it reported no
    // debuff.
    return mode != nullptr ? mode->DebuffReduceBusinessIncome() : std::nullopt;
}

std::optional<float> GameController::DebuffReduceRecruitSpeed() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->DebuffReduceRecruitSpeed() : std::nullopt;
}

std::optional<float> GameController::DebuffReduceReceptionRate() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->DebuffReduceReceptionRate() : std::nullopt;
}

const DRMap* GameController::Map() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->Map() : nullptr;
}

GameScene* GameController::GetGameScene() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->GetGameScene() : nullptr;
}

GameForm* GameController::GetGameForm() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->GetGameForm() : nullptr;
}

RobberInfo* GameController::GetRobberInfo() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->GetRobberInfo() : nullptr;
}

const DRRobberLayout* GameController::RobberLayout() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr ? mode->RobberLayout() : nullptr;
}

bool GameController::IsAllTraineesLoaded() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr && mode->IsAllTraineesLoaded();
}

int GameController::GetReceptionIncome() const
{
    auto* mode = CurrentAs<BusinessMode>();
    // Zero also stands for being outside the business mode.
    return mode != nullptr ? mode->GetReceptionIncome() : 0;
}

void GameController::ClaimTreasureReward(double reward)
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->ClaimTreasureReward(reward);
    }
}

void GameController::StartDoubleIncome()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->StartDoubleIncome();
    }
}

void GameController::StartDoubleStudy()
{
    auto* mode = CurrentAs<BusinessMode>();
    // Returning here keeps the count below from rising when no double study was started.
    if (mode == nullptr)
    {
        return;
    }
    mode->StartDoubleStudy();
    // Quick studies in the third club are a story target.
    if (m_ClubInfo && m_ClubInfo->Id == 3)
    {
        SettingExtension::SetQuickStudyTimes(SettingExtension::GetQuickStudyTimes() + 1);
    }
}

void GameController::HideDoubleStudyItem()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->HideDoubleStudyItem();
    }
}

void GameController::StartFastRegister()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->StartFastRegister();
    }
}

void GameController::HideFastRegisteredItem()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->HideFastRegisteredItem();
    }
}

void GameController::StopCountDownItem(CountDownItem* item)
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->StopCountDownItem(item);
    }
}

bool GameController::RemoveTrainee(Trainee* trainee)
{
    auto* mode = CurrentAs<BusinessMode>();
    // False also when the business mode is not running, so it does not prove that the trainee was
    // unknown.
    return mode != nullptr && mode->RemoveTrainee(trainee);
}

void GameController::MoveToConvert(int count)
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->MoveToConvert(count);
    }
}

void GameController::AddGraphUpdateObject(engine::SceneObject* object)
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->AddGraphUpdateObject(object);
    }
}

bool GameController::IsCapacityInsufficient() const
{
    auto* mode = CurrentAs<BusinessMode>();
    return mode != nullptr && mode->IsCapacityInsufficient();
}

void GameController::ShowRobberForGuide()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->ShowRobberForGuide();
    }
}

void GameController::ShowKickForGuide()
{
    if (auto* mode = CurrentAs<BusinessMode>())
    {
        mode->ShowKickForGuide();
    }
}

float GameController::GameSpeed() const
{
    auto* mode = CurrentAs<AdventureMode>();
    // Outside an adventure the factor is 1, which leaves anything multiplied by it unchanged.
    return mode != nullptr ? mode->GameSpeed() : 1.0f;
}

const DRChapter* GameController::Chapter() const
{
    auto* mode = CurrentAs<AdventureMode>();
    return mode != nullptr ? mode->Chapter() : nullptr;
}

const DRAdventureEntity* GameController::AdventureEntity() const
{
    auto* mode = CurrentAs<AdventureMode>();
    return mode != nullptr ? mode->AdventureEntity() : nullptr;
}

int GameController::AdventurerCount() const
{
    auto* mode = CurrentAs<AdventureMode>();
    return mode != nullptr ? mode->AdventurerCount() : 0;
}

int GameController::CalDeadCount(int adventurerCount) const
{
    auto* mode = CurrentAs<AdventureMode>();
    return mode != nullptr ? mode->CalDeadCount(adventurerCount) : 0;
}

void GameController::RemoveAdventurer(Adventurer* adventurer)
{
    if (auto* mode = CurrentAs<AdventureMode>())
    {
        mode->RemoveAdventurer(adventurer);
    }
}

void GameController::ShowNonAdventureArea()
{
    if (auto* mode = CurrentAs<AdventureMode>())
    {
        mode->ShowNonAdventureArea();
    }
}

void GameController::StartAdventure()
{
    if (auto* mode = CurrentAs<AdventureMode>())
    {
        mode->StartAdventure();
    }
}

BattleField* GameController::GetBattleField() const
{
    auto* mode = CurrentAs<BattleMode>();
    return mode != nullptr ? mode->Field() : nullptr;
}

BattleContainerForm* GameController::GetBattleContainerForm() const
{
    auto* mode = CurrentAs<BattleMode>();
    return mode != nullptr ? mode->GetBattleContainerForm() : nullptr;
}

void GameController::AddArena(const ArenaInfo* info)
{
    // Without a club record there is nowhere to store the arena, so the call is dropped and
    // nothing is saved.
    if (info == nullptr || !m_ClubInfo)
    {
        return;
    }
    auto& arenas = m_ClubInfo->Arenas;
    for (auto it = arenas.begin(); it != arenas.end(); ++it)
    {
        // Index identifies the plot. With plots 1, 2, 3 and a new arena for 2, the old entry is
        // erased and the list becomes 1, 3, 2, so a replacement moves to the end.
        if (it->Index == info->Index)
        {
            arenas.erase(it);
            // The erase invalidates the iterator, so the loop must stop here; at most one entry is
            // removed.
            break;
        }
    }
    // Stores a copy, so the caller keeps its own object. It must not be an element of this list,
    // since the erase above could already have destroyed it.
    arenas.push_back(*info);
    m_ClubInfo->Save();
    // The form is available only in the business mode; in other modes the arena is still saved and
    // just this refresh is skipped.
    if (GameForm* form = GetGameForm())
    {
        form->UpdateBtnTaskStatus(true);
    }
}

int GameController::CurrentClubId() const
{
    return m_ClubInfo != nullptr ? m_ClubInfo->Id : 0;
}

} // namespace Pavondel2
