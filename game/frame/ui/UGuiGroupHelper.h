#pragma once

#include "engine/scene/Component.h"
#include "framework/ui/IUIGroupHelper.h"

namespace engine
{
class Canvas;
}

namespace Pavondel2
{

// Sits on each UI group's object: the group's canvas sorts at depth × DepthFactor.
class UGuiGroupHelper : public engine::Component, public framework::IUIGroupHelper
{
public:
    // Draw-order step between two UI groups.
    static constexpr int DepthFactor = 1000;

    void SetDepth(int depth) override;
    int Depth() const { return m_Depth; }

protected:
    void Awake() override;
    void Start() override;

private:
    int m_Depth = 0;
    engine::Canvas* m_CachedCanvas = nullptr;
};

} // namespace Pavondel2
