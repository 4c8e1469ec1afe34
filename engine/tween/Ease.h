#pragma once

#include <optional>
#include <string_view>

namespace engine
{

// The shape of a tween's progress over one pass. Names as templates write them ("OutBack").
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How a tween with several loops plays the later ones: from the start again, back and forth, or
// each loop going on from where the last one ended.
enum class LoopType
{
    Restart,
    Yoyo,
    Incremental,
};

// The eased progress at t (clamped to 0..1). Every ease gives exactly 0 at 0 and 1 at 1; Back and
// Elastic overshoot in between.
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);
// The ease of that name ("OutQuad"), or nothing.
std::optional<Ease> ParseEase(std::string_view name);

std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);

} // namespace engine
