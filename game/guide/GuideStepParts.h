#pragma once

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"
#include "game/guide/GuideStep.h"

// What the tutorial's step sequences share: the club scene's parts and the forms they wait on.
namespace Pavondel2::guide
{

inline const GameSceneConfigs* SceneConfigs()
{
    const GameScene* scene = GameController::Instance().GetGameScene();
    return scene != nullptr ? scene->Configs() : nullptr;
}

inline TrainingArea* FirstPlot()
{
    const GameSceneConfigs* configs = SceneConfigs();
    return configs != nullptr && !configs->TrainingAreas.empty() ? configs->TrainingAreas.front() : nullptr;
}

inline const engine::BoxCollider2D* ColliderOf(const engine::Component* component)
{
    return component != nullptr ? component->GetSceneObject()->GetComponent<engine::BoxCollider2D>()
                                : nullptr;
}

inline GameForm* Main()
{
    return GameController::Instance().GetGameForm();
}

inline const engine::RectTransform* RectOf(const engine::Component* part)
{
    return part != nullptr ? dynamic_cast<const engine::RectTransform*>(part->GetTransform()) : nullptr;
}

inline void MovePanel(GuideStep& step, GuideForm::GuidePosition position)
{
    if (GuideForm* overlay = step.Form())
    {
        overlay->MoveGuide(position);
    }
}

// Only the hole lets touches through from here on.
inline void StopPass(GuideStep& step)
{
    if (GuideForm* overlay = step.Form())
    {
        overlay->StopPassEvent();
    }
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

// Spotlights a main-screen button, the hand at `hand`, and waits until the form it opens is open (or
// the main screen is gone).
inline engine::Sequence LeadThroughMainButton(GuideStep& step, GameForm& main,
                                              const engine::Component& button, engine::Vector3 hand,
                                              UIFormId form)
{
    step.SpotlightElement(*RectOf(&button), *main.GetTransform(), hand);
    co_await step.WaitForFormOpen(
        form, [] { return Main() != nullptr; }, "the main screen");
}

template <typename TForm> engine::Sequence WaitOpenAnimation(GuideStep& step, UIFormId id)
{
    co_await step.WaitOnTarget([id] { return OpenForm<TForm>(id)->AnimationOpenCompleted(); },
                               [id] { return OpenForm<TForm>(id) != nullptr; }, ToString(id));
}
} // namespace Pavondel2::guide
