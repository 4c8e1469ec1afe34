#include "game/guide/GuideSteps.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/BuildItem.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/GuideStep.h"

namespace Pavondel2
{

namespace
{
const GameSceneConfigs* SceneConfigs()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    return scene != nullptr ? scene->Configs() : nullptr;
}

TrainingArea* FirstPlot()
{
    const GameSceneConfigs* configs = SceneConfigs();
    return configs != nullptr && !configs->TrainingAreas.empty() ? configs->TrainingAreas.front() : nullptr;
}

const engine::BoxCollider2D* ColliderOf(const engine::Component* component)
{
    return component != nullptr ? component->GetSceneObject()->GetComponent<engine::BoxCollider2D>()
                                : nullptr;
}

template <typename TForm> TForm* OpenForm(UIFormId id)
{
    return dynamic_cast<TForm*>(UIExtension::GetUIForm(*GameEntry::UI, id));
}

// Until the form of that id is gone or its flag says it has shown its items.
template <typename TForm> engine::Sequence WaitShown(GuideStep& step, UIFormId id)
{
    co_await step.WaitOnTarget([id] { return OpenForm<TForm>(id)->ShowCompleted(); },
                               [id] { return OpenForm<TForm>(id) != nullptr; }, ToString(id));
}

template <typename TForm> engine::Sequence WaitOpenAnimation(GuideStep& step, UIFormId id)
{
    co_await step.WaitOnTarget([id] { return OpenForm<TForm>(id)->AnimationOpenCompleted(); },
                               [id] { return OpenForm<TForm>(id) != nullptr; }, ToString(id));
}
} // namespace

engine::Sequence Step1Cor(GuideStep& step)
{
    step.EnableGestures(false);
    co_await step.OpenOverlay();
    co_await step.ShowPanel(GuideForm::GuidePosition::Bottom, true);
    co_await step.Tip("Guide1");
    co_await step.WaitForTap();
    co_await step.Tip("Guide2", true);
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
    step.SpotlightObject(*ColliderOf(FirstPlot()));
    co_await step.WaitForFormOpen(
        UIFormId::BuildForm, [] { return FirstPlot() != nullptr; }, "the first plot");
    step.EnableGestures(true);
    step.ReturnHand();
    step.EnableMask(false);
    co_await WaitOpenAnimation<BuildForm>(step, UIFormId::BuildForm);
    co_await WaitShown<BuildForm>(step, UIFormId::BuildForm);
    BuildForm* form = OpenForm<BuildForm>(UIFormId::BuildForm);
    BuildItem* item = form != nullptr ? form->GetFirstItem() : nullptr;
    if (item == nullptr)
    {
        step.Fail("the build form shows no arena");
        co_return;
    }
    form->EnableScroll(false);
    step.SpotlightElement(*dynamic_cast<engine::RectTransform*>(item->GetTransform()), *form->GetTransform(),
                          item->GetTouchPosition());
    // The form closes itself once the arena is bought; the plot then holds it.
    co_await step.WaitOnTarget([] { return FirstPlot()->Arena() != nullptr; },
                               [] { return FirstPlot() != nullptr; }, "the first plot");
    step.End();
}

} // namespace Pavondel2
