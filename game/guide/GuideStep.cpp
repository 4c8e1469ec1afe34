/*
 * Supplies the building blocks a tutorial step is written with: polled waits, the overlay with its
 * hole and tip, the pointing hand and the camera, plus the entry test that decides when a step may
 * start. A step remembers its overlay by serial id alone, and later calls look the form up through
 * Form(), so a closed overlay shows as null. Failures go through Fail, which marks the step, gives
 * back what it holds and then tells the controller. End gives back the same things and may move
 * the guide on.
 */
#include "game/guide/GuideStep.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/Guide.h"

#include <algorithm>
#include <memory>

namespace Pavondel2
{

namespace
{
// A story still loading counts as on screen, so an entry does not hold in the gap before it opens.
bool StoryOnScreen()
{
    return UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::MainStoryForm) ||
           UIExtension::HasUIForm(*GameEntry::UI, UIFormId::MainStoryForm);
}

bool AnyArenaBuilding(const GameScene& scene)
{
    // A null plot or one without an arena counts as not building, and so does a scene without
    // configs.
    const GameSceneConfigs* configs = scene.Configs();
    if (configs == nullptr)
    {
        return false;
    }
    return std::any_of(configs->TrainingAreas.begin(), configs->TrainingAreas.end(),
                       [](const TrainingArea* area)
                       { return area != nullptr && area->Arena() != nullptr && area->Arena()->Building(); });
}
} // namespace

// Each condition that is set can only veto, and the entry holds when none does. The story test
// comes first and applies whatever else is set.
bool GuideEntry::Holds() const
{
    if (StoryOnScreen())
    {
        return false;
    }
    GameController& controller = GameController::Instance();
    const ClubInfo* club = controller.GetClubInfo();
    // With ClubId 2, ClubOrLater lets clubs 2, 3 and up pass; without it only club 2 does. Having
    // no club record fails the test.
    if (ClubId && (club == nullptr || (ClubOrLater ? club->Id < *ClubId : club->Id != *ClubId)))
    {
        return false;
    }
    // A MinArenas of zero or less switches this test off.
    if (MinArenas > 0 && (club == nullptr || static_cast<int>(club->Arenas.size()) < MinArenas))
    {
        return false;
    }
    GameScene* scene = controller.GetGameScene();
    // This has to come before the building test, which dereferences the scene.
    if ((ClubScenePresent || NoneBuilding) && scene == nullptr)
    {
        return false;
    }
    if (NoneBuilding && AnyArenaBuilding(*scene))
    {
        return false;
    }
    if (MainScreenPresent && controller.GetGameForm() == nullptr)
    {
        return false;
    }
    if (ModeReady && !controller.IsReady())
    {
        return false;
    }
    if (NoLoadingForm && UIExtension::HasUIForm(*GameEntry::UI, UIFormId::LoadingForm))
    {
        return false;
    }
    if (OverlayClosed && (UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm) ||
                          UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::GuideForm)))
    {
        return false;
    }
    return true;
}

GuideStep::GuideStep(Guide& guide, int stepId) : m_Guide(guide), m_StepId(stepId) {}

GuideStep::~GuideStep()
{
    // A step stopped from outside (the guide left) gives nothing back here: its forms and hands go
    // with the run.
}

// Looks the overlay up anew by serial id instead of keeping a pointer, so callers must test for
// null and ask again after a wait. It is also null before OpenOverlay and after CloseOverlay.
GuideForm* GuideStep::Form() const
{
    if (!m_FormSerialId)
    {
        return nullptr;
    }
    framework::UIForm* form = GameEntry::UI->GetUIForm(*m_FormSerialId);
    return form != nullptr ? dynamic_cast<GuideForm*>(form->Logic()) : nullptr;
}

engine::Sequence GuideStep::WaitForEntry(const GuideEntry& entry)
{
    // The parameter is a reference, so the conditions are copied into the sequence; the test
    // polled across frames then does not depend on the caller's object.
    const GuideEntry copy = entry;
    co_await engine::WaitUntil([copy] { return copy.Holds(); });
}

engine::Sequence GuideStep::WaitOverlayClosed()
{
    co_await engine::WaitUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::GuideForm); });
}

engine::Sequence GuideStep::WaitOnTarget(std::function<bool()> reached, std::function<bool()> present,
                                         std::string what)
{
    // A failed step never resumes: the controller stops it.
    co_await engine::WaitUntil(
        [&]
        {
            if (m_Failed)
            {
                return false;
            }
            // Tested before reached() in the same poll, so reached() may dereference what
            // present() has just confirmed. An empty present skips this test.
            if (present && !present())
            {
                Fail(what + " is gone");
                return false;
            }
            return reached();
        });
}

void GuideStep::Fail(const std::string& what)
{
    if (m_Failed)
    {
        return;
    }
    // Set before Release, so an undo action that calls Fail again returns at once. The controller
    // is told last, when the step holds nothing any more.
    m_Failed = true;
    framework::Log::Error("Tutorial step {0} stopped: {1}", m_StepId, what);
    Release(true);
    m_Guide.StepFailed();
}

namespace
{
// Hears forms failing to open while it lives; kept in a step's sequence, so a stopped step stops
// listening too.
class FormFailureWatch
{
public:
    // The slash and the dot pin the whole file name: a form called TaskForm gives the marker
    // "/TaskForm.", which a path with "/OtherTaskForm." in it does not contain.
    explicit FormFailureWatch(UIFormId id) : m_Marker("/" + std::string(ToString(id)) + ".")
    {
        GameEntry::Event->Subscribe(
            framework::OpenUIFormFailureEventArgs::EventId(), this,
            [this](const void*, const framework::GameEventArgs& e)
            {
                const auto& failure = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
                // Once true it stays true; later events about other forms cannot clear it.
                m_Failed = m_Failed || failure.UIFormAssetName.find(m_Marker) != std::string::npos;
            });
    }
    ~FormFailureWatch()
    {
        // At shutdown the event service may be gone before the sequence.
        if (GameEntry::Event != nullptr)
        {
            GameEntry::Event->Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId(), this);
        }
    }
    // The subscription is tied to this address and its handler captures this, so a copied watch
    // would hear nothing itself.
    FormFailureWatch(const FormFailureWatch&) = delete;
    FormFailureWatch& operator=(const FormFailureWatch&) = delete;

    bool Failed() const { return m_Failed; }

private:
    std::string m_Marker;
    bool m_Failed = false;
};
} // namespace

engine::Sequence GuideStep::WaitForFormOpen(UIFormId id, std::function<bool()> present, std::string what)
{
    // A form of that id that fails to open ends the wait too.
    const FormFailureWatch watch(id);
    co_await engine::WaitUntil(
        [&]
        {
            if (m_Failed)
            {
                return false;
            }
            // The watch subscribes when this sequence starts, so it hears only failures from then
            // on.
            if (watch.Failed())
            {
                Fail(std::string("the form ") + ToString(id) + " failed to open");
                return false;
            }
            if (present && !present())
            {
                Fail(what + " is gone");
                return false;
            }
            // A form still loading does not count as open, so the caller can look it up right
            // after the wait.
            return UIExtension::HasUIForm(*GameEntry::UI, id) &&
                   !UIExtension::IsLoadingUIForm(*GameEntry::UI, id);
        });
}

engine::Sequence GuideStep::WaitForFormClosed(int serialId)
{
    co_await engine::WaitUntil(
        [serialId]
        { return !GameEntry::UI->HasUIForm(serialId) && !GameEntry::UI->IsLoadingUIForm(serialId); });
}

engine::Sequence GuideStep::WaitForFormClosed(UIFormId id)
{
    // Loading counts as not closed, so a form about to appear keeps the wait going.
    co_await engine::WaitUntil(
        [id] {
            return !UIExtension::HasUIForm(*GameEntry::UI, id) &&
                   !UIExtension::IsLoadingUIForm(*GameEntry::UI, id);
        });
}

engine::Sequence GuideStep::WaitForTap()
{
    // Cleared first, so a tap from an earlier wait does not end this one.
    m_Tapped = false;
    GuideForm* form = Form();
    if (form == nullptr)
    {
        // No return is needed after this: the wait below stays false once the step has failed.
        Fail("the overlay to tap is not open");
    }
    else
    {
        form->SubscribeClickAction([this] { m_Tapped = true; });
    }
    co_await WaitOnTarget([this] { return m_Tapped; }, [this] { return Form() != nullptr; }, "the overlay");
    if (GuideForm* open = Form())
    {
        // The action captures this step, so it is taken off the overlay once the tap has come.
        open->UnsubscribeClickAction();
    }
}

engine::Sequence GuideStep::Wait(float seconds)
{
    co_await engine::WaitForSeconds(seconds);
}

engine::Sequence GuideStep::OpenOverlay()
{
    m_FormSerialId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::GuideForm);
    if (!m_FormSerialId)
    {
        Fail("the overlay could not be opened");
    }
    co_await engine::WaitUntil(
        [this]
        {
            // Opening may give no serial id. Fail has then set m_Failed, and testing that first
            // keeps the empty id from being dereferenced.
            if (m_Failed || GameEntry::UI->IsLoadingUIForm(*m_FormSerialId))
            {
                return false;
            }
            // No longer loading and still not found means the opening failed.
            if (Form() == nullptr)
            {
                Fail("the overlay failed to open");
                return false;
            }
            return true;
        });
}

engine::Sequence GuideStep::ShowPanel(GuideForm::GuidePosition position, bool waitShown)
{
    GuideForm* form = Form();
    if (form == nullptr)
    {
        Fail("the overlay is not open");
        co_return;
    }
    form->PlayAnimationGuideShow(position);
    if (!waitShown)
    {
        co_return;
    }
    co_await form->WaitForGuideShowCompleted();
}

engine::Sequence GuideStep::Tip(const std::string& term, bool brushFirst)
{
    GuideForm* form = Form();
    if (form == nullptr)
    {
        Fail("the overlay is not open");
        co_return;
    }
    if (brushFirst)
    {
        // The brush tween is started but not awaited, so it plays alongside the typing.
        form->PlayAnimationBrush();
    }
    engine::Tween typing = form->ChangeTip(term);
    co_await typing.WaitForCompletion();
}

void GuideStep::EnableMask(bool enable)
{
    if (GuideForm* form = Form())
    {
        form->EnableMask(enable);
    }
}

void GuideStep::SpotlightObject(const engine::BoxCollider2D& collider, engine::Vector2 handOffset)
{
    GuideForm* form = Form();
    const engine::Camera* camera = GameEntry::MoveCamera->CurrentCamera();
    if (form == nullptr || camera == nullptr)
    {
        Fail("there is no overlay or camera to show a scene object with");
        return;
    }
    form->HitCollider(collider, *camera);
    // The hand hangs under the overlay, at the collider's centre on screen plus the offset: centre
    // (300, 200) and offset (20, -10) put it at (320, 190), with z 0.
    const engine::Vector3 screen = m_Guide.WorldToScreenPoint(collider.bounds().center);
    ShowHand(form->GetTransform(), {screen.x + handOffset.x, screen.y + handOffset.y, 0.0f});
}

void GuideStep::SpotlightElement(const engine::RectTransform& element, engine::Transform& form,
                                 const engine::Vector3& handPosition)
{
    GuideForm* overlay = Form();
    if (overlay == nullptr)
    {
        Fail("the overlay is not open");
        return;
    }
    overlay->HitRect(element, &form);
    // Here the hand hangs under the element's own form, not under the overlay as in
    // SpotlightObject, so it does not depend on the overlay staying open.
    ShowHand(&form, handPosition);
}

void GuideStep::CloseOverlay()
{
    if (GuideForm* form = Form())
    {
        form->Close();
    }
    // Forgetting the id makes Form() null from here on, until the next OpenOverlay.
    m_FormSerialId.reset();
}

void GuideStep::ShowHand(engine::Transform* parent, const engine::Vector3& position)
{
    // Giving the old hand back first keeps the step to one hand at most; calling ShowHand again is
    // how a step moves its hand on.
    ReturnHand();
    m_Hand = m_Guide.GetAvailableGuideHand(parent, position);
}

void GuideStep::ReturnHand()
{
    const std::vector<engine::SceneObject*>& inUse = m_Guide.m_HandsInUse;
    // A hand that went with its form is no longer the guide's to give back.
    if (m_Hand != nullptr && std::find(inUse.begin(), inUse.end(), m_Hand) != inUse.end())
    {
        m_Guide.PushGuideHand(m_Hand);
    }
    m_Hand = nullptr;
}

engine::Sequence GuideStep::MoveCamera(const engine::Vector3& position, float speedFactor)
{
    BICamera* camera = GameEntry::MoveCamera;
    // A speedFactor of 2 doubles CameraSpeed. The route is a single point, the camera position the
    // controller works out for the target.
    camera->MoveTo(Guide::CameraSpeed * speedFactor, {m_Guide.GetMoveCameraPosition(position)});
    co_await camera->WaitForManualMoveCompleted();
}

void GuideStep::EnableGestures(bool enable)
{
    // The camera's flag is the opposite of this parameter. m_GesturesOff records what this step
    // did, so the cleanup turns gestures on only if the step had turned them off.
    GameEntry::MoveCamera->SetDisableGesture(!enable);
    m_GesturesOff = !enable;
}

void GuideStep::Follow(engine::SceneObject* target)
{
    GameEntry::MoveCamera->FollowTarget(target);
    m_Following = target != nullptr;
}

void GuideStep::StopFollowing()
{
    // The camera is let go only if this step made it follow something; a target set elsewhere is
    // left alone.
    if (m_Following)
    {
        GameEntry::MoveCamera->FollowTarget(nullptr);
    }
    m_Following = false;
}

void GuideStep::OnRelease(std::function<void()> undo)
{
    m_Undo.push_back(std::move(undo));
}

void GuideStep::Undo()
{
    // Latest first, and each once.
    std::vector<std::function<void()>> undo;
    // The list is emptied before anything runs, so an undo that leads back here finds nothing to
    // repeat, and one that registers another does not disturb the loop. Registered as A then B,
    // they run as B then A.
    undo.swap(m_Undo);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    {
        (*it)();
    }
}

void GuideStep::End(bool advance)
{
    Undo();
    // The hand may hang under the overlay, so it goes back to the pool before the overlay closes.
    ReturnHand();
    CloseOverlay();
    StopFollowing();
    if (m_GesturesOff)
    {
        EnableGestures(true);
    }
    // A second End still cleans up but does not advance again, and an End after a failure does not
    // advance at all.
    if (advance && !m_Ended && !m_Failed)
    {
        m_Guide.GoToNextStep();
    }
    m_Ended = true;
}

void GuideStep::Release(bool failed)
{
    if (failed)
    {
        // Nothing the step set up may stand in the player's way any more.
        if (GuideForm* form = Form())
        {
            form->ForcePassEvent();
            form->EnableMask(false);
        }
    }
    // These calls find nothing to do when the step holds nothing, so Release after End, or a
    // second Release, changes nothing more. Unlike End, this neither advances the guide nor marks
    // the step as ended.
    Undo();
    ReturnHand();
    CloseOverlay();
    StopFollowing();
    if (m_GesturesOff)
    {
        EnableGestures(true);
    }
}

} // namespace Pavondel2
