#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class Random;
class SpriteLine;
class Transform;
} // namespace engine

namespace Pavondel2
{

// A jagged line between two transforms, drawn anew each frame (not while the game is paused): the
// straight from start to end is split in halves, each midpoint pushed off at random by up to half the
// current displacement, until the displacement falls below the detail.
class ChainLightning : public engine::Component
{
public:
    float detail = 0.5f;
    float displacement = 3.0f;
    engine::Transform* EndPostion = nullptr;
    engine::Transform* StartPosition = nullptr;
    float yOffset = 0.0f;

    // The points from a to b, a first and b last (the defaults give 9).
    static std::vector<engine::Vector3> Points(engine::Vector3 a, engine::Vector3 b, float displacement,
                                               float detail, engine::Random& random);

    engine::SpriteLine* line() const { return m_Line; }

protected:
    void Awake() override;
    void Update() override;

private:
    static void Collect(engine::Vector3 a, engine::Vector3 b, float d, float detail, engine::Random& random,
                        std::vector<engine::Vector3>& out);

    engine::SpriteLine* m_Line = nullptr;
    std::vector<engine::Vector3> m_Points;
};

} // namespace Pavondel2
