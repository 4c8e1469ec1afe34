#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/frame/UIFormId.h"

#include <any>
#include <functional>
#include <optional>
#include <string>

namespace engine
{
class Button;
class CanvasGroup;
class Component;
class SceneObject;
class Slider;
class Transform;
} // namespace engine

namespace framework
{
class UIComponent;
}

namespace Pavondel2
{

class UGuiForm;

// How all game code opens, finds and closes forms: by UIFormId, through the form table ("UIForm").
class UIExtension
{
public:
    UIExtension() = delete;

    // The serial id of the form being opened; nothing for an id without a row (logged) or for a
    // single-instance form that is already open or loading.
    static std::optional<int> OpenUIForm(framework::UIComponent& ui, UIFormId uiFormId,
                                         const std::any& userData = {});
    static std::optional<int> OpenUIForm(framework::UIComponent& ui, int uiFormId,
                                         const std::any& userData = {});

    // Open anywhere when uiGroupName is empty, else in that group.
    static bool HasUIForm(framework::UIComponent& ui, UIFormId uiFormId, const std::string& uiGroupName = {});
    static bool IsLoadingUIForm(framework::UIComponent& ui, UIFormId uiFormId);
    // The first open form of that id, or null.
    static UGuiForm* GetUIForm(framework::UIComponent& ui, UIFormId uiFormId,
                               const std::string& uiGroupName = {});
    // Closes the form at once.
    static void CloseUIForm(framework::UIComponent& ui, UGuiForm& uiForm);

    // The message popup (UIFormId::MessageForm) with a term, with coins / jade / books, or with
    // a tutor's experience.
    static std::optional<int> ShowMessageForm(framework::UIComponent& ui, const std::string& term,
                                              std::optional<int> termParameter = std::nullopt,
                                              const std::string& termParameterStr = {});
    static std::optional<int> ShowMessageForm(framework::UIComponent& ui, double coin, double jadeCoin,
                                              int bookId, int bookCount);
    static std::optional<int> ShowMessageForm(framework::UIComponent& ui, double coin, double jadeCoin);
    static std::optional<int> ShowMessageForm(framework::UIComponent& ui, int exp);
    // Coins short of a price: the rewarded remedy offer (RemedyForm) when the game has one, else the
    // message "Tips_NoMoney".
    static void ShowNotEnoughCoins(framework::UIComponent& ui);

    // Eases the group's opacity to alpha over duration seconds of game time, one step per frame end;
    // the last step writes alpha exactly. Run it on the component that owns the group's form.
    static engine::Sequence FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration);
    // The same for a slider's value.
    static engine::Sequence SmoothValue(engine::Slider& slider, float value, float duration);

    // Where the tutorial's hand points at a control: its world position moved right by share.x of its
    // rect width plus offset.x and down by share.y of its rect height minus offset.y (offset.y is
    // negative to go down). withLocalScale multiplies the shares by the control's local scale. A
    // missing control gives the origin.
    static engine::Vector3 GuideHandPosition(const engine::Component* control, engine::Vector2 share,
                                             engine::Vector2 offset, bool withLocalScale = false);

    // A click action on a button a template may lack (a missing button binds nothing). OnTap plays the
    // tap sound before the action.
    static void OnClick(engine::Button* button, std::function<void()> action);
    static void OnTap(engine::Button* button, std::function<void()> action);

    // The pointing hand of quests and hints. LoadGuideHand loads its template once (awaiting it waits
    // only the first time); PlaceGuideHand then shows `hand` (or a new instance when null) under
    // `parent`, (50, -50) from it at scale 1. Null when the template could not be loaded.
    static constexpr const char* GuideHandAsset = "U_GuideHand";
    static engine::Sequence LoadGuideHand();
    static engine::SceneObject* PlaceGuideHand(engine::SceneObject* hand, engine::Transform& parent);
};

} // namespace Pavondel2
