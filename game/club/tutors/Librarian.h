#pragma once

#include "engine/core/Vector.h"
#include "game/club/people/Trainer.h"

#include <any>
#include <vector>

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class ArrowEffect;

// The librarian of the library corner: walks the corner's points in a loop for ever, and shows an
// arrow over its head while some built arena's next study level is affordable.
class Librarian : public Trainer
{
public:
    // Within this distance (x-y plane) a point counts as reached.
    static constexpr float ReachDistance = 0.01f;

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Walks the points (local positions) from point index, then round and round.
    void MoveTo(int index, const std::vector<engine::Vector3>& points);
    // Faces the local point by mirroring its x scale.
    void LookAt(const engine::Vector3& point);
    // Requests the arrow, or lets it go, by the jade balance and the next study levels.
    void UpdateArrowStatus();

    bool Moving() const { return m_Moving; }
    int TargetIndex() const { return m_TargetIndex; }
    float Speed() const { return m_Speed; }
    const std::vector<engine::Vector3>& Targets() const { return m_Targets; }
    int EffectArrowId() const { return m_EffectArrowId; }
    ArrowEffect* EffectArrow() const { return m_EffectArrow; }

private:
    void OnJadeCoinChanged(const framework::GameEventArgs& e);
    // Some built arena's next study level costs no more than the jade balance.
    static bool IsAnyStudyAffordable();

    int m_EffectArrowId = 0;
    ArrowEffect* m_EffectArrow = nullptr;
    bool m_Moving = false;
    std::vector<engine::Vector3> m_Targets;
    int m_TargetIndex = 0;
    float m_Speed = 1.0f;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
