/*
 * Runs the first club's tutorial sequences from the inner-pool visitor to the map of club
 * locations. They are coroutines that show a tip, point the player at a button or scene object,
 * and suspend until a form or a saved value shows that the action was done. Success goes through
 * End; a missing target goes through Fail and co_return. Forms and entities can vanish while a
 * sequence is suspended, so they are looked up again after waits instead of being kept. The
 * inner-pool counts in SettingExtension are shared between steps, and controls that a step
 * disables are handed back by OnRelease handlers.
 */
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/adventure/map/AdventureMapForm.h"
#include "game/adventure/map/AdventureMapPanels.h"
#include "game/club/arenas/SculptureForm.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/MapForm.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/InnerTraineePanel.h"
#include "game/club/people/PersonSwichForm.h"
#include "game/club/people/PersonSwitchItem.h"
#include "game/club/people/Statue.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/club/robbers/Robber.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/robbers/RobberForms.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/BICamera.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/guide/GuideStepParts.h"
#include "game/guide/GuideSteps.h"

namespace Pavondel2
{

namespace
{
using namespace guide;

// Looks the form up on each call. Null is read as "the map is closed" by the waits in Step7Cor.
AdventureMapForm* AdventureMap()
{
    return OpenForm<AdventureMapForm>(UIFormId::AdventureMapForm);
}

// Folds three checks into one: a missing map, chapter panel or item all give null. A non-null
// result therefore also proves that the map and its PanelChapter exist.
const AdventurerReadyItem* PickerOf(const AdventureMapForm* map)
{
    return map != nullptr && map->PanelChapter != nullptr ? map->PanelChapter->Item : nullptr;
}

// The lower right of a form's part, where a hand touches it.
engine::Vector3 LowerRight(const engine::Component& part)
{
    const engine::RectTransform* rect = RectOf(&part);
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    // Half the size is added to the right and taken off downwards, which is the corner when the
    // pivot is centred. A 200 by 80 part gives an offset of (100, -40); a part without a rect
    // gives its own position.
    return part.GetTransform()->position() + engine::Vector3(width * 0.5f, -height * 0.5f, 0.0f);
}

// Gives 0 when there is no club info, so the settings lookups built on it then run with club id 0.
int ClubId()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->Id : 0;
}

// Turns an id held across a wait back into a visitor. Id 0 means none was created, and the cast
// also gives null for an entity that is gone or of another type. Holding the id rather than the
// pointer is what lets Step5Cor notice a visitor that has disappeared.
Trainee* WalkerOf(int entityId)
{
    return entityId != 0 ? dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(entityId)) : nullptr;
}

// A visitor at the first plot's entrance, for the tutorial to walk into the inner pool; its entity id,
// 0 when none can come.
int ShowInnerPoolVisitor()
{
    TrainingArea* plot = FirstPlot();
    const auto* table = GameEntry::DataTable->GetDataTable<DRRole>();
    if (plot == nullptr || table == nullptr)
    {
        return 0;
    }
    const std::vector<const DRRole*> roles =
        table->GetDataRows([](const DRRole& r) { return r.Type() == DRRole::RoleType::Trainee; });
    // An empty list has to leave here, because the pick below takes a remainder by the list's
    // size.
    if (roles.empty())
    {
        return 0;
    }
    // The remainder folds the draw into the list: with 7 roles, a draw of 23 picks index 2. The
    // draw is not negative, so the cast to size_t keeps its value.
    const DRRole* role = roles[static_cast<size_t>(engine::Random::Shared().Range(0, 10000)) % roles.size()];
    const int entityId = EntityExtension::GenerateSerialId();
    auto data = std::make_shared<TraineeData>(entityId, AreaPosition::Left, ArenaType::Wooden, role->Id(),
                                              role->Prefab());
    data->SetPosition(plot->GetEntrancePosition());
    data->SetUseNativeScale(true);
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
    // The id is handed back without checking that the entity has appeared; Step5Cor waits for that
    // before it uses the visitor.
    return entityId;
}

// Reads the saved count afresh on each call, so a wait condition built on it sees trainees arrive
// while the sequence is suspended.
int InnerCount(AdventureType type)
{
    return SettingExtension::GetInnerTraineeCount(ClubId(), type);
}

} // namespace

// Creates a visitor, walks it to the inner pool with the camera following, and then adds it to the
// plain pool's count itself. The player has nothing to tap during the walk; arrival at the end of
// the path is what moves the step on.
engine::Sequence Step5Cor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide7");
    const int id = ShowInnerPoolVisitor();
    if (id == 0)
    {
        step.Fail("no visitor can come in for the inner pool");
        co_return;
    }
    // The first callback is the condition waited for, the second tells whether the awaited thing
    // still exists. The second is empty here because the visitor has yet to appear.
    co_await step.WaitOnTarget([id] { return WalkerOf(id) != nullptr; }, {}, "the inner-pool visitor");
    Trainee* walker = WalkerOf(id);
    GameController::Instance().RemoveTrainee(walker);
    step.Follow(walker->GetSceneObject());
    // Adds one pending walker. The handler below takes the same 1 off again, on a normal end too,
    // so another decrement at arrival would count it twice.
    GameController::Instance().MoveToConvert(1);
    // Taken back when the step is stopped before the visitor arrives.
    step.OnRelease([] { GameController::Instance().MoveToConvert(-1); });
    const GameScene* scene = GameController::Instance().GetGameScene();
    walker->MoveToArea(nullptr, 4.0f,
                       {scene->GetInnerDoorEntrancePosition(), scene->GetWaitForConvertedPosition()});
    // The first callback uses the visitor without a null check and relies on the second one to
    // report that it is gone. Keep the two together when changing either.
    co_await step.WaitOnTarget([id] { return WalkerOf(id)->ReachedEndOfPath(); },
                               [id] { return WalkerOf(id) != nullptr; }, "the inner-pool visitor");
    step.StopFollowing();
    const int club = ClubId();
    // The count is written before the event goes out, so a handler that reads it finds the new
    // number, for example 4 after 3. The visitor is hidden last because it is still the event's
    // sender.
    SettingExtension::SetInnerTraineeCount(club, AdventureType::None, InnerCount(AdventureType::None) + 1);
    GameEntry::Event->FireNow(WalkerOf(id), ChangeAbleToConvertEventArgs::Fill());
    EntityExtension::HideEntity(*GameEntry::Entity, *WalkerOf(id));
    // The count is in: ending undoes the pending walker.
    step.End();
}

// Has the player open the inner-pool panel, queue trainees in the Force row, convert them and
// close the form. Progress is judged from the saved counts, not from button presses, so trainees
// converted earlier count towards the five.
engine::Sequence Step6Cor(GuideStep& step)
{
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    if (Main() == nullptr)
    {
        step.Fail("the main screen is gone");
        co_return;
    }
    Main()->ActiveAdButtons(false);
    // The handler is registered directly after the buttons go off, before the next suspension, so
    // a stop at a later point finds it in place. It looks the main screen up again because that
    // may be gone by then.
    step.OnRelease(
        []
        {
            if (Main() != nullptr)
            {
                Main()->ActiveAdButtons(true);
            }
        });
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide8");
    const GameSceneConfigs* configs = SceneConfigs();
    if (configs == nullptr || ColliderOf(configs->TransformPanel) == nullptr)
    {
        step.Fail("the club has no inner-pool panel");
        co_return;
    }
    co_await step.MoveCamera(configs->TransformPanel->GetTransform()->position());
    step.EnableMask(true);
    step.EnableGestures(false);
    step.SpotlightObject(*ColliderOf(SceneConfigs()->TransformPanel));
    // Enough in the plain pool to switch the five the step asks for.
    if (InnerCount(AdventureType::None) <= 4)
    {
        // Sets the count instead of adding to it: a pool of 2 becomes 5, while a pool of 5 or more
        // is left alone.
        SettingExtension::SetInnerTraineeCount(ClubId(), AdventureType::None, 5);
    }
    // Sent whether or not the count was raised, and after the write, so listeners read a pool that
    // holds at least five.
    GameEntry::Event->FireNow(&step.Controller(), ChangeAbleToConvertEventArgs::Fill());
    co_await step.WaitForFormOpen(
        UIFormId::PersonSwitchForm, [] { return SceneConfigs() != nullptr; }, "the inner-pool panel");
    step.EnableGestures(true);
    step.EnableMask(false);
    step.ReturnHand();
    if (GuideForm* overlay = step.Form())
    {
        overlay->ForcePassEvent();
    }
    PersonSwichForm* form = OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm);
    PersonSwitchItem* force = form->GetSwitchItem(AdventureType::Force);
    if (force == nullptr)
    {
        step.Fail("the switching form has no strength row");
        co_return;
    }
    // These controls come back in stages: the switch button once five are queued or converted, the
    // close button once five are converted. The capacity buttons stay off until the release
    // handler runs.
    form->EnalbeSwitchButton(false);
    form->EnableAllAddCapacityButtons(false);
    form->EnableCloseButton(false);
    step.OnRelease(
        []
        {
            // The form may already be closed when the step ends, as it is on the normal path, and
            // then there is nothing to restore.
            if (PersonSwichForm* open = OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm))
            {
                open->EnalbeSwitchButton(true);
                open->EnableAllAddCapacityButtons(true);
                open->EnableCloseButton(true);
            }
        });
    co_await step.Tip("Guide9", true);
    form = OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm);
    step.ShowHand(form->GetTransform(), form->GetSwitchItem(AdventureType::Force)->GetTouchPosition());
    co_await step.WaitOnTarget(
        []
        {
            // Queued and converted trainees are added together: 2 already in the Force pool and 3
            // queued make 5, which passes. Looking at the queue alone would ask for five more from
            // a player who already has some.
            return SettingExtension::GetToBeConvertedCount(ClubId(), AdventureType::Force) +
                       InnerCount(AdventureType::Force) >
                   4;
        },
        [] { return OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm) != nullptr; },
        "the switching form");
    step.CloseOverlay();
    form = OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm);
    form->EnalbeSwitchButton(true);
    step.ShowHand(form->GetTransform(), form->GetBtnSwitchImmediatelyPosition());
    // Queued trainees no longer count here; the pool itself must hold more than 4, so the wait
    // lasts until the conversion has gone through.
    co_await step.WaitOnTarget([] { return InnerCount(AdventureType::Force) > 4; },
                               []
                               { return OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm) != nullptr; },
                               "the switching form");
    form = OpenForm<PersonSwichForm>(UIFormId::PersonSwitchForm);
    form->EnableCloseButton(true);
    step.ShowHand(form->GetTransform(), form->GetCloseButtonPosition());
    co_await step.WaitForFormClosed(UIFormId::PersonSwitchForm);
    step.End();
}

// Leads the player into the adventure map, has adventurers added with the plus button and then
// points at the start button. The step ends when the map form closes, whichever control closed it.
engine::Sequence Step7Cor(GuideStep& step)
{
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide10");
    GameForm* main = Main();
    if (main == nullptr || main->AdventureButton() == nullptr)
    {
        step.Fail("the main screen has no adventure button");
        co_return;
    }
    // Turned on before the button's position is read and the player is led to it, since the step
    // may run while the button is still off.
    main->ActiveAdventureButton(true);
    step.EnableMask(true);
    step.EnableGestures(false);
    co_await LeadThroughMainButton(step, *main, *main->AdventureButton(), main->GetBtnAdventurePosition(),
                                   UIFormId::AdventureMapForm);
    step.EnableGestures(true);
    step.EnableMask(false);
    StopPass(step);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide11", true);
    AdventureMapForm* map = AdventureMap();
    const AdventurerReadyItem* picker = PickerOf(map);
    // The order of the checks matters: PanelChapter is read through the map only after a non-null
    // picker has shown that both exist.
    if (picker == nullptr || picker->BtnPlus == nullptr || map->PanelChapter->BtnStart == nullptr)
    {
        step.Fail("the adventure map shows no adventurer picker");
        co_return;
    }
    step.SpotlightElement(*RectOf(picker->BtnPlus), *map->GetTransform(), map->GetBtnPlusPosition());
    // A pool too small for five stops the plus at its size; the start is offered then, not withheld.
    co_await step.WaitOnTarget(
        []
        {
            // With a total of 8 the wait ends at a count of 5; with a total of 3 it ends at 3, and
            // with 0 at once. A missing picker ends it too, which is why the map and its panel are
            // checked again below.
            const AdventurerReadyItem* shown = PickerOf(AdventureMap());
            return shown == nullptr || shown->Count() > 4 || shown->Count() >= shown->Total();
        },
        [] { return AdventureMap() != nullptr; }, "the adventure map");
    if (GuideForm* overlay = step.Form())
    {
        overlay->ActivePanelGuide(false);
    }
    map = AdventureMap();
    // Without a start button the spotlight is left out, but the step still goes on to wait for the
    // map to close.
    if (map != nullptr && map->PanelChapter != nullptr && map->PanelChapter->BtnStart != nullptr)
    {
        step.SpotlightElement(*RectOf(map->PanelChapter->BtnStart), *map->GetTransform(),
                              map->GetBtnStartPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::AdventureMapForm);
    step.End();
}

// Waits for the statue, brings the camera to it, and has the player open its form and buy one
// upgrade. Completion is read from the saved sculpture level, so it does not depend on how the
// form displays the purchase.
engine::Sequence Step8Cor(GuideStep& step)
{
    // The statue stands once its adventure chapter is won.
    co_await step.WaitOnTarget([] { return engine::World::Current()->FindObjectOfType<Statue>() != nullptr; },
                               {}, "the statue");
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide12");
    Statue* statue = engine::World::Current()->FindObjectOfType<Statue>();
    co_await step.MoveCamera(statue->GetTransform()->position());
    // The camera move suspends the sequence, so the pointer taken before it may no longer be
    // valid.
    statue = engine::World::Current()->FindObjectOfType<Statue>();
    if (ColliderOf(statue) == nullptr)
    {
        step.Fail("the statue has no collider");
        co_return;
    }
    step.EnableMask(true);
    step.EnableGestures(false);
    step.SpotlightObject(*ColliderOf(statue), {50.0f, -50.0f});
    co_await step.WaitForFormOpen(
        UIFormId::SculptureForm,
        [] { return engine::World::Current()->FindObjectOfType<Statue>() != nullptr; }, "the statue");
    co_await WaitShown<SculptureForm>(step, UIFormId::SculptureForm);
    step.EnableGestures(true);
    step.EnableMask(false);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide13", true);
    SculptureForm* form = OpenForm<SculptureForm>(UIFormId::SculptureForm);
    SculptureBuffItem* item = form != nullptr ? form->GetFirstBuffItem() : nullptr;
    if (item == nullptr || item->Upgrade() == nullptr || item->BtnUpgrade == nullptr)
    {
        step.Fail("the sculpture form shows no bonus");
        co_return;
    }
    const DRSculptureUpgrade* upgrade = item->Upgrade();
    const int sculptureId = upgrade->SculptureId();
    // Reads the saved info again on each call, which lets the wait notice a purchase. It captures
    // the upgrade row and the id by value, not the item or the form, so closing the form does not
    // affect those captures. The object returned by GetSculptureInfo lives until the call ends, so
    // LevelOf must not keep the pointer.
    const auto levelNow = [upgrade, sculptureId]
    { return SculptureRules::LevelOf(SettingExtension::GetSculptureInfo(sculptureId).get(), *upgrade); };
    // The starting level is taken before the button is spotlighted, so a quick purchase cannot be
    // missed. A bonus already at level 2 has to move to another level; having been upgraded before
    // is not enough.
    const int level = levelNow();
    step.SpotlightElement(*RectOf(item->BtnUpgrade), *form->GetTransform(), item->GetBtnUpgradePosition());
    co_await step.WaitOnTarget([levelNow, level] { return levelNow() != level; },
                               [] { return OpenForm<SculptureForm>(UIFormId::SculptureForm) != nullptr; },
                               "the sculpture form");
    step.End();
}

// Goes from the robber button to the wave's form, then to a robber in the scene and finally to the
// form that closes the wave. The robber info held by GameController links these parts: it decides
// whether a wave must be started and which robber is looked up.
engine::Sequence StepRobberCor(GuideStep& step)
{
    // A wave that is already there is used as it is, so running the step again does not ask for a
    // second one.
    if (GameController::Instance().GetRobberInfo() == nullptr)
    {
        GameController::Instance().ShowRobberForGuide();
    }
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, false);
    co_await step.Tip("Guide37");
    // The robber button is used only after the main screen reports the robber as shown; the second
    // callback covers the main screen going away in the meantime.
    co_await step.WaitOnTarget([] { return Main()->IsRobberShown(); }, [] { return Main() != nullptr; },
                               "the main screen");
    GameForm* main = Main();
    if (main->RobberButton() == nullptr)
    {
        step.Fail("the main screen has no robber button");
        co_return;
    }
    step.EnableMask(true);
    co_await LeadThroughMainButton(step, *main, *main->RobberButton(), main->GetBtnRobberPosition(),
                                   UIFormId::RobberForm);
    step.EnableMask(false);
    step.ReturnHand();
    co_await step.Tip("Guide38", true);
    step.EnableMask(true);
    // The debuff panel's rect is read after the opening animation, so the highlight is taken from
    // the panel at rest. The mask is already on during that time.
    co_await WaitOpenAnimation<RobberForm>(step, UIFormId::RobberForm);
    RobberForm* wave = OpenForm<RobberForm>(UIFormId::RobberForm);
    const engine::RectTransform* debuff =
        wave != nullptr && wave->PanelDebuff() != nullptr
            ? dynamic_cast<const engine::RectTransform*>(wave->PanelDebuff()->GetTransform())
            : nullptr;
    // If the form or its debuff panel is missing, just the highlight is dropped; the tap below is
    // still awaited, so the tips keep their pace.
    if (debuff != nullptr)
    {
        if (GuideForm* overlay = step.Form())
        {
            // Shown, not used: a tap anywhere ends the tip.
            overlay->HitRect(*debuff, wave->GetTransform());
            overlay->StopPassEvent();
        }
    }
    co_await step.WaitForTap();
    step.EnableMask(false);
    co_await step.Tip("Guide39", true);
    wave = OpenForm<RobberForm>(UIFormId::RobberForm);
    if (wave != nullptr && wave->CloseButton() != nullptr)
    {
        step.SpotlightElement(*RectOf(wave->CloseButton()), *wave->GetTransform(),
                              wave->GetCloseButtonPosition());
    }
    co_await step.WaitForFormClosed(UIFormId::RobberForm);
    step.ReturnHand();
    GameEntry::Event->FireNow(&step.Controller(), FindRobberEventArgs::Fill());
    co_await step.Tip("Guide40", true);
    co_await step.WaitOnTarget(
        []
        {
            // The info, the scene and the robber must all exist at the same moment. The lookup
            // after the wait dereferences them unchecked, so no further suspension may be put
            // between the two.
            const RobberInfo* info = GameController::Instance().GetRobberInfo();
            const GameScene* scene = GameController::Instance().GetGameScene();
            return info != nullptr && scene != nullptr && scene->FindRobber(*info) != nullptr;
        },
        {}, "a robber");
    const Robber* robber =
        GameController::Instance().GetGameScene()->FindRobber(*GameController::Instance().GetRobberInfo());
    if (ColliderOf(robber) == nullptr)
    {
        step.Fail("the robber has no collider");
        co_return;
    }
    co_await step.MoveCamera(robber->GetTransform()->position());
    // Looked up again because the sequence was suspended during the camera move and the earlier
    // pointer may be stale.
    robber =
        GameController::Instance().GetGameScene()->FindRobber(*GameController::Instance().GetRobberInfo());
    step.EnableMask(true);
    step.EnableGestures(false);
    step.SpotlightObject(*ColliderOf(robber), {50.0f, -50.0f});
    // Beaten, the wave's reward form opens; a wave that ends by hearts instead opens its own, and
    // either ends the step, so a robber that runs or calls others cannot hold it.
    co_await step.WaitOnTarget(
        []
        {
            return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RobberKillForm) ||
                   UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RobberHeartForm);
        },
        {}, "the robbers");
    step.EnableGestures(true);
    step.EnableMask(false);
    step.ReturnHand();
    // The wait above ended with one of the two forms open, so if it is not the kill form it is the
    // heart form. If both are open, the kill form is chosen. The choice is kept because the final
    // wait must watch the same form that the tip is about.
    const UIFormId reward = UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RobberKillForm)
                                ? UIFormId::RobberKillForm
                                : UIFormId::RobberHeartForm;
    co_await engine::WaitForSeconds(0.5f);
    MovePanel(step, GuideForm::GuidePosition::Top);
    co_await step.Tip("Guide41", true);
    // Both forms are reached through the one type RobberRewardForm, so the code below need not
    // know how the wave ended.
    RobberRewardForm* form = OpenForm<RobberRewardForm>(reward);
    // A form without the ad claim button gets no spotlight; the overlay is told to pass events
    // instead, and the step still waits for that form to close.
    if (form != nullptr && form->BtnAdClaim != nullptr)
    {
        step.SpotlightElement(*RectOf(form->BtnAdClaim), *form->GetTransform(),
                              LowerRight(*form->BtnAdClaim));
    }
    else if (GuideForm* overlay = step.Form())
    {
        overlay->ForcePassEvent();
    }
    co_await step.WaitForFormClosed(reward);
    step.End();
}

// Opens the map of club locations from the main screen and ends as soon as its second entry is
// selected. The form is left open at that point, and the release handler gives its back button
// back.
engine::Sequence Step10Cor(GuideStep& step)
{
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide16");
    GameForm* main = Main();
    if (main == nullptr || main->MapButton() == nullptr)
    {
        step.Fail("the main screen has no map button");
        co_return;
    }
    main->ActiveMapButton(true);
    step.EnableMask(true);
    const engine::Transform* button = main->MapButton()->GetTransform();
    // The touch point lies 50 to the right of and 50 below the button's position: (300, 200)
    // becomes (350, 150).
    co_await LeadThroughMainButton(step, *main, *main->MapButton(),
                                   button->position() + engine::Vector3(50.0f, -50.0f, 0.0f),
                                   UIFormId::MapForm);
    step.EnableMask(false);
    step.ReturnHand();
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide17", true);
    MapForm* form = OpenForm<MapForm>(UIFormId::MapForm);
    if (form == nullptr)
    {
        step.Fail("the map form is gone");
        co_return;
    }
    // With the back button off, the player cannot use it to leave the form before choosing an
    // entry. The handler below turns it on again if the form is still open when the step ends.
    form->EnableBackButton(false);
    step.OnRelease(
        []
        {
            if (MapForm* open = OpenForm<MapForm>(UIFormId::MapForm))
            {
                open->EnableBackButton(true);
            }
        });
    if (GuideForm* overlay = step.Form())
    {
        overlay->ForcePassEvent();
    }
    step.ShowHand(form->GetTransform(), form->GetSecondMapItemPosition());
    // The index counts from zero, so 1 is the second entry, the same one the hand points at. If
    // that entry is already selected, the condition holds from the start.
    co_await step.WaitOnTarget([] { return OpenForm<MapForm>(UIFormId::MapForm)->SelectedIndex() == 1; },
                               [] { return OpenForm<MapForm>(UIFormId::MapForm) != nullptr; },
                               "the map form");
    step.End();
}

} // namespace Pavondel2
