#include "game/frame/effects/BubbleEffects.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/data/DataRowCells.h"
#include "game/data/rows/DRDialog.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/DynamicRenderHelper.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/effects/TraineeRewardClickedEventArgs.h"

#include <cmath>

namespace Pavondel2
{
namespace
{
template <class T> T* PartAt(const engine::Transform& root, std::string_view path)
{
    engine::Transform* part = root.Find(path);
    return part != nullptr ? part->GetSceneObject()->GetComponent<T>() : nullptr;
}

// Puts the sprite on the renderer when it arrives; alive tells whether the asker is still there.
void LoadSpriteInto(engine::SpriteRenderer* renderer, const std::string& spriteName, const std::string& atlas,
                    const std::shared_ptr<bool>& alive)
{
    if (renderer == nullptr)
        return;
    std::weak_ptr<bool> watch = alive;
    GameEntry::ResourceCache->LoadSpriteFromSpriteAtlas(
        spriteName, atlas,
        [watch, renderer](const std::string&, std::shared_ptr<const engine::Sprite> sprite,
                          const std::string&)
        {
            if (sprite != nullptr && !watch.expired())
                renderer->SetSprite(std::move(sprite));
        });
}
} // namespace

// ---- BubbleEffect ----

const char* BubbleEffect::MoodSpriteName(Pavondel2::Emotion emotion)
{
    switch (emotion)
    {
    case Pavondel2::Emotion::Angry:
        return "Angry";
    case Pavondel2::Emotion::Disappoint:
        return "Disappoint";
    default:
        return "Excite";
    }
}

void BubbleEffect::LoadSprite(engine::SpriteRenderer* renderer, const std::string& spriteName,
                              const std::string& atlas)
{
    LoadSpriteInto(renderer, spriteName, atlas, m_Alive);
}

void BubbleEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Mood = PartAt<engine::SpriteRenderer>(*GetTransform(), "Mood");
    m_Text = PartAt<engine::TextMesh>(*GetTransform(), "Text");

    const framework::DataTable<DRParam>* table = GameEntry::DataTable->GetDataTable<DRParam>();
    const DRParam* row = table != nullptr ? DRParam::Find(*table, "BubbleRectangle_Time") : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("The parameter 'BubbleRectangle_Time' is missing; bubbles stay {0} to {1} s.",
                                m_DisplayTime.first, m_DisplayTime.second);
        return;
    }
    try
    {
        m_DisplayTime = row->IntPair();
    }
    catch (const DataRowException& e)
    {
        framework::Log::Warning("{0}", e.what());
    }
}

void BubbleEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<BubbleEffectData>();
    if (m_Data == nullptr)
    {
        framework::Log::Error("Bubble effect '{0}' needs BubbleEffectData.", Id());
        return;
    }
    AttachChildEntity(*this, *m_Data);

    Pavondel2::Emotion emotion = m_Data->Emotion();
    if (const DRDialog* dialog = m_Data->Dialog())
    {
        if (m_Text != nullptr)
            m_Text->SetText(LocalizationExtension::Translate(dialog->Text()));
        emotion = dialog->Emotion();
    }
    LoadSprite(m_Mood, MoodSpriteName(emotion), "Scene");

    const auto [least, most] = m_DisplayTime;
    StartSequence(HideLater(engine::Random::Shared().RangeInclusive(least, most)));
}

void BubbleEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    StopAllSequences();
    RendererExtensions::SetRenderersEnabled(*GetSceneObject(), true);
}

engine::Sequence BubbleEffect::HideLater(int seconds)
{
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    HideEffect(*this);
}

// ---- CountdownBubbleEffect ----

void CountdownBubbleEffect::UpdateProgress(float value)
{
    if (m_Fill == nullptr)
        return;
    engine::Vector3 scale = m_Fill->localScale();
    scale.y = m_MaxProgress * value;
    m_Fill->SetLocalScale(scale);
}

void CountdownBubbleEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Fill = GetTransform()->Find("Mask/Fill");
    if (m_Fill != nullptr)
        m_MaxProgress = m_Fill->localScale().y;
}

void CountdownBubbleEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    UpdateProgress(1.0f);
    if (auto data = GetEntityDataAs<ChildEntityData>())
        AttachChildEntity(*this, *data);
}

void CountdownBubbleEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    StopAllSequences();
    RendererExtensions::SetRenderersEnabled(*GetSceneObject(), true);
}

void CountdownBubbleEffect::OnPointerClick(engine::PointerEventData& eventData)
{
    const float dx = eventData.position.x - eventData.pressPosition.x;
    const float dy = eventData.position.y - eventData.pressPosition.y;
    if (std::sqrt(dx * dx + dy * dy) >= TapDistance)
        return;
    OnTapped();
}

Entity* CountdownBubbleEffect::ParentEntity() const
{
    return dynamic_cast<Entity*>(GameEntry::Entity->GetParentEntity(Id()));
}

// ---- BubbleEffectReward ----

void BubbleEffectReward::OnInit(const std::any& userData)
{
    CountdownBubbleEffect::OnInit(userData);
    m_Reward = PartAt<engine::SpriteRenderer>(*GetTransform(), "Reward");
}

void BubbleEffectReward::OnShow(const std::any& userData)
{
    CountdownBubbleEffect::OnShow(userData);
    m_Data = GetEntityDataAs<BubbleEffectRewardData>();
    if (m_Data == nullptr)
    {
        framework::Log::Error("Reward bubble '{0}' needs BubbleEffectRewardData.", Id());
        return;
    }
    LoadSpriteInto(m_Reward, m_Data->Currency == Currency::JadeCoin ? "U_Jade" : "U_Coin0", "UI", m_Alive);
}

void BubbleEffectReward::OnTapped()
{
    const Entity* parent = ParentEntity();
    GameEntry::Event->Fire(static_cast<const void*>(parent), TraineeRewardClickedEventArgs::Fill(1));
}

// ---- ReceptionBubbleEffect ----

void ReceptionBubbleEffect::OnTapped()
{
    const Entity* parent = ParentEntity();
    GameEntry::Event->Fire(static_cast<const void*>(parent), ReceptionClickEventArgs::Fill(1));
}

} // namespace Pavondel2
