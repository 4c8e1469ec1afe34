#pragma once

#include "engine/scene/Component.h"

namespace framework
{

// The scene component that runs the framework: one framework update per engine frame with the
// frame's scaled and unscaled seconds, and the application's focus, pause and quit passed on.
// Put exactly one on the launcher object.
class FrameworkDriver : public engine::Component
{
protected:
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

} // namespace framework
