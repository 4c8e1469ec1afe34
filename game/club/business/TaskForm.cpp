/*
 * Shows the current club's quest and its progress, claims its reward and leads the player to where
 * it can be worked on. OnOpen reads the saved quest id and UpdateTaskDetail turns it into m_Task,
 * texts and button states; a claim runs that step again for the next quest. Going to the target
 * opens another form and closes this one. m_Task is null when there is no quest to show, so
 * UpdateTaskDesc may run only after that check. m_PendingSerialId ties a later open failure to the
 * form last requested here.
 */
#include "game/club/business/TaskForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/TaskSourceData.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{
namespace
{

// While no club record is at hand the saved club id stands in, so the quest can still be looked
// up.
int CurrentClubId()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->Id : SettingExtension::GetCurrentClubId();
}

// A table that is not loaded and an id without a row both give null, so callers need one check for
// the two cases. The row belongs to the table and must not be deleted.
template <class T> const T* Row(int id)
{
    const auto* table = LoadedTable<T>();
    return table != nullptr ? table->GetDataRow(id) : nullptr;
}

// An unknown building gives an empty text, so the quest description still shows, only without the
// name.
std::string BuildName(int buildId)
{
    const DRBuild* build = Row<DRBuild>(buildId);
    return build != nullptr ? LocalizationExtension::Translate(build->Name()) : std::string();
}

// Gives a term, not finished text: the caller translates it before using it as a parameter. Values
// other than 1, 2 and 3, including 0, fall to "Task_White".
const char* PoolTerm(int subType)
{
    switch (subType)
    {
    case 1:
        return "Task_Strength";
    case 2:
        return "Task_Speed";
    case 3:
        return "Task_Skill";
    default:
        return "Task_White";
    }
}

// The declared return type matters because the result travels in a std::any, which is matched by
// exact type; the upgrade forms are given the same pointer type.
std::shared_ptr<TaskSourceData> QuestData(const DRTask* task)
{
    return std::make_shared<TaskSourceData>(task);
}

} // namespace

void TaskForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "Tip", Tip);
    refs.Bind(fields, "ImgProgress", ImgProgress);
    refs.Bind(fields, "TxtProgress", TxtProgress);
    refs.Bind(fields, "TxtReward", TxtReward);
    refs.Bind(fields, "BtnClaim", BtnClaim);
    refs.Bind(fields, "BtnGoTo", BtnGoTo);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    engine::ReadMember(fields, "CoinSprite", CoinSprite);
    engine::ReadMember(fields, "JadeCoinSprite", JadeCoinSprite);
}

void TaskForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnClaim != nullptr)
    {
        BtnClaim->onClick().AddListener([this] { OnBtnClaimClicked(); });
    }
    if (BtnGoTo != nullptr)
    {
        BtnGoTo->onClick().AddListener([this] { OnBtnGoToClicked(); });
    }
    if (TxtTitle != nullptr)
    {
        // The term is set once; only its number changes, in UpdateTaskDetail.
        LocalizationExtension::SetTerm(*TxtTitle, "Task_Title");
    }
    // A request that was accepted can still fail later, and this event is how that is learned. By
    // then this form may already have closed, since going to a target closes it at once, so the
    // subscription lasts until OnDestroy rather than OnClose.
    GameEntry::Event->Subscribe(
        framework::OpenUIFormFailureEventArgs::EventId(), this,
        [this](const void*, const framework::GameEventArgs& e)
        {
            const auto& failed = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
            // The event also reports forms opened elsewhere, so only the serial id kept from the
            // last request counts. The optional is tested before it is read.
            if (m_PendingSerialId && failed.SerialId == *m_PendingSerialId)
            {
                m_PendingSerialId.reset();
                framework::Log::Warning("The quest's form could not open: {0}", failed.ErrorMessage);
                UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
            }
        });
    m_Subscribed = true;
}

void TaskForm::OnDestroy()
{
    // The handler captures this and must not outlive the form. The flag skips a form whose OnInit
    // never subscribed, and the event component may already be gone when the game shuts down.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId(), this);
        m_Subscribed = false;
    }
    BaseAnimateForm::OnDestroy();
}

void TaskForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    UpdateTaskDetail(SettingExtension::GetCurrentTaskId(CurrentClubId()));
    AnimateOpen();
}

void TaskForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // Only the quest is dropped. m_PendingSerialId stays, because the requested form may fail to
    // open after this one has closed.
    m_Task = nullptr;
    m_TaskId = 0;
}

void TaskForm::OnBtnCloseClicked()
{
    // The interstitial follows this button only; closing after a claim or on the way to a target
    // goes straight to AnimateClose and skips it.
    BaseAnimateForm::OnBtnCloseClicked();
    if (GameEntry::MobileSDK != nullptr)
    {
        GameEntry::MobileSDK->ShowIntAd();
    }
}

void TaskForm::UpdateTaskDetail(int taskId)
{
    m_TaskId = taskId;
    // An id of 0 or less, such as the -1 that ends the chain, is not looked up.
    m_Task = taskId > 0 ? Row<DRTask>(taskId) : nullptr;
    if (TxtTitle != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtTitle, taskId);
    }
    if (m_Task == nullptr)
    {
        // The chain is over or the saved quest has no row: nothing to claim or go to.
        framework::Log::Warning("The quest form has no quest to show ({0}).", taskId);
        engine::SetActiveIfPresent(Tip, false);
        engine::SetActiveIfPresent(BtnClaim, false);
        engine::SetActiveIfPresent(BtnGoTo, false);
        return;
    }
    UpdateTaskDesc();

    const int target = m_Task->Target();
    const int progress = m_Task->GetTaskProgress();
    const bool reached = progress >= target;
    if (TxtDesc != nullptr)
    {
        TxtDesc->SetColor(Utilities::ParseColor(reached ? "#618f45" : "#ad4646"));
    }
    // Progress past the target is cut to it: 14 of 10 shows "10/10" and a full bar, while 4 of 10
    // shows "4/10" and a fill of 0.4.
    const int shown = reached ? target : progress;
    if (TxtProgress != nullptr)
    {
        TxtProgress->SetText(engine::Format("{0}/{1}", shown, target));
    }
    if (ImgProgress != nullptr)
    {
        // A target of 0 would divide by zero. Such a quest counts as reached from a progress of 0
        // on, so a full bar fits it.
        ImgProgress->SetFillAmount(target > 0 ? static_cast<float>(shown) / static_cast<float>(target)
                                              : 1.0f);
    }
    if (TxtReward != nullptr)
    {
        TxtReward->SetText(Utilities::FormatFloatValue(m_Task->Reward()));
    }
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", m_Task->RewardType() == Currency::JadeCoin ? JadeCoinSprite : CoinSprite);
    }
    // The tip and the claim button appear together, and the go-to button only while the quest is
    // unfinished, so exactly one of the two actions is offered.
    engine::SetActiveIfPresent(Tip, reached);
    engine::SetActiveIfPresent(BtnClaim, reached);
    engine::SetActiveIfPresent(BtnGoTo, !reached);
}

void TaskForm::UpdateTaskDesc()
{
    if (TxtDesc == nullptr)
    {
        return;
    }
    engine::Text& text = *TxtDesc;
    // The term picks the sentence and the switch fills in its parameters. What SubType and Target
    // mean depends on the quest type, so a new type needs its own case here and in
    // OnBtnGoToClicked.
    LocalizationExtension::SetTerm(text, m_Task->Des());
    const int sub = m_Task->SubType();
    const int target = m_Task->Target();
    using Type = DRTask::TaskType;
    switch (m_Task->Type())
    {
    // SubType is the id of a building row here, and the target number is not passed to the text.
    case Type::BuildArena:
        LocalizationExtension::SetParameterValueString(text, BuildName(sub));
        break;
    case Type::UpgradeArena:
    case Type::UpgradeArenaCapacity:
    case Type::UpgradeArenaTeachingTime:
    case Type::UpgradeLibrary:
        LocalizationExtension::SetParameterValueString(text, BuildName(sub));
        LocalizationExtension::SetParameterValueInt(text, target);
        break;
    // SubType is a number to be written out here, not the id of a row, so it goes through
    // GetChineseNum instead of BuildName.
    case Type::UpgradeReceptionSpeed:
        LocalizationExtension::SetParameterValueString(text, Constant::Configs::GetChineseNum(sub));
        LocalizationExtension::SetParameterValueInt(text, target);
        break;
    case Type::UnlockReceptionist:
        LocalizationExtension::SetParameterValueString(text, Constant::Configs::GetChineseNum(sub));
        break;
    case Type::UpgradeRecruit:
    case Type::TutorExercise:
    case Type::TutorCount:
    case Type::BattleTimes:
    case Type::PassAdventureTimes:
        LocalizationExtension::SetParameterValueInt(text, target);
        break;
    case Type::UpgradeInnerCapacity:
    case Type::TransformInnnerTrainee:
        LocalizationExtension::SetParameterValueInt(text, target);
        LocalizationExtension::SetParameterValueString(text, LocalizationExtension::Translate(PoolTerm(sub)));
        break;
    case Type::Adventure:
        // The name takes two steps, from SubType to the chapter and from the chapter to its map. A
        // missing map gives an empty name; a missing chapter leaves both parameters unset.
        if (const DRChapter* chapter = Row<DRChapter>(sub))
        {
            const DRAdventureMap* map = Row<DRAdventureMap>(chapter->AdventureMapId());
            LocalizationExtension::SetParameterValueString(
                text, map != nullptr ? LocalizationExtension::Translate(map->Name()) : std::string());
            // The parameter named "Int" receives the chapter's description here instead of a
            // number, hence the general setter.
            LocalizationExtension::SetParameterValue(text, "Int", chapter->GetChapterDesc());
        }
        break;
    case Type::UnlockMap:
        if (const DRMap* map = Row<DRMap>(sub))
        {
            LocalizationExtension::SetParameterValueString(text,
                                                           LocalizationExtension::Translate(map->Name()));
        }
        break;
    case Type::PassBattleChapter:
        // Target is the id of a battle row here, and SubType is not used. A target of 37 therefore
        // shows the Level of row 37, not the number 37.
        if (const DRBattle* battle = Row<DRBattle>(target))
        {
            const DRBattleChap* chap = Row<DRBattleChap>(battle->Chap());
            LocalizationExtension::SetParameterValueString(
                text, chap != nullptr ? LocalizationExtension::Translate(chap->ChapText()) : std::string());
            LocalizationExtension::SetParameterValueInt(text, battle->Level());
        }
        break;
    case Type::UpgradeTreasure:
        break;
    }
}

void TaskForm::OnBtnClaimClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (GameEntry::MobileSDK != nullptr)
    {
        // m_TaskId changes only in UpdateTaskDetail further down, so this reports the quest being
        // claimed and not the one after it.
        GameEntry::MobileSDK->SendEvent_Task(m_TaskId);
    }
    GameController::Instance().ClaimTaskReward();
    // Read again after the claim, which may have moved the saved quest on. With -1 there is no
    // next quest and the form closes; otherwise it stays open and shows the new one.
    const int next = SettingExtension::GetCurrentTaskId(CurrentClubId());
    if (next == -1)
    {
        AnimateClose();
        return;
    }
    UpdateTaskDetail(next);
}

// Centres the camera on a plot before a form about it opens. Without a scene, plot or camera it
// does nothing, and the caller still goes on to open its form.
void TaskForm::MoveCameraToPlot(int index)
{
    GameScene* scene = GameController::Instance().GetGameScene();
    TrainingArea* plot = scene != nullptr ? scene->GetTrainingArea(index) : nullptr;
    if (plot == nullptr || GameEntry::MoveCamera == nullptr)
    {
        return;
    }
    const engine::Vector3 at = plot->GetSceneObject()->GetTransform()->position();
    const engine::Vector3 camera = GameEntry::MoveCamera->GetSceneObject()->GetTransform()->position();
    // Only x and y come from the plot. Keeping the camera's own z leaves its distance to the scene
    // unchanged.
    GameEntry::MoveCamera->SetPosition(engine::Vector3(at.x, at.y, camera.z));
}

// Requests a form and remembers its serial id. No id means the request was refused at once: the
// player is told and false keeps the quest form open. True means only that the request was
// accepted; a later failure reaches the handler added in OnInit.
bool TaskForm::OpenTarget(UIFormId id, const std::any& userData)
{
    m_PendingSerialId = UIExtension::OpenUIForm(*GameEntry::UI, id, userData);
    if (!m_PendingSerialId)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
        return false;
    }
    return true;
}

void TaskForm::OnBtnGoToClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (m_Task == nullptr)
    {
        AnimateClose();
        return;
    }
    const DRTask* task = m_Task;
    // Only the arena upgrade cases use this reading of SubType; for the other types the value is
    // not an arena type and must not be used as one.
    const auto kind = static_cast<ArenaType>(task->SubType());
    GameScene* scene = GameController::Instance().GetGameScene();
    using Type = DRTask::TaskType;
    // Starts true so that a type which opens nothing, such as UpgradeTreasure, still closes the
    // form. The branches that return early leave it open behind their message.
    bool opened = true;
    switch (task->Type())
    {
    case Type::BuildArena:
    {
        // Building needs a free plot; when there is none, the player gets the message and this
        // form stays.
        TrainingArea* plot = scene != nullptr ? scene->GetEmptyTrainingArea() : nullptr;
        if (plot == nullptr)
        {
            UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
            return;
        }
        MoveCameraToPlot(plot->Index());
        // BuildForm::Open does not pass through OpenTarget, so the serial id is stored and a
        // refusal is reported here by hand. Without the stored id a later failure would go
        // unnoticed.
        m_PendingSerialId = BuildForm::Open(plot->Index(), task);
        if (!m_PendingSerialId)
        {
            UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
            return;
        }
        break;
    }
    case Type::UpgradeArena:
    case Type::UpgradeArenaCapacity:
    case Type::UpgradeArenaTeachingTime:
    {
        const ClubInfo* club = GameController::Instance().GetClubInfo();
        // The upgrade form needs the index of an arena that stands in the club. When there is
        // none, the message names the missing building, whose row is found by type because there
        // is no arena record to ask.
        const ArenaInfo* arena = club != nullptr ? club->GetArena(kind) : nullptr;
        if (arena == nullptr)
        {
            const auto* builds = LoadedTable<DRBuild>();
            const DRBuild* build = builds != nullptr ? DRBuild::GetByType(*builds, kind) : nullptr;
            UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoArena", std::nullopt,
                                         build != nullptr ? LocalizationExtension::Translate(build->Name())
                                                          : std::string());
            return;
        }
        MoveCameraToPlot(arena->Index);
        // The cast to the base pointer is needed: std::any keeps the exact type it is given, so a
        // shared_ptr to UpgradeFormData would not match a reader that asks for a shared_ptr to
        // TaskSourceData.
        opened = OpenTarget(UIFormId::ExerciseUpgradeForm,
                            std::shared_ptr<TaskSourceData>(std::make_shared<UpgradeFormData>(
                                arena->Index, DRUpgradeUI::UpgradeType::Arena, task)));
        break;
    }
    case Type::UpgradeReceptionSpeed:
    case Type::UnlockReceptionist:
        opened = OpenTarget(UIFormId::ReceptionUpgradeForm,
                            std::shared_ptr<TaskSourceData>(std::make_shared<UpgradeFormData>(
                                DRUpgradeUI::UpgradeType::Reception, task)));
        break;
    case Type::UpgradeRecruit:
        opened = OpenTarget(UIFormId::RecruitUpgradeForm,
                            std::shared_ptr<TaskSourceData>(
                                std::make_shared<UpgradeFormData>(DRUpgradeUI::UpgradeType::Recruit, task)));
        break;
    case Type::UpgradeInnerCapacity:
    case Type::TransformInnnerTrainee:
    {
        const ClubInfo* club = GameController::Instance().GetClubInfo();
        // In club 1 the form stays locked until two arenas exist; one arena, or no club record,
        // counts as too few. The id can be 1 without a record because CurrentClubId falls back to
        // the saved id. Other clubs skip this check.
        if (CurrentClubId() == 1 && (club == nullptr || club->Arenas.size() < 2))
        {
            UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_Lock");
            return;
        }
        opened = OpenTarget(UIFormId::PersonSwitchForm, QuestData(task));
        break;
    }
    case Type::Adventure:
    case Type::PassAdventureTimes:
        opened = OpenTarget(UIFormId::AdventureMapForm, QuestData(task));
        break;
    case Type::UnlockMap:
        opened = OpenTarget(UIFormId::MapForm, QuestData(task));
        break;
    case Type::UpgradeLibrary:
        opened = OpenTarget(UIFormId::LibraryForm, QuestData(task));
        break;
    case Type::TutorExercise:
        opened = OpenTarget(UIFormId::ExcerciseForm, QuestData(task));
        break;
    case Type::TutorCount:
        opened = OpenTarget(UIFormId::BarForm, QuestData(task));
        break;
    case Type::BattleTimes:
    case Type::PassBattleChapter:
        opened = OpenTarget(UIFormId::BattleForm, QuestData(task));
        break;
    case Type::UpgradeTreasure:
        break;
    }
    // A refused request leaves the quest on screen so the player can try again. An accepted one
    // closes this form without waiting for the other to appear.
    if (opened)
    {
        AnimateClose();
    }
}

} // namespace Pavondel2
