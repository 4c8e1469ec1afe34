#pragma once

#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/Entity.h"

#include <memory>

namespace Pavondel2
{

class ProgressBar;

// A progress bar shown as an entity over a person (the tutors' exercise and writing progress). It
// hangs under the parent of its ProgressBarData; its owner hides it.
class ProgressBarEntity : public Entity
{
public:
    float Progress() const;
    void UpdateProgress(float progress);

    ProgressBar* GetProgressBar() const { return m_ProgressBar; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;

protected:
    ProgressBar* m_ProgressBar = nullptr;
    std::shared_ptr<ProgressBarData> m_Data;
};

} // namespace Pavondel2
