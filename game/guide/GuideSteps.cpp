/*
 * Scripts the tutorial's steps as sequences built on GuideStep: building the first arena, raising
 * it, the reception and the recruit point, then opening the quests and touring the story page. The
 * usual path is overlay, tip, camera, a hole and a hand on a target, a wait until the player's tap
 * opens a form, and a walk through that form up to End. Scene objects and forms can vanish while a
 * sequence waits, so small helpers that may return null look them up afresh afterwards. A target
 * missing at a check fails the step.
 */
#include "game/guide/GuideSteps.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/BuildItem.h"
#include "game/club/arenas/ExerciseUpgradeForm.h"
#include "game/club/arenas/ReceptionUpgradeForm.h"
#include "game/club/arenas/RecruitUpgradeForm.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/people/RecruitPoint.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRStory.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/GuideStep.h"
#include "game/guide/GuideStepParts.h"
#include "game/guide/StoryForm.h"

namespace Pavondel2
{

namespace
{
using namespace guide;

// Id 0 stands for no visitor. An entity that is not found or is no Trainee gives null as well, so
// callers can poll this.
Trainee* VisitorOf(int entityId)
{
    return entityId != 0 ? dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(entityId)) : nullptr;
}

// The tutorial's own visitor, shown at the middle door; its entity id, 0 when none can come.
int ShowGuideVisitor()
{
    const GameSceneConfigs* configs = SceneConfigs();
    const auto* table = GameEntry::DataTable->GetDataTable<DRRole>();
    if (configs == nullptr || configs->WayPointMidDoorEntrance == nullptr || table == nullptr)
    {
        return 0;
    }
    const std::vector<const DRRole*> roles =
        table->GetDataRows([](const DRRole& r) { return r.Type() == DRRole::RoleType::Trainee; });
    // An empty list would make the modulo below divide by zero.
    if (roles.empty())
    {
        return 0;
    }
    // The remainder turns the draw into a valid index: with 7 roles, a draw of 1234 gives 1234 % 7
    // = 2. The draw starts at 0, so the cast to size_t does not wrap.
    const DRRole* role = roles[static_cast<size_t>(engine::Random::Shared().Range(0, 10000)) % roles.size()];
    const int entityId = EntityExtension::GenerateSerialId();
    // Area side and arena type are fixed for this visitor; the role, and the prefab with it, is
    // what the draw varies.
    auto data = std::make_shared<TraineeData>(entityId, AreaPosition::Left, ArenaType::Wooden, role->Id(),
                                              role->Prefab());
    data->SetPosition(configs->WayPointMidDoorEntrance->position());
    data->SetUseNativeScale(true);
    data->SetIsGuideRole(true);
    // This only asks for the visitor. The id goes back at once, and the caller polls VisitorOf
    // until the entity is there.
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
    return entityId;
}

// Sends the visitor to the middle of the chosen reception's waiting box; false without a reception.
bool SendToReception(Trainee& visitor)
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    // The scene chooses the reception here, unlike FirstReception, which takes the front of the
    // configured list.
    RegisteredArea* area = scene != nullptr ? scene->GetRegisteredArea() : nullptr;
    if (area == nullptr)
    {
        return false;
    }
    visitor.MoveToArea(area, 4.0f, {area->GetWaitBounds().center});
    return true;
}

// Trains; before the club's visitors are routed (from step 2 on) the tutorial's visitor is queued at
// the desk here once it waits.
bool Trains(Trainee& visitor)
{
    // Step2Cor's wait polls this function, so the test also acts: it queues the visitor while it
    // waits at a reception. The cast gives null for another kind of area or for none, and then
    // nothing is queued.
    if (visitor.CurrentStatus() == TraineeStatus::Wait &&
        dynamic_cast<RegisteredArea*>(visitor.Area()) != nullptr)
    {
        visitor.Enqueue();
    }
    // Both parts must hold, since Step2Cor goes on to take the visitor's area as the arena.
    return visitor.CurrentStatus() == TraineeStatus::Training && visitor.InTrainingArea();
}
// Null when the scene, its configs, the front entry or the component is missing, so one test by
// the caller covers these cases.
RegisteredArea* FirstReception()
{
    const GameSceneConfigs* configs = SceneConfigs();
    engine::SceneObject* object =
        configs != nullptr && !configs->RegisteredAreas.empty() ? configs->RegisteredAreas.front() : nullptr;
    return object != nullptr ? object->GetComponent<RegisteredArea>() : nullptr;
}

// Follows the configured point to its RecruitPoint and on to the collider. ColliderOf accepts
// null, so a break anywhere in the chain comes out as null.
const engine::BoxCollider2D* RecruitCollider()
{
    const GameSceneConfigs* configs = SceneConfigs();
    const engine::Transform* point = configs != nullptr ? configs->RecruitPosition : nullptr;
    const RecruitPoint* recruit =
        point != nullptr ? point->GetSceneObject()->GetComponent<RecruitPoint>() : nullptr;
    return ColliderOf(recruit);
}

// A missing record or attribute reads as level 0, which keeps a wait for a higher level going
// instead of ending it.
int Level(const BaseInfo* info, int attribute)
{
    const AttributeInfo* found = info != nullptr ? info->GetAttributeInfo(attribute) : nullptr;
    return found != nullptr ? found->Level : 0;
}

// The level is that of attribute 1 of reception 0, or 0 without a club.
int ReceptionLevel()
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? Level(club->GetReception(0), 1) : 0;
}

// The recruit record is a member of the club, so only the club itself can be missing.
int RecruitLevel()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? Level(&club->Recruit, 1) : 0;
}

// The upgrade form's item is raised until reached() holds, every other button off; then only its
// close button is offered, and the wait ends with the form closed.
template <typename TForm>
engine::Sequence RaiseThenClose(GuideStep& step, UIFormId id, std::function<UpgradeItem*(TForm&)> itemOf,
                                std::function<bool()> reached)
{
    // Callers first wait until the form has opened and shown its items, because the item and its
    // touch position are read here at once.
    TForm* form = OpenForm<TForm>(id);
    UpgradeItem* item = form != nullptr ? itemOf(*form) : nullptr;
    if (item == nullptr)
    {
        step.Fail(std::string("the form ") + ToString(id) + " shows nothing to raise");
        co_return;
    }
    form->EnableButtonsExcept(item, false);
    // The hand hangs under the form itself; both callers have closed the overlay by now, so the
    // hand and the disabled buttons do the guiding.
    step.ShowHand(form->GetTransform(), item->GetTouchPosition());
    co_await step.WaitOnTarget(
        reached, [id] { return OpenForm<TForm>(id) != nullptr; }, ToString(id));
    // Fetched again because the wait spans frames. The poll that ended the wait had just found the
    // form present.
    TForm* shown = OpenForm<TForm>(id);
    UpgradeItem* raised = itemOf(*shown);
    if (raised != nullptr)
    {
        // Switched off so the player cannot go on raising and is left with the close button.
        raised->EnableButton(false);
    }
    shown->EnableCloseButton(true);
    step.ShowHand(shown->GetTransform(), shown->GetCloseButtonPosition());
    // This wait has no present test: the form going away is the very thing awaited.
    co_await step.WaitForFormClosed(id);
}
} // namespace

// Leads from tip to plot to build form under one overlay, which stays open until End so that its
// hole can move from the plot to the arena item.
engine::Sequence Step1Cor(GuideStep& step)
{
    step.EnableGestures(false);
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, true);
    co_await step.Tip("Guide1");
    co_await step.WaitForTap();
    co_await step.Tip("Guide2", true);
    // The plot is checked before the camera moves, since the move needs its position.
    TrainingArea* plot = FirstPlot();
    const engine::BoxCollider2D* collider = ColliderOf(plot);
    if (collider == nullptr)
    {
        step.Fail("the club has no first plot");
        co_return;
    }
    co_await step.MoveCamera(plot->GetTransform()->position());
    // Reached again after a restart, with the arena already built.
    if (FirstPlot() != nullptr && FirstPlot()->Arena() != nullptr)
    {
        step.End();
        co_return;
    }
    step.EnableMask(true);
    step.EnableGestures(false);
    // Placed after the camera has arrived, because the hole and the hand are computed from where
    // the collider is on screen at this moment.
    step.SpotlightObject(*ColliderOf(FirstPlot()));
    // The step does not open the form itself: the player's tap through the hole does, and this
    // wait sees the result.
    co_await step.WaitForFormOpen(
        UIFormId::BuildForm, [] { return FirstPlot() != nullptr; }, "the first plot");
    step.EnableGestures(true);
    step.ReturnHand();
    step.EnableMask(false);
    // The opening animation and the items are both awaited before the item is read, so the hole
    // and the hand are not placed on a form still in motion.
    co_await WaitOpenAnimation<BuildForm>(step, UIFormId::BuildForm);
    co_await WaitShown<BuildForm>(step, UIFormId::BuildForm);
    BuildForm* form = OpenForm<BuildForm>(UIFormId::BuildForm);
    BuildItem* item = form != nullptr ? form->GetFirstItem() : nullptr;
    if (item == nullptr)
    {
        step.Fail("the build form shows no arena");
        co_return;
    }
    // Scrolling would slide the item out from under the hole and the hand.
    form->EnableScroll(false);
    step.SpotlightElement(*dynamic_cast<engine::RectTransform*>(item->GetTransform()), *form->GetTransform(),
                          item->GetTouchPosition());
    // The form closes itself once the arena is bought; the plot then holds it.
    co_await step.WaitOnTarget([] { return FirstPlot()->Arena() != nullptr; },
                               [] { return FirstPlot() != nullptr; }, "the first plot");
    // Reached once the plot holds an arena; this closes the overlay and moves the guide on.
    step.End();
}

// Brings in a visitor of the tutorial's own, follows it until it trains, then has the player raise
// teaching income. The visitor is kept as an entity id and looked up at each use, since it may be
// gone after a wait.
engine::Sequence Step2Cor(GuideStep& step)
{
    const int id = ShowGuideVisitor();
    if (id == 0)
    {
        step.Fail("no tutorial visitor can come in");
        co_return;
    }
    // The present test is empty because the visitor does not exist yet and so cannot be gone.
    co_await step.WaitOnTarget([id] { return VisitorOf(id) != nullptr; }, {}, "the tutorial visitor");
    // Stops the visitor while the overlay opens and the tip is typed; SendToReception sets it
    // moving again.
    VisitorOf(id)->StopMove();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, true);
    co_await step.Tip("Guide3");
    co_await step.MoveCamera(VisitorOf(id)->GetTransform()->position());
    // Following starts once the camera has reached the visitor and before the visitor is sent off.
    step.Follow(VisitorOf(id)->GetSceneObject());
    if (!SendToReception(*VisitorOf(id)))
    {
        step.Fail("the club has no reception");
        co_return;
    }
    co_await step.WaitOnTarget([id] { return Trains(*VisitorOf(id)); },
                               [id] { return VisitorOf(id) != nullptr; }, "the tutorial visitor");
    // The camera is let go before it is placed on the arena below, so that it is no longer tied to
    // the visitor.
    step.StopFollowing();
    // The wait ended with the visitor in its training area, so this is the arena and no longer the
    // reception.
    QueueArea* area = VisitorOf(id)->Area();
    const engine::BoxCollider2D* collider = ColliderOf(area);
    if (collider == nullptr)
    {
        step.Fail("the tutorial visitor trains in no arena");
        co_return;
    }
    // Sets the camera there outright, with no wait for it to arrive, unlike MoveCamera.
    GameEntry::MoveCamera->SetPosition(
        step.Controller().GetMoveCameraPosition(area->GetTransform()->position()));
    co_await step.Wait(1.0f);
    co_await step.Tip("Guide4", true);
    step.EnableMask(true);
    // The hole is computed once, so dragging the camera would move the arena out from under it.
    step.EnableGestures(false);
    step.SpotlightObject(*ColliderOf(FirstPlot()));
    co_await step.WaitForFormOpen(
        UIFormId::ExerciseUpgradeForm, [] { return FirstPlot() != nullptr; }, "the first arena");
    step.EnableGestures(true);
    step.ReturnHand();
    // The overlay goes before the upgrade form is worked with; from here the hand hangs under that
    // form instead.
    step.CloseOverlay();
    co_await WaitShown<ExerciseUpgradeForm>(step, UIFormId::ExerciseUpgradeForm);
    ExerciseUpgradeForm* form = OpenForm<ExerciseUpgradeForm>(UIFormId::ExerciseUpgradeForm);
    UpgradeItem* item = form != nullptr ? form->GetTeachingIncomeItem() : nullptr;
    if (item == nullptr)
    {
        step.Fail("the arena upgrade form shows no teaching income");
        co_return;
    }
    // The other buttons go off, so raising teaching income is what the player is left with. The
    // wait that follows ends at level 6, as level 5 still fails "> 5"; an arena already there
    // passes at once.
    form->EnableButtonsExcept(item, false);
    step.ShowHand(form->GetTransform(), item->GetTouchPosition());
    // Teaching income is attribute 3; the arena is the one the player built, whatever its kind.
    co_await step.WaitOnTarget(
        [] { return Guide::FirstBuiltArenaLevel(3) > 5; },
        [] { return OpenForm<ExerciseUpgradeForm>(UIFormId::ExerciseUpgradeForm) != nullptr; },
        "the arena upgrade form");
    // The earlier pointer is not reused after the wait. The form was present in the poll that
    // ended it, but its item may still be null and is tested.
    form = OpenForm<ExerciseUpgradeForm>(UIFormId::ExerciseUpgradeForm);
    item = form->GetTeachingIncomeItem();
    if (item != nullptr)
    {
        item->EnableButton(false);
    }
    form->EnableCloseButton(true);
    step.ShowHand(form->GetTransform(), form->GetCloseButtonPosition());
    co_await step.WaitForFormClosed(UIFormId::ExerciseUpgradeForm);
    step.End();
}

// Has the player tap the reception's counter and raise the first item of its upgrade form, which
// RaiseThenClose then has them close.
engine::Sequence Step3Cor(GuideStep& step)
{
    // The overlay of an earlier step may still be open; this step lets it go before opening its
    // own.
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, true);
    co_await step.Tip("Guide5");
    RegisteredArea* reception = FirstReception();
    // The hole goes on the counter's collider, not on the reception itself, so both are required.
    if (reception == nullptr || reception->Counter == nullptr)
    {
        step.Fail("the club has no reception");
        co_return;
    }
    co_await step.MoveCamera(reception->GetTransform()->position());
    step.EnableMask(true);
    step.EnableGestures(false);
    step.SpotlightObject(*FirstReception()->Counter);
    co_await step.WaitForFormOpen(
        UIFormId::ReceptionUpgradeForm, [] { return FirstReception() != nullptr; }, "the reception");
    step.EnableGestures(true);
    step.ReturnHand();
    step.CloseOverlay();
    co_await WaitShown<ReceptionUpgradeForm>(step, UIFormId::ReceptionUpgradeForm);
    co_await WaitOpenAnimation<ReceptionUpgradeForm>(step, UIFormId::ReceptionUpgradeForm);
    if (ReceptionUpgradeForm* form = OpenForm<ReceptionUpgradeForm>(UIFormId::ReceptionUpgradeForm))
    {
        // Keeps the first item in place under the hand while it is being raised.
        form->EnableScroll(false);
    }
    // Raising ends at level 3, since level 2 still fails "> 2".
    co_await RaiseThenClose<ReceptionUpgradeForm>(
        step, UIFormId::ReceptionUpgradeForm, [](ReceptionUpgradeForm& form) { return form.FirstItem(); },
        [] { return ReceptionLevel() > 2; });
    step.End();
    // This runs after End has moved the guide on. Without a main screen the ad buttons are left as
    // they are, and the step does not fail.
    if (GameForm* main = GameController::Instance().GetGameForm())
    {
        main->ShouldShowAdButtons(true);
    }
}

// Follows the pattern of Step3Cor for the recruit point, with the tip panel at the top and the
// camera sent to its mid-bottom position.
engine::Sequence Step4Cor(GuideStep& step)
{
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, true);
    co_await step.Tip("Guide6");
    co_await step.MoveCamera(GameEntry::MoveCamera->GetMidBottomPosition());
    // Tested after the camera move, with no wait between here and the spotlight, so the collider
    // found is still there when it is used.
    if (RecruitCollider() == nullptr)
    {
        step.Fail("the club has no recruit point");
        co_return;
    }
    step.EnableMask(true);
    step.EnableGestures(false);
    step.SpotlightObject(*RecruitCollider());
    co_await step.WaitForFormOpen(
        UIFormId::RecruitUpgradeForm, [] { return RecruitCollider() != nullptr; }, "the recruit point");
    step.EnableGestures(true);
    step.ReturnHand();
    step.CloseOverlay();
    co_await WaitOpenAnimation<RecruitUpgradeForm>(step, UIFormId::RecruitUpgradeForm);
    co_await WaitShown<RecruitUpgradeForm>(step, UIFormId::RecruitUpgradeForm);
    // Raising ends at level 2, since level 1 still fails "> 1".
    co_await RaiseThenClose<RecruitUpgradeForm>(
        step, UIFormId::RecruitUpgradeForm, [](RecruitUpgradeForm& form) { return form.Item(); },
        [] { return RecruitLevel() > 1; });
    step.End();
    if (GameForm* main = GameController::Instance().GetGameForm())
    {
        main->ActiveSettingButton(true);
    }
}

// Turns the quest button on and leads the player through it. The overlay stays open until End,
// because nothing inside the task form is pointed out.
engine::Sequence StepTaskCor(GuideStep& step)
{
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, true);
    co_await step.Tip("Guide20");
    GameForm* main = GameController::Instance().GetGameForm();
    if (main == nullptr || main->TaskButton() == nullptr)
    {
        step.Fail("the main screen has no quest button");
        co_return;
    }
    main->ActiveTaskButton(true);
    // The pause lies between switching the button on and reading its position. The main screen is
    // looked up again afterwards, as the earlier pointer may no longer hold.
    co_await step.Wait(0.2f);
    GameForm* shown = GameController::Instance().GetGameForm();
    if (shown == nullptr)
    {
        step.Fail("the main screen is gone");
        co_return;
    }
    step.EnableMask(true);
    const engine::Transform* button = shown->TaskButton()->GetTransform();
    // The hand is set off from the button by (50, -50): a button at (600, 300) puts it at (650,
    // 250).
    step.SpotlightElement(*dynamic_cast<const engine::RectTransform*>(button), *shown->GetTransform(),
                          button->position() + engine::Vector3(50.0f, -50.0f, 0.0f));
    co_await step.WaitForFormOpen(
        UIFormId::TaskForm, [] { return GameController::Instance().GetGameForm() != nullptr; },
        "the main screen");
    step.EnableMask(false);
    step.End();
    // Left until after End, when the overlay has been told to close and the bottom buttons can be
    // offered.
    if (GameForm* after = GameController::Instance().GetGameForm())
    {
        after->ActiveBottomButtons(true);
        after->ShowFirstDoubleIncomeGuide();
    }
}

} // namespace Pavondel2

namespace Pavondel2
{

namespace
{
using namespace guide;

// Null while the story page is not open, which the waits below use as their present test.
StoryForm* OpenStoryForm()
{
    return OpenForm<StoryForm>(UIFormId::StoryForm);
}

} // namespace

// Leads to the story page and its second book, then takes one of three ways: a reward to collect,
// a book still locked, or a reward already taken, which needs no further tip.
engine::Sequence StepStoryCor(GuideStep& step)
{
    // The arena upgrade form that raised the places closes first.
    GuideEntry entry;
    entry.MainScreenPresent = true;
    // Holds also demands that the opening story be neither open nor loading, so this waits for
    // that as well as for the main screen.
    co_await step.WaitForEntry(entry);
    co_await engine::WaitUntil(
        [] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm); });
    co_await step.WaitOverlayClosed();
    co_await step.OpenOverlay();
    // Does not wait for the panel to roll open, so the tip starts typing straight away.
    co_await step.ShowPanel(GuideForm::GuidePosition::Top, false);
    co_await step.Tip("Guide58");
    GameForm* main = GameController::Instance().GetGameForm();
    if (main == nullptr || main->BtnStory() == nullptr)
    {
        step.Fail("the main screen has no story button");
        co_return;
    }
    // The button is switched on before it is spotlighted, so the hole and the hand do not point at
    // a hidden one.
    main->ActiveStoryButton(true);
    step.EnableMask(true);
    const engine::Transform* button = main->BtnStory()->GetTransform();
    step.SpotlightElement(*dynamic_cast<const engine::RectTransform*>(button), *main->GetTransform(),
                          button->position() + engine::Vector3(50.0f, -50.0f, 0.0f));
    co_await step.WaitForFormOpen(
        UIFormId::StoryForm, [] { return GameController::Instance().GetGameForm() != nullptr; },
        "the main screen");
    step.EnableMask(false);
    step.ReturnHand();
    // Only moves the panel; its show animation is not restarted.
    MovePanel(step, GuideForm::GuidePosition::Bottom);
    co_await step.Tip("Guide59", true);
    StoryForm* form = OpenStoryForm();
    StoryBookItem* book = form != nullptr ? form->SecondStoryBookItem() : nullptr;
    if (book == nullptr || book->GetStoryData() == nullptr)
    {
        step.Fail("the story page has no second book");
        co_return;
    }
    // Kept as a plain number, so the wait below does not hold on to a book item that could go with
    // the page. If that book is already the current one, the wait ends at once.
    const int index = book->Index();
    step.SpotlightElement(*dynamic_cast<const engine::RectTransform*>(book->GetTransform()),
                          *form->GetTransform(), book->GetTouchPosition());
    co_await step.WaitOnTarget([index] { return OpenStoryForm()->CurItemIndex() == index; },
                               [] { return OpenStoryForm() != nullptr; }, "the story page");
    step.ReturnHand();
    form = OpenStoryForm();
    book = form->SecondStoryBookItem();
    const int storyId = book->GetStoryData()->Id();
    // Both states are read once, so a change while a tip is being typed does not switch branches.
    const bool unlocked = book->IsUnlock();
    const bool taken = SettingExtension::IsStoryRewardGet(storyId);
    if (unlocked && !taken)
    {
        MovePanel(step, GuideForm::GuidePosition::Top);
        co_await step.Tip("Guide61", true);
        // Typing the tip took time, so the page may have closed meanwhile and is looked up and
        // tested again.
        form = OpenStoryForm();
        if (form == nullptr || form->BtnReward() == nullptr)
        {
            step.Fail("the story page is gone");
            co_return;
        }
        step.SpotlightElement(*dynamic_cast<const engine::RectTransform*>(form->BtnReward()->GetTransform()),
                              *form->GetTransform(), form->GetBtnRewardPosition());
        // Watches the stored setting and not the button, so it ends when the reward is recorded as
        // taken.
        co_await step.WaitOnTarget([storyId] { return SettingExtension::IsStoryRewardGet(storyId); },
                                   [] { return OpenStoryForm() != nullptr; }, "the story page");
        step.ReturnHand();
    }
    else if (!unlocked)
    {
        MovePanel(step, GuideForm::GuidePosition::Top);
        co_await step.Tip("Guide60", true);
        form = OpenStoryForm();
        if (form == nullptr || form->TxtUnlock() == nullptr)
        {
            step.Fail("the story page is gone");
            co_return;
        }
        step.EnableMask(true);
        if (GuideForm* overlay = step.Form())
        {
            // Shown, not used: a tap anywhere ends the tip.
            overlay->HitRect(*dynamic_cast<const engine::RectTransform*>(form->TxtUnlock()->GetTransform()),
                             form->GetTransform());
            // HitRect sets a pass area along with the hole, so passing is stopped after it; in the
            // reverse order the text under the hole would take touches again.
            overlay->StopPassEvent();
        }
        // Relies on passing being off: a touch let through the hole would not reach the overlay's
        // tap action.
        co_await step.WaitForTap();
        step.EnableMask(false);
    }
    // Stored before the wait for the page to close, so a stop during that wait still leaves the
    // story marked as guided.
    SettingExtension::SetHasGuidedStory(true);
    // The overlay goes first, so touches reach the page and the player can close it.
    step.CloseOverlay();
    co_await step.WaitForFormClosed(UIFormId::StoryForm);
    // Cleans up without calling GoToNextStep, so the story tour does not move the guide on.
    step.End(false);
}

} // namespace Pavondel2
