#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/club/areas/BaseArea.h"

namespace engine
{
class TextMesh;
class TweenAnimation;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// The plain pool's count panel at the conversion point: "count/capacity", a pulse when the pool is
// full and some advanced room has room, and a tap opens the conversion form.
//
// Template type "InnerTraineePanel"; field "txtCount" (a text mesh; its tween with id "Zoom" pulses).
class InnerTraineePanel : public BaseArea
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    int Count() const { return m_Count; }
    int Total() const { return m_Total; }
    // The pulse is wanted: the plain pool is full and Force, Agility or Skill has room for an order.
    bool WantsPulse() const;

    void OnInit() override;
    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnHide() override;
    void OnClick() override;
    void UpdateCount();

    engine::TextMesh* TxtCount = nullptr;

private:
    void WriteCount();
    void TryToPlayAnimation();
    void OnAddInnerCapacity(const framework::GameEventArgs& e);
    void OnConsumeInnerTrainee(const framework::GameEventArgs& e);

    engine::TweenAnimation* m_AnimationZoom = nullptr;
    int m_Count = 0;
    int m_Total = 0;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
