/*
 * Runs the bubbles that hang over other entities: one kind closes by itself after a drawn time,
 * the countdown kind shows a shrinking fill and reports taps. Initialisation finds the template's
 * parts and keeps their authored sizes, which later calls scale from. Each show then attaches the
 * bubble through its spawn data, resets the contents and requests the icon where there is one,
 * which a callback delivers. The mood bubble also measures its text and sizes itself around it.
 * Hiding stops the sequences, so that an instance can be shown again.
 */
#include "game/frame/effects/BubbleEffects.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/FontMetrics.h"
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
// A missing child gives null instead of a failure, so callers keep the pointer and test it before
// use.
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
    {
        return;
    }
    // The callback holds only a weak reference. A shared one would itself keep the flag alive,
    // expired() would never turn true, and a late sprite would be written through a dangling
    // renderer pointer.
    std::weak_ptr<bool> watch = alive;
    GameEntry::ResourceCache->LoadSpriteFromSpriteAtlas(
        spriteName, atlas,
        [watch, renderer](const std::string&, std::shared_ptr<const engine::Sprite> sprite,
                          const std::string&)
        {
            if (sprite != nullptr && !watch.expired())
            {
                renderer->SetSprite(std::move(sprite));
            }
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
    m_Back = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    m_Mood = PartAt<engine::SpriteRenderer>(*GetTransform(), "Mood");
    m_Text = PartAt<engine::TextMesh>(*GetTransform(), "Text");
    m_Tail = GetTransform()->Find("Tail");
    if (m_Text != nullptr)
    {
        // Must be read before the first fit: FitToText narrows the text's maxWidth, so a later
        // reading could take one line's narrowed width for the template's.
        m_AuthoredMaxWidth = m_Text->maxWidth();
    }

    const framework::DataTable<DRParam>* table = GameEntry::DataTable->GetDataTable<DRParam>();
    const DRParam* row = table != nullptr ? DRParam::Find(*table, "BubbleRectangle_Time") : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("The parameter 'BubbleRectangle_Time' is missing; bubbles stay {0} to {1} s.",
                                m_DisplayTime.first, m_DisplayTime.second);
        return;
    }
    // If the cell cannot be read as a pair, the exception comes before the assignment and the
    // earlier range stays in force.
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
    const DRDialog* dialog = m_Data->Dialog();
    if (dialog != nullptr)
    {
        // The dialogue row's own emotion outranks the one in the spawn data.
        emotion = dialog->Emotion();
    }
    if (m_Text != nullptr)
    {
        if (dialog != nullptr)
        {
            LocalizationExtension::SetTerm(*m_Text, dialog->Text());
        }
        else
        {
            // A reused bubble says nothing of its last line.
            LocalizationExtension::EnableLocalize(*m_Text, false);
            m_Text->SetText({});
        }
    }
    LoadSprite(m_Mood, MoodSpriteName(emotion), "Scene");
    // Comes after the text is set, because the fit measures whatever the text holds at that
    // moment.
    FitToText();

    const auto [least, most] = m_DisplayTime;
    StartSequence(HideLater(engine::Random::Shared().RangeInclusive(least, most)));
}

void BubbleEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    // A timer left over from this show would otherwise hide the bubble during its next one.
    StopAllSequences();
    // Renderers switched off while the bubble was shown are switched on again for the next show.
    RendererExtensions::SetRenderersEnabled(*GetSceneObject(), true);
}

void BubbleEffect::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    // The line is a term: a change of language gives it another text and the bubble another size.
    if (m_Text != nullptr && m_Text->text() != m_FittedText)
    {
        FitToText();
    }
}

void BubbleEffect::FitToText()
{
    if (m_Text == nullptr || m_Back == nullptr)
    {
        return;
    }
    m_FittedText = m_Text->text();
    engine::IFontMetrics& metrics = engine::IFontMetrics::Current();

    // Lines of about even length: as many as the authored width needs, at the narrowest width (from
    // an even share of the whole line, by half characters) that still needs no more of them; a
    // punctuation mark that may not start a line can make the even share too narrow.
    m_Text->SetMaxWidth(0.0f);
    const float single = m_Text->Layout(metrics).width;
    m_Text->SetMaxWidth(m_AuthoredMaxWidth);
    if (m_AuthoredMaxWidth > 0.0f && single > m_AuthoredMaxWidth)
    {
        const size_t lines = m_Text->Layout(metrics).lines.size();
        // The lower bound of 1 guarantees that the width grows and the loop ends, even with a font
        // size of 0.
        const float step = std::max(1.0f, static_cast<float>(m_Text->fontSize()) * 0.5f);
        for (float width = single / static_cast<float>(lines); width < m_AuthoredMaxWidth; width += step)
        {
            m_Text->SetMaxWidth(width);
            if (m_Text->Layout(metrics).lines.size() <= lines)
            {
                break;
            }
            // Undoes the failed try, so that a search without a hit ends on the authored width and
            // not on the last one tried.
            m_Text->SetMaxWidth(m_AuthoredMaxWidth);
        }
    }
    const engine::TextLayoutResult layout = m_Text->Layout(metrics);
    const engine::Vector3 textScale = m_Text->GetTransform()->localScale();
    // Layout pixels become local units here. The absolute scale keeps the size positive for a
    // mirrored text, and an empty text counts as no width at all.
    const float textWidth =
        m_FittedText.empty() ? 0.0f : layout.width / engine::TextMesh::PixelsPerUnit * std::fabs(textScale.x);
    const float textHeight = layout.height / engine::TextMesh::PixelsPerUnit * std::fabs(textScale.y);

    engine::Vector2 mood;
    if (m_Mood != nullptr)
    {
        // The mood sprites share one size; before the first arrives, the template's stands in.
        const engine::Sprite* sprite = m_Mood->sprite();
        const engine::Vector3 scale = m_Mood->GetTransform()->localScale();
        const engine::Vector2 pixels = sprite != nullptr ? sprite->Size : engine::Vector2(56.0f, 56.0f);
        mood = {pixels.x / engine::SpriteRenderer::PixelsPerUnit * std::fabs(scale.x),
                pixels.y / engine::SpriteRenderer::PixelsPerUnit * std::fabs(scale.y)};
    }
    // The gap exists only between two things; with the mood or the text absent it would push the
    // other off centre.
    const float gap = textWidth > 0.0f && mood.x > 0.0f ? MoodGap : 0.0f;
    // Example: a mood 0.5 wide and a text 2.0 wide give 0.32 + 0.5 + 0.08 + 2.0 = 2.9, so the left
    // edge is at -1.45. The mood's centre lands at -1.04 and the text starts at -0.71, ending at
    // 1.29, which leaves the same 0.16 on the right.
    const float width = PaddingX * 2.0f + mood.x + gap + textWidth;
    const float height = PaddingY * 2.0f + std::max(mood.y, textHeight);
    m_Back->SetDrawSize({width, height});

    // Left to right from the bubble's left edge, all on its middle line.
    const float left = -width * 0.5f;
    if (m_Mood != nullptr)
    {
        m_Mood->GetTransform()->SetLocalPosition({left + PaddingX + mood.x * 0.5f, 0.0f, 0.0f});
    }
    // The position below is the text's left edge, so the anchor must be on the left too; a centred
    // text would run back over the mood.
    m_Text->SetAnchor(engine::TextAnchor::MiddleLeft);
    m_Text->GetTransform()->SetLocalPosition({left + PaddingX + mood.x + gap, 0.0f, 0.0f});
    // The tail hangs from the bottom edge, over its outline.
    if (m_Tail != nullptr)
    {
        m_Tail->SetLocalPosition({0.0f, -height * 0.5f + TailOverlap, 0.0f});
    }
}

engine::Sequence BubbleEffect::HideLater(int seconds)
{
    // OnHide stops this wait when the bubble is hidden earlier by someone else.
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    HideEffect(*this);
}

// ---- CountdownBubbleEffect ----

void CountdownBubbleEffect::UpdateProgress(float value)
{
    if (m_Fill == nullptr)
    {
        return;
    }
    engine::Vector3 scale = m_Fill->localScale();
    // Scales from the authored height and not from the current one, so repeated calls do not
    // compound: 1.4 at value 0.25 gives 0.35. The value is not clamped; callers keep it within 0
    // to 1.
    scale.y = m_MaxProgress * value;
    m_Fill->SetLocalScale(scale);
}

void CountdownBubbleEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_Fill = GetTransform()->Find("Mask/Fill");
    if (m_Fill != nullptr)
    {
        // Taken before any progress is applied; once the fill has shrunk, its scale no longer
        // tells the full height.
        m_MaxProgress = m_Fill->localScale().y;
    }
}

void CountdownBubbleEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    // A reused instance still has the fill height of its last countdown.
    UpdateProgress(1.0f);
    if (auto data = GetEntityDataAs<ChildEntityData>())
    {
        AttachChildEntity(*this, *data);
    }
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
    // Measures the straight distance, so a move of 6 by 8 is exactly 10 and already counts as a
    // drag.
    if (std::sqrt(dx * dx + dy * dy) >= TapDistance)
    {
        return;
    }
    OnTapped();
}

Entity* CountdownBubbleEffect::ParentEntity() const
{
    // Looked up anew at each call, so it follows a change of parent; the cast gives null for a
    // parent of another type.
    return dynamic_cast<Entity*>(GameEntry::Entity->GetParentEntity(Id()));
}

// ---- BubbleEffectReward ----

void BubbleEffectReward::OnInit(const std::any& userData)
{
    // The base finds the fill and records its height, which the first show relies on.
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
    // Every currency other than jade gets the coin icon.
    LoadSpriteInto(m_Reward, m_Data->Currency == Currency::JadeCoin ? "U_Jade" : "U_Coin0", "UI", m_Alive);
}

void BubbleEffectReward::OnTapped()
{
    const Entity* parent = ParentEntity();
    // The sender travels as the untyped address of the Entity part, so a receiver must compare it
    // with its own Entity pointer; another base of the same object may have a different address.
    // Without a parent the event still fires, with a null sender.
    GameEntry::Event->Fire(static_cast<const void*>(parent), TraineeRewardClickedEventArgs::Fill(1));
}

// ---- ReceptionBubbleEffect ----

void ReceptionBubbleEffect::OnTapped()
{
    const Entity* parent = ParentEntity();
    // The sender is the parent and not the bubble, so a listener can tell which person was tapped.
    GameEntry::Event->Fire(static_cast<const void*>(parent), ReceptionClickEventArgs::Fill(1));
}

} // namespace Pavondel2
