#pragma once

namespace engine
{

// The sound output; stepped once per frame.
class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    virtual void Update() {}
};

class NullAudioDevice final : public IAudioDevice
{
};

} // namespace engine
