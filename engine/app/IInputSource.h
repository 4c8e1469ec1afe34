#pragma once

namespace engine
{

class Input;

// Fills the frame's input (touches, mouse, keys) at the start of each frame.
class IInputSource
{
public:
    virtual ~IInputSource() = default;
    virtual void Poll(Input& input) = 0;
};

class NullInputSource final : public IInputSource
{
public:
    void Poll(Input& input) override { (void)input; }
};

} // namespace engine
