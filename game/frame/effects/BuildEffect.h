#pragma once

#include "engine/sequence/Sequence.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>

namespace engine
{
class TweenAnimation;
}

namespace Pavondel2
{

class ProgressBar;

// The progress bar ("SliderFrame") and the saw ("Saw") over a facility being built. The owner starts
// it with PlayEffect(duration), waits for it and hides it.
class BuildEffect : public Entity
{
public:
    // The bar fills linearly over duration seconds; completion follows 0.1 s later.
    void PlayEffect(float duration);
    engine::WaitUntil WaitForPlayCompletion() const;
    bool PlayCompleted() const { return m_PlayCompleted; }
    // The place of the facility being built, from the spawn data.
    int Index() const;

    ProgressBar* GetProgressBar() const { return m_ProgressBar; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

protected:
    ProgressBar* m_ProgressBar = nullptr;
    engine::TweenAnimation* m_Saw = nullptr;
    std::shared_ptr<BuildEffectData> m_Data;
    bool m_PlayCompleted = false;

private:
    engine::Sequence Play(float duration);
};

} // namespace Pavondel2
