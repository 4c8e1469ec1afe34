#pragma once

// Internal to engine/tween: the state behind a Tween handle.

#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine::detail
{

struct TweenCore
{
    std::unique_ptr<TweenValue> Value;
    const void* Target = nullptr;
    SceneObject* Object = nullptr;

    float Duration = 0.0f;
    float Delay = 0.0f;
    Ease EaseType = Ease::OutQuad;
    int32_t Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Unscaled = false;
    bool Relative = false;
    bool AutoKill = true;

    std::function<void()> OnComplete;
    std::function<void()> OnKill;
    std::function<void()> OnUpdate;

    bool Playing = true;
    bool Complete = false;
    bool Killed = false;
    // The start value has been read.
    bool Started = false;
    float DelayElapsed = 0.0f;
    // Seconds into the loops.
    float Position = 0.0f;
    int32_t CompletedLoops = 0;
    // The frame it was made or restarted in; it does not move in that frame.
    int32_t HoldFrame = -1;

    bool Infinite() const { return Loops < 0; }
    int32_t LoopCount() const { return Loops < 1 ? 1 : Loops; }
    float FullDuration() const { return Duration * static_cast<float>(LoopCount()); }
};

// The core operations, shared by the handle and the manager.
void StartupCore(TweenCore& core);
// Advances by seconds of the tween's own clock (delay first).
void AdvanceCore(TweenCore& core, float seconds);
void CompleteCore(TweenCore& core);
// Marks the tween killed; callbacks says whether OnKill runs.
void KillCore(TweenCore& core, bool callbacks);
void RunCallback(const std::function<void()>& action, const char* which);

} // namespace engine::detail
