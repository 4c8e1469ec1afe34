#pragma once

#include "engine/scene/Component.h"

namespace Pavondel2
{

// The tutorial controller: one per run, on its own scene object "Guide" far off screen. The saved
// "StepId" names the step that comes next.
class Guide : public engine::Component
{
public:
    // Created on first use in the current world.
    static Guide* Instance();
    static bool HasInstance() { return s_Instance != nullptr; }

    void OnEnter();
    void OnLeave();

    bool Guiding() const { return m_Guiding; }
    int StepId() const { return m_StepId; }

    // True while a step sequence runs; the controller enters the tutorial only when it is false.
    bool m_Guiding = false;

protected:
    void OnDestroy() override;

private:
    inline static Guide* s_Instance = nullptr;
    int m_StepId = -1;
};

} // namespace Pavondel2
