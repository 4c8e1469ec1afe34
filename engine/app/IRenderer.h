#pragma once

namespace engine
{

class World;

// Draws a frame of the world. The window backend plugs a real one in; headless runs use NullRenderer.
class IRenderer
{
public:
    virtual ~IRenderer() = default;
    virtual void Render(World& world) = 0;
};

class NullRenderer final : public IRenderer
{
public:
    void Render(World& world) override { (void)world; }
};

} // namespace engine
