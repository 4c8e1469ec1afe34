/*
 * Draws a jagged line between two transforms and gives it a new random shape on each update while
 * time runs. Update raises both ends, lets Collect split the segment with shrinking offsets, and
 * hands the points to the sprite line that Awake found or added. Points builds the same kind of
 * path from a given random source.
 */
#include "game/battle/ChainLightning.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteLine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Pavondel2
{

void ChainLightning::Awake()
{
    m_Line = GetSceneObject()->GetComponent<engine::SpriteLine>();
    if (m_Line == nullptr)
    {
        m_Line = GetSceneObject()->AddComponent<engine::SpriteLine>();
    }
}

std::vector<engine::Vector3> ChainLightning::Points(engine::Vector3 a, engine::Vector3 b, float displacement,
                                                    float detail, engine::Random& random)
{
    std::vector<engine::Vector3> out;
    Collect(a, b, displacement, detail, random, out);
    out.push_back(b);
    return out;
}

void ChainLightning::Collect(engine::Vector3 a, engine::Vector3 b, float d, float detail,
                             engine::Random& random, std::vector<engine::Vector3>& out)
{
    // Halving d ends the recursion, so detail must be above 0. With d 1 and detail 0.3 the offsets
    // go 1, 0.5, 0.25: two splits deep, four start points, and five points once the caller adds
    // the end.
    if (detail > d)
    {
        out.push_back(a);
        return;
    }
    engine::Vector3 mid = (a + b) * 0.5f;
    mid.x += (random.Value() - 0.5f) * d;
    mid.y += (random.Value() - 0.5f) * d;
    mid.z += (random.Value() - 0.5f) * d;
    Collect(a, mid, d / 2.0f, detail, random, out);
    Collect(mid, b, d / 2.0f, detail, random, out);
}

void ChainLightning::Update()
{
    if (engine::Time::timeScale() == 0.0f || m_Line == nullptr)
    {
        return;
    }
    const engine::Vector3 raise{0.0f, yOffset, 0.0f};
    const engine::Vector3 start =
        (StartPosition != nullptr ? StartPosition->position() : engine::Vector3{}) + raise;
    const engine::Vector3 end = (EndPostion != nullptr ? EndPostion->position() : engine::Vector3{}) + raise;
    m_Points.clear();
    Collect(start, end, displacement, detail, engine::Random::Shared(), m_Points);
    m_Points.push_back(end);
    m_Line->SetPositions(m_Points);
}

} // namespace Pavondel2
