#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace engine
{

// Base of the UI's visible parts: something drawn in a colour that tints it.
class Graphic : public Component
{
public:
    Color color() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }

protected:
    explicit Graphic(const Color& color) : m_Color(color) {}

private:
    Color m_Color;
};

} // namespace engine
