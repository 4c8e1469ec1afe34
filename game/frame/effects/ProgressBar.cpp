#include "game/frame/effects/ProgressBar.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace Pavondel2
{

void ProgressBar::UpdateProgress(float progress)
{
    // NaN would leave the bar in an undefined state; read it as empty.
    const float clamped = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    if (m_Fill == nullptr)
    {
        return;
    }
    engine::Vector3 scale = m_Fill->localScale();
    scale.x = clamped;
    m_Fill->SetLocalScale(scale);
}

float ProgressBar::Progress() const
{
    return m_Fill != nullptr ? m_Fill->localScale().x : 0.0f;
}

void ProgressBar::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "Fill", m_Fill);
}

} // namespace Pavondel2
