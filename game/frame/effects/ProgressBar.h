#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{
class Transform;
}

namespace Pavondel2
{

// A bar that fills by the horizontal scale of its "Fill" part (pivoted at its left end in the
// template, so it grows to the right).
//
// Template type "ProgressBar"; field "Fill": the path of the filling part.
class ProgressBar : public engine::Component
{
public:
    // Clamped to 0..1; only the fill's x scale changes.
    void UpdateProgress(float progress);
    // The fill's x scale; 0 without a fill.
    float Progress() const;

    engine::Transform* Fill() const { return m_Fill; }
    void SetFill(engine::Transform* fill) { m_Fill = fill; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Transform* m_Fill = nullptr;
};

} // namespace Pavondel2
