#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"

namespace engine
{
class Button;
class RectTransform;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// One counter of the club's inner pool on the main screen: "count/capacity", sliding out sideways to
// show its full label when the pool is full; a tap slides it out or back, and a counter opened by
// hand stays open.
//
// Template type "GameTraineeItem"; fields "type" (0 plain, 1 Force, 2 Agility, 3 Skill), "TxtCount",
// "TxtFull" (their tweens "Fade" and "Show").
class GameTraineeItem : public engine::Component
{
public:
    static constexpr float MoveOffset = 85.0f;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    AdventureType Type() const { return m_Type; }
    bool Expanded() const { return m_Expanded; }
    bool Manual() const { return m_Manual; }
    bool Animating() const { return m_Animating; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }

    void OnInit();
    void OnShow();
    void OnHide();
    void UpdateCount(int capacity, int count);
    void Expand(bool value, bool animated);
    void RewindAnimations();
    void OnTap();

    engine::Text* TxtCount = nullptr;
    engine::Text* TxtFull = nullptr;

private:
    AdventureType m_Type = AdventureType::None;
    engine::Button* m_MainButton = nullptr;
    engine::TweenAnimation* m_AnimationCountFade = nullptr;
    engine::TweenAnimation* m_AnimationFullShow = nullptr;
    engine::Transform* m_CachedTransform = nullptr;
    engine::Vector3 m_OriginalPosition;
    bool m_Expanded = false;
    bool m_Manual = false;
    bool m_Animating = false;
};

} // namespace Pavondel2
