/*
 * Ties the form layer to the engine and the UI framework in two separate set-up steps. The first
 * maps the type names written in templates to the component classes behind them, so a name can be
 * resolved only once it has been registered. The second gives the UI component a way to make group
 * helpers and then adds the groups themselves. Neither step keeps state here, and neither calls
 * the other.
 */
#include "game/frame/ui/FormSetup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "framework/ui/UIComponent.h"
#include "game/adventure/AdventureForm.h"
#include "game/adventure/NewTreasureForm.h"
#include "game/adventure/map/AdventureMapSetup.h"
#include "game/club/business/ConfirmForm.h"
#include "game/club/business/GameInfoForm.h"
#include "game/club/business/GameTraineeItem.h"
#include "game/club/business/MapForm.h"
#include "game/club/business/SourceBarForm.h"
#include "game/club/business/TargetTipForm.h"
#include "game/club/business/TaskForm.h"
#include "game/club/business/TreasureForms.h"
#include "game/club/people/PersonSwichForm.h"
#include "game/club/people/PersonSwitchItem.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ui/LanguageItem.h"
#include "game/frame/ui/LoadingForm.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/MessageForm.h"
#include "game/frame/ui/SettingForm.h"
#include "game/frame/ui/UGuiGroupHelper.h"
#include "game/guide/GuideForm.h"
#include "game/guide/MainStoryForm.h"
#include "game/guide/StoryForm.h"

namespace Pavondel2
{

// Each string is the name a template uses, so it must match the templates letter for letter.
// Renaming a class leaves its string as it is unless the templates change too.
void RegisterFormComponents()
{
    engine::ComponentRegistry::Register<AdventureForm>("AdventureForm");
    // The adventure map's components are registered by their own function, so additions to the map
    // belong there and not in this list.
    RegisterAdventureMapComponents();
    engine::ComponentRegistry::Register<NewTreasureForm>("NewTreasureForm");
    engine::ComponentRegistry::Register<ConfirmForm>("ConfirmForm");
    engine::ComponentRegistry::Register<GameInfoForm>("GameInfoForm");
    engine::ComponentRegistry::Register<GameTraineeItem>("GameTraineeItem");
    engine::ComponentRegistry::Register<MapArenaItem>("MapArenaItem");
    engine::ComponentRegistry::Register<MapForm>("MapForm");
    engine::ComponentRegistry::Register<MapItem>("MapItem");
    engine::ComponentRegistry::Register<TreasureRewardForm>("TreasureRewardForm");
    engine::ComponentRegistry::Register<TreasureUpgradeForm>("TreasureUpgradeForm");
    engine::ComponentRegistry::Register<GuideForm>("GuideForm");
    engine::ComponentRegistry::Register<LanguageItem>("LanguageItem");
    engine::ComponentRegistry::Register<LoadingForm>("LoadingForm");
    engine::ComponentRegistry::Register<Localize>("Localize");
    engine::ComponentRegistry::Register<LongPressButton>("LongPressButton");
    engine::ComponentRegistry::Register<MainStoryForm>("MainStoryForm");
    engine::ComponentRegistry::Register<MessageForm>("MessageForm");
    engine::ComponentRegistry::Register<PersonSwichForm>("PersonSwichForm");
    engine::ComponentRegistry::Register<PersonSwitchItem>("PersonSwitchItem");
    engine::ComponentRegistry::Register<SettingForm>("SettingForm");
    engine::ComponentRegistry::Register<SourceBarForm>("SourceBarForm");
    engine::ComponentRegistry::Register<StoryBookItem>("StoryBookItem");
    engine::ComponentRegistry::Register<StoryForm>("StoryForm");
    engine::ComponentRegistry::Register<TargetTipForm>("TargetTipForm");
    engine::ComponentRegistry::Register<TaskForm>("TaskForm");
}

void SetUpUIGroups(framework::UIComponent& ui)
{
    // Set ahead of the first AddUIGroup, so the factory is in place when a new group needs its
    // helper. The returned pointer refers to a component on the group's own object, not to a
    // separate allocation.
    ui.SetUIGroupHelperFactory([](engine::SceneObject& groupObject) -> framework::IUIGroupHelper*
                               { return groupObject.AddComponent<UGuiGroupHelper>(); });
    int depth = 0;
    // A group's place in this list is its depth, so inserting a name raises the depth of those
    // after it.
    for (const char* group : {"Background", "Default", "Popup", "Guide", "Top"})
    {
        // A group that already exists is left alone and keeps the depth it was added with.
        if (!ui.HasUIGroup(group))
        {
            ui.AddUIGroup(group, depth);
        }
        // Counts existing groups too: if "Default" was already there, "Popup" still gets depth 2.
        ++depth;
    }
}

} // namespace Pavondel2
