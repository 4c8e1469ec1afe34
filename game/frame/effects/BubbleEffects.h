#pragma once

#include "engine/sequence/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>
#include <string>
#include <utility>

namespace engine
{
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine

namespace Pavondel2
{

// A mood or dialogue bubble over a person (type 11 plain, 24 with a dialogue line). It shows the
// mood sprite ("Angry", "Disappoint", else "Excite") and, for a dialogue, the line's term, which
// follows a change of language; after a whole number of seconds drawn from the
// "BubbleRectangle_Time" range (both ends included) it hides itself.
//
// A dialogue bubble fits its line: the text wraps at its authored maxWidth into lines of about even
// length, the mood sits left of it, the bubble's own sprite is drawn around both and its "Tail" (when
// the template has one) hangs from the middle of its bottom edge.
class BubbleEffect : public Entity
{
public:
    // Room between the bubble's edge and what it holds, and between the mood and the text (local
    // units).
    static constexpr float PaddingX = 0.16f;
    static constexpr float PaddingY = 0.12f;
    static constexpr float MoodGap = 0.08f;
    static constexpr float TailOverlap = 0.05f;

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Lays the mood and the text out and sizes the bubble to them; done again whenever the text has
    // changed by the next update.
    void FitToText();

    // Seconds [least, most]; read from the parameter table at initialisation.
    const std::pair<int, int>& DisplayTimeRange() const { return m_DisplayTime; }
    // The mood sprite shown for an emotion.
    static const char* MoodSpriteName(Pavondel2::Emotion emotion);

protected:
    // Puts the sprite on the renderer when it arrives from the atlas; a sprite that does not arrive
    // (or arrives after this instance is gone) leaves the template's in place.
    void LoadSprite(engine::SpriteRenderer* renderer, const std::string& spriteName,
                    const std::string& atlas);

    engine::SpriteRenderer* m_Back = nullptr;
    engine::Transform* m_Tail = nullptr;
    engine::SpriteRenderer* m_Mood = nullptr;
    engine::TextMesh* m_Text = nullptr;
    // The text the bubble was last fitted to, and the template's wrapping width.
    std::string m_FittedText;
    float m_AuthoredMaxWidth = 0.0f;
    std::pair<int, int> m_DisplayTime{3, 5};
    std::shared_ptr<BubbleEffectData> m_Data;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

private:
    engine::Sequence HideLater(int seconds);
};

// The shared part of the two countdown bubbles: a fill ("Mask/Fill") whose height shows what is left,
// and the tap that tells the owner (press and release less than 10 screen units apart).
class CountdownBubbleEffect : public Entity, public engine::IPointerClickHandler
{
public:
    static constexpr float TapDistance = 10.0f;

    // value 1 full, 0 empty.
    void UpdateProgress(float value);
    float MaxProgress() const { return m_MaxProgress; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    // A release 10 or more screen units from the press is a drag, not a tap.
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    // Fires the bubble's own event with its parent entity as sender.
    virtual void OnTapped() = 0;
    // The entity the bubble hangs on, or null.
    Entity* ParentEntity() const;

    engine::Transform* m_Fill = nullptr;
    // The fill's authored height; 1.4 until initialisation.
    float m_MaxProgress = 1.4f;
    // Lets a sprite that arrives after this instance is gone be ignored.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The reward bubble over a trainee (coin or jade icon); a tap fires TraineeRewardClickedEventArgs.
// Hidden by the trainee.
class BubbleEffectReward : public CountdownBubbleEffect
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;

protected:
    void OnTapped() override;

    engine::SpriteRenderer* m_Reward = nullptr;
    std::shared_ptr<BubbleEffectRewardData> m_Data;
};

// The rest bubble over a resting clerk or trainee; a tap fires ReceptionClickEventArgs. Hidden by
// its owner.
class ReceptionBubbleEffect : public CountdownBubbleEffect
{
protected:
    void OnTapped() override;
};

} // namespace Pavondel2
