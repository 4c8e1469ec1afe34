#pragma once

#include "engine/sequence/Sequence.h"
#include "game/club/people/Trainer.h"

namespace Pavondel2
{

class WipeEffect;

// The builder of a plot: shown for a build, works, and wipes the ground clear with its effect.
class BuildTrainer : public Trainer
{
public:
    static constexpr const char* AnimationWipe = "Trainer1_Wipe";
    static constexpr float BuildActionSpeed = 1.5f;
    static constexpr float BuildActionLength = 0.8f;

    // The wipe effect has been attached.
    bool Ready() const { return m_WipeEffect != nullptr; }

    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;

    void PlayBuildAction();
    // Seconds the build waits on the work, whatever the clip's length.
    float GetBuildActionLength() const { return BuildActionLength; }
    void PlayEffectWipe();
    // Ends at once when there is no wipe effect.
    engine::Sequence WaitForEffectWipeCompletion();

protected:
    WipeEffect* m_WipeEffect = nullptr;
};

} // namespace Pavondel2
