/*
 * Drives a floating amount text through its whole showing: OnInit finds the two texts and their
 * fades, OnShow places the effect and writes the amount, and the Play sequence moves it, fades it
 * and asks for the hide. Each text has its own Fade, which hides from Play whether an authored or
 * a made tween is running. OnHide stops everything and puts the colours back, so the same object
 * can be shown again.
 */
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "framework/core/Log.h"
#include "game/frame/Utilities.h"
#include "game/frame/effects/CoinEffects.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{
namespace
{
// An empty id accepts the first tween on the object; otherwise the id has to match exactly. Null
// tells Fade that there is no authored tween.
engine::TweenAnimation* OwnTween(engine::SceneObject& object, std::string_view id)
{
    for (engine::TweenAnimation* tween : object.GetComponents<engine::TweenAnimation>())
    {
        if (id.empty() || tween->id() == id)
        {
            return tween;
        }
    }
    return nullptr;
}
} // namespace

void CoinTextEffect::Fade::Restart(const engine::Component* owner)
{
    Made.Kill();
    Made = {};
    if (Authored != nullptr)
    {
        Authored->DORestart();
        // An authored tween that is not active even after a restart cannot do the fade, so a made
        // one takes over, still using the authored duration.
        if (Authored->GetTween().IsActive())
        {
            return;
        }
    }
    if (Text == nullptr)
    {
        return;
    }
    const float duration = Authored != nullptr ? Authored->duration() : DefaultFadeDuration;
    // The lambdas copy the text pointer instead of reaching through the Fade.
    engine::TextMesh* text = Text;
    Made = engine::DOValue([text] { return text->color().a; },
                           [text](float alpha)
                           {
                               engine::Color color = text->color();
                               color.a = alpha;
                               text->SetColor(color);
                           },
                           0.0f, duration, owner);
}

bool CoinTextEffect::Fade::IsDone() const
{
    // A made tween is asked first, as it exists only where the authored one could not run. With no
    // active tween the fade counts as done, so Play cannot hang on a missing text or a killed
    // tween.
    if (Made.IsActive())
    {
        return !Made.IsPlaying();
    }
    if (Authored != nullptr && Authored->GetTween().IsActive())
    {
        return Authored->IsComplete() || !Authored->IsPlaying();
    }
    return true;
}

void CoinTextEffect::Fade::Rewind()
{
    // Killed before the colour is restored, or a running fade could write its alpha over it again.
    Made.Kill();
    Made = {};
    if (Authored != nullptr && Authored->GetTween().IsActive())
    {
        Authored->DORewind();
    }
    if (Text != nullptr)
    {
        Text->SetColor(Original);
    }
}

void CoinTextEffect::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    engine::SceneObject* root = GetSceneObject();
    m_Text = root->GetComponent<engine::TextMesh>();
    engine::Transform* inner = GetTransform()->Find("Text_CoinInner");
    m_InnerText = inner != nullptr ? inner->GetSceneObject()->GetComponent<engine::TextMesh>() : nullptr;

    m_Fade.Authored = OwnTween(*root, "Fade");
    m_Fade.Text = m_Text;
    m_InnerFade.Authored = inner != nullptr ? OwnTween(*inner->GetSceneObject(), {}) : nullptr;
    m_InnerFade.Text = m_InnerText;
    // The authored colours are taken here, before a fade has lowered their alpha; Rewind returns
    // to them.
    for (Fade* fade : {&m_Fade, &m_InnerFade})
    {
        if (fade->Text != nullptr)
        {
            fade->Original = fade->Text->color();
        }
    }
}

void CoinTextEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<CoinTextEffectData>();
    if (m_Data == nullptr)
    {
        framework::Log::Error("Coin text effect '{0}' needs CoinTextEffectData.", Id());
        return;
    }
    PlaceInWorld(*this, *m_Data);
    const std::string text = engine::Format("{0}{1}", "+", Utilities::FormatFloatValue(m_Data->Coin()));
    for (engine::TextMesh* mesh : {m_Text, m_InnerText})
    {
        if (mesh != nullptr)
        {
            mesh->SetText(text);
        }
    }
    StartSequence(Play());
}

void CoinTextEffect::OnHide(bool isShutdown, const std::any& userData)
{
    Entity::OnHide(isShutdown, userData);
    StopAllSequences();
    m_Rise.Kill();
    m_Rise = {};
    m_Fade.Rewind();
    m_InnerFade.Rewind();
}

engine::Sequence CoinTextEffect::Play()
{
    engine::Transform* transform = GetTransform();
    m_Rise = engine::DOLocalMoveY(transform, transform->position().y + RiseHeight, RiseDuration);
    co_await m_Rise.WaitForCompletion();
    m_Fade.Restart(this);
    m_InnerFade.Restart(this);
    // Both fades already run side by side, so waiting in turn lasts as long as the longer one:
    // with 0.5 s and 0.3 s, about 0.5 s and not 0.8 s.
    co_await engine::WaitUntil([this] { return m_Fade.IsDone(); });
    co_await engine::WaitUntil([this] { return m_InnerFade.IsDone(); });
    HideEffect(*this);
}

} // namespace Pavondel2
