/*
 * Opens, finds and closes forms by id, and offers the fades, taps and guide hand that forms share.
 * An id is first looked up in the DRUIForm table, whose row supplies the asset name and opening
 * rules; the UI component then works with the asset path. The message helpers all end in
 * OpenUIForm with a MessageData as user data. The fades return sequences that their caller has to
 * run. LoadGuideHand has to finish before PlaceGuideHand can create the first hand.
 */
#include "game/frame/ui/UIExtension.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/rows/DRUIForm.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/MessageData.h"
#include "game/frame/ui/UGuiForm.h"

#include <algorithm>
#include <functional>

namespace Pavondel2
{
namespace
{
// Null when the table is not there or has no such row; callers treat both alike.
const DRUIForm* FindRow(int uiFormId)
{
    const auto* table = GameEntry::DataTable->GetDataTable<DRUIForm>();
    return table != nullptr ? table->GetDataRow(uiFormId) : nullptr;
}

// A form's asset path written into one kept string: tutorial steps ask whether a form is open every
// frame. Valid until the next call.
const std::string& FormAssetPath(const DRUIForm& row)
{
    static std::string path;
    AssetUtility::GetUIFormAsset(row.AssetName(), path);
    return path;
}

// time := 0; each frame time += delta and value := start + (target - start) * t, waiting for the
// end of the frame; once time reaches the duration the target is written exactly.
engine::Sequence EaseValue(std::function<float()> get, std::function<void(float)> set, float target,
                           float duration)
{
    // Time advances before the first write, so the value already moves in the first frame. Fading
    // from 0 to 1 over 0.3 seconds with frames of 0.15 writes about 0.5, then 1. Clamp01 stops a
    // long last frame from overshooting. A duration of 0 skips the loop and writes the target at
    // once.
    float time = 0.0f;
    const float start = get();
    while (time < duration)
    {
        time += engine::Time::deltaTime();
        set(start + (target - start) * engine::Mathf::Clamp01(time / duration));
        co_await engine::EndOfFrame();
    }
    set(target);
}
} // namespace

std::optional<int> UIExtension::OpenUIForm(framework::UIComponent& ui, UIFormId uiFormId,
                                           const std::any& userData)
{
    return OpenUIForm(ui, static_cast<int>(uiFormId), userData);
}

// Returns no value when the id has no row or when a second instance is not allowed, so an empty
// result can simply mean that the form is already there.
std::optional<int> UIExtension::OpenUIForm(framework::UIComponent& ui, int uiFormId, const std::any& userData)
{
    const DRUIForm* row = FindRow(uiFormId);
    if (row == nullptr)
    {
        framework::Log::Warning("Can not load UI form '{0}' from data table.", uiFormId);
        return std::nullopt;
    }
    const std::string assetName = AssetUtility::GetUIFormAsset(row->AssetName());
    // Loading counts as open here: without that check, two quick calls would both pass before the
    // first form had appeared.
    if (!row->AllowMultiInstance() && (ui.IsLoadingUIForm(assetName) || ui.HasUIForm(assetName)))
    {
        return std::nullopt;
    }
    return ui.OpenUIForm(assetName, row->UIGroupName(), Constant::AssetPriority::UIFormAsset,
                         row->PauseCoveredUIForm(), userData);
}

// An empty group name searches all groups; otherwise only the named one is asked, and an unknown
// group counts as not having the form.
bool UIExtension::HasUIForm(framework::UIComponent& ui, UIFormId uiFormId, const std::string& uiGroupName)
{
    const DRUIForm* row = FindRow(static_cast<int>(uiFormId));
    if (row == nullptr)
    {
        return false;
    }
    // A reference to the shared path string, so no other FormAssetPath call may come between here
    // and its last use.
    const std::string& assetName = FormAssetPath(*row);
    if (uiGroupName.empty())
    {
        return ui.HasUIForm(assetName);
    }
    const framework::UIGroup* group = ui.GetUIGroup(uiGroupName);
    return group != nullptr && group->HasUIForm(assetName);
}

bool UIExtension::IsLoadingUIForm(framework::UIComponent& ui, UIFormId uiFormId)
{
    const DRUIForm* row = FindRow(static_cast<int>(uiFormId));
    return row != nullptr && ui.IsLoadingUIForm(FormAssetPath(*row));
}

UGuiForm* UIExtension::GetUIForm(framework::UIComponent& ui, UIFormId uiFormId,
                                 const std::string& uiGroupName)
{
    const DRUIForm* row = FindRow(static_cast<int>(uiFormId));
    if (row == nullptr)
    {
        return nullptr;
    }
    const std::string assetName = AssetUtility::GetUIFormAsset(row->AssetName());
    framework::UIForm* form = nullptr;
    if (uiGroupName.empty())
    {
        form = ui.GetUIForm(assetName);
    }
    else
    {
        const framework::UIGroup* group = ui.GetUIGroup(uiGroupName);
        if (group == nullptr)
        {
            return nullptr;
        }
        form = group->GetUIForm(assetName);
    }
    // Null as well when the form's logic is not a UGuiForm, so callers must check the result even
    // for an open form.
    return form != nullptr ? dynamic_cast<UGuiForm*>(form->Logic()) : nullptr;
}

void UIExtension::CloseUIForm(framework::UIComponent& ui, UGuiForm& uiForm)
{
    if (uiForm.GetUIForm() != nullptr)
    {
        ui.CloseUIForm(uiForm.GetUIForm());
    }
}

std::optional<int> UIExtension::ShowMessageForm(framework::UIComponent& ui, const std::string& term,
                                                std::optional<int> termParameter,
                                                const std::string& termParameterStr)
{
    return OpenUIForm(ui, UIFormId::MessageForm, MessageData::Create(term, termParameter, termParameterStr));
}

std::optional<int> UIExtension::ShowMessageForm(framework::UIComponent& ui, double coin, double jadeCoin,
                                                int bookId, int bookCount)
{
    return OpenUIForm(ui, UIFormId::MessageForm, MessageData::Create(coin, jadeCoin, bookId, bookCount));
}

std::optional<int> UIExtension::ShowMessageForm(framework::UIComponent& ui, double coin, double jadeCoin)
{
    return ShowMessageForm(ui, coin, jadeCoin, 0, 0);
}

std::optional<int> UIExtension::ShowMessageForm(framework::UIComponent& ui, int exp)
{
    return OpenUIForm(ui, UIFormId::MessageForm, MessageData::Create(exp));
}

// The remedy form opens only if the controller allows it, the resource component exists and the
// asset is present. If one of these fails, the "Tips_NoMoney" message is shown instead.
void UIExtension::ShowNotEnoughCoins(framework::UIComponent& ui)
{
    // The offer's form may not be shipped yet; the player is still told.
    if (GameController::Instance().AbleToShowAdRemedy() && GameEntry::Resource != nullptr &&
        GameEntry::Resource->HasAsset(AssetUtility::GetUIFormAsset("RemedyForm")))
    {
        OpenUIForm(ui, UIFormId::RemedyForm);
    }
    else
    {
        ShowMessageForm(ui, "Tips_NoMoney");
    }
}

engine::Sequence UIExtension::FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration)
{
    // The sequence runs on after this function has returned, so the lambdas hold a pointer to the
    // group; the group must live as long as the sequence does.
    engine::CanvasGroup* group = &canvasGroup;
    return EaseValue([group] { return group->alpha(); }, [group](float value) { group->SetAlpha(value); },
                     alpha, duration);
}

engine::Sequence UIExtension::SmoothValue(engine::Slider& slider, float value, float duration)
{
    engine::Slider* target = &slider;
    return EaseValue([target] { return target->value(); }, [target](float v) { target->SetValue(v); }, value,
                     duration);
}

// Gives the point a guide hand should aim at: the control's position moved right and down by a
// share of its size, then by the offset. For a 200 by 80 control, share (0.5, 0.5) and offset (10,
// 0), the move is (110, -40). With withLocalScale and a scale of 2, the size counts as 400 by 160
// and the move becomes (210, -80). A null control gives a default vector.
engine::Vector3 UIExtension::GuideHandPosition(const engine::Component* control, engine::Vector2 share,
                                               engine::Vector2 offset, bool withLocalScale)
{
    if (control == nullptr || control->GetSceneObject() == nullptr)
    {
        return {};
    }
    const engine::Transform* transform = control->GetSceneObject()->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    // Without a RectTransform the size is zero, so the share has no effect and only the offset
    // moves the point.
    engine::Vector2 size = rect != nullptr ? engine::Vector2(rect->rect().width, rect->rect().height)
                                           : engine::Vector2(0.0f, 0.0f);
    if (withLocalScale)
    {
        size.x *= transform->localScale().x;
        size.y *= transform->localScale().y;
    }
    // UI space is the reference screen, so the root canvas's scale factor is 1.
    constexpr float scaleFactor = 1.0f;
    const engine::Vector3 moved(share.x * size.x + offset.x, -share.y * size.y + offset.y, 0.0f);
    return transform->position() + moved * scaleFactor;
}

void UIExtension::OnClick(engine::Button* button, std::function<void()> action)
{
    if (button != nullptr)
    {
        button->onClick().AddListener(std::move(action));
    }
}

// OnClick with the tap sound in front. The sound is requested before the action runs, so an action
// that closes the form does not skip it. A null button is ignored by OnClick.
void UIExtension::OnTap(engine::Button* button, std::function<void()> action)
{
    OnClick(button,
            [action = std::move(action)]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                action();
            });
}

engine::Sequence UIExtension::LoadGuideHand()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIFormAsset(GuideHandAsset);
    if (!cache->HasCachedPrefab(path))
    {
        // The callback is empty because the result is picked up from the cache by the wait below.
        cache->LoadPrefab(
            path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
        // The lambda may hold path by reference because path lives in the coroutine's frame, which
        // stays alive while the sequence is suspended.
        co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
    }
}

// Call it again with the hand it returned to move that same hand; a null hand makes it create one
// from the cached prefab. Returns null if the prefab is not cached or can not be instantiated.
engine::SceneObject* UIExtension::PlaceGuideHand(engine::SceneObject* hand, engine::Transform& parent)
{
    if (hand == nullptr)
    {
        std::shared_ptr<const engine::Template> prefab =
            GameEntry::ResourceCache->GetCachedPrefab(AssetUtility::GetUIFormAsset(GuideHandAsset));
        hand = prefab != nullptr ? engine::Instantiate(*prefab, &parent) : nullptr;
        if (hand == nullptr)
        {
            return nullptr;
        }
    }
    // Scale and position are set after the new parent, so a reused hand keeps nothing of its last
    // place: each placement starts at full size, 50 right of and 50 below its anchor.
    hand->GetTransform()->SetParent(&parent);
    hand->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = dynamic_cast<engine::RectTransform*>(hand->GetTransform()))
    {
        rect->SetAnchoredPosition({50.0f, -50.0f});
    }
    // A reused hand may have been hidden since its last use, so it is switched on each time.
    hand->SetActive(true);
    return hand;
}

} // namespace Pavondel2
