/*
 * Turns a tween's linear progress into eased progress, and maps eases and loop types to and from
 * their template names. EaseValue answers for the two ends itself and passes what lies strictly
 * between 0 and 1 to Evaluate, so the formulas need not be exact at the ends. The name lookups
 * walk two constant tables in both directions, so a name and its value cannot drift apart. Nothing
 * here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine
{
namespace
{
constexpr float Pi = std::numbers::pi_v<float>;
// BackC1 sets how far the Back eases swing past their ends. BackC3 is one more than BackC1, so
// InBack gives BackC3 - BackC1 = 1 at t = 1.
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
constexpr float BackC3 = BackC1 + 1.0f;

// Four parabolas joined where each reaches 1. n is d squared, so the first arc gives 7.5625 /
// 7.5625 = 1 at t = 1 / d. The second has its low point of 0.75 at 1.5 / d and is back at 0.25 +
// 0.75 = 1 at 2 / d. A change to one constant breaks these joins.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
    {
        return n * t * t;
    }
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1. The InOut cases play two half-size curves that meet at 0.5:
// InOutQuad gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
float Evaluate(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    // The exponential curves miss their ends slightly: this one would give 2^-10, about 0.001, at
    // t = 0. The pinned ends in EaseValue hide that.
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
        return BackC3 * t * t * t - BackC1 * t * t;
    case Ease::OutBack:
        return 1.0f + BackC3 * std::pow(t - 1.0f, 3.0f) + BackC1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((BackC2 + 1.0f) * 2.0f * t - BackC2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((BackC2 + 1.0f) * (t * 2.0f - 2.0f) + BackC2) +
                           2.0f) /
                              2.0f;
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * Pi / 3.0f));
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
    case Ease::InOutElastic:
    {
        // With this period both halves meet at t = 0.5: the angle is -1.125 * c5, a quarter turn
        // back, its sine is -1, and each half yields 0.5.
        constexpr float c5 = 2.0f * Pi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f +
                              1.0f;
    }
    case Ease::InBounce:
        // The falling bounce is the landing one turned round in time and value.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached for a value outside the enum, which then eases linearly.
    return t;
}

// A new ease needs a row here and a larger count. A count above the number of rows would leave an
// empty name that parses as Linear.
constexpr std::array<std::pair<std::string_view, Ease>, 25> EaseNames{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},         {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

constexpr std::array<std::pair<std::string_view, LoopType>, 3> LoopTypeNames{{
    {"Restart", LoopType::Restart},
    {"Yoyo", LoopType::Yoyo},
    {"Incremental", LoopType::Incremental},
}};
} // namespace

float EaseValue(Ease ease, float t)
{
    // The ends are pinned so a tween lands exactly on its start and end values.
    if (!(t > 0.0f))
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    return Evaluate(ease, t);
}

std::string_view EaseName(Ease ease)
{
    for (const auto& [name, value] : EaseNames)
    {
        if (value == ease)
        {
            return name;
        }
    }
    return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name)
{
    for (const auto& [text, value] : EaseNames)
    {
        // The match is exact, letter case included: "outquad" finds nothing.
        if (text == name)
        {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view LoopTypeName(LoopType type)
{
    for (const auto& [name, value] : LoopTypeNames)
    {
        if (value == type)
        {
            return name;
        }
    }
    return "Restart";
}

std::optional<LoopType> ParseLoopType(std::string_view name)
{
    for (const auto& [text, value] : LoopTypeNames)
    {
        if (text == name)
        {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace engine
