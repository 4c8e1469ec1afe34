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
// mood sprite ("Angry", "Disappoint", else "Excite") and, for a dialogue, the line's text; after a
// whole number of seconds drawn from the "BubbleRectangle_Time" range (both ends included) it hides
// itself.
class BubbleEffect : public Entity
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    // Seconds [least, most]; read from the parameter table at initialisation.
    const std::pair<int, int>& DisplayTimeRange() const { return m_DisplayTime; }
    // The mood sprite shown for an emotion.
    static const char* MoodSpriteName(Pavondel2::Emotion emotion);

protected:
    // Puts the sprite on the renderer when it arrives from the atlas; a sprite that does not arrive
    // (or arrives after this instance is gone) leaves the template's in place.
    void LoadSprite(engine::SpriteRenderer* renderer, const std::string& spriteName,
                    const std::string& atlas);

    engine::SpriteRenderer* m_Mood = nullptr;
    engine::TextMesh* m_Text = nullptr;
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
