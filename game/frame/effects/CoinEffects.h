#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>

namespace engine
{
class Component;
class ParticleSystem;
class TextMesh;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// A burst of coins (or jade, by template) at a world position, with the coin sound; hides itself
// 0.7 s after showing.
class CoinEffect : public Entity
{
public:
    static constexpr float Lifetime = 0.7f;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

protected:
    engine::ParticleSystem* m_ParticleSystem = nullptr;

private:
    engine::Sequence HideLater();
};

// A floating "+amount" at a world position: rises 0.6 in 0.4 s, fades ("Fade" on the root, then the
// inner text's own fade) and hides itself.
class CoinTextEffect : public Entity
{
public:
    static constexpr float RiseHeight = 0.6f;
    static constexpr float RiseDuration = 0.4f;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    engine::TextMesh* GetText() const { return m_Text; }
    engine::TextMesh* GetInnerText() const { return m_InnerText; }

    // Seconds of a fade the template does not author.
    static constexpr float DefaultFadeDuration = 0.5f;

protected:
    // One of the two fades: the authored tween when the template has one that can drive the text,
    // else a fade of the text's alpha made here.
    struct Fade
    {
        engine::TweenAnimation* Authored = nullptr;
        engine::TextMesh* Text = nullptr;
        engine::Color Original = engine::Color::White();
        engine::Tween Made;

        void Restart(const engine::Component* owner);
        bool IsDone() const;
        void Rewind();
    };

    engine::TextMesh* m_Text = nullptr;
    engine::TextMesh* m_InnerText = nullptr;
    Fade m_Fade;
    Fade m_InnerFade;
    engine::Tween m_Rise;
    std::shared_ptr<CoinTextEffectData> m_Data;

private:
    engine::Sequence Play();
};

} // namespace Pavondel2
