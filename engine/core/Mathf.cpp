/*
 * Rounds, clamps, interpolates and compares numbers with fixed edge-case behaviour. The three
 * ToInt methods round in double, which holds any float exactly, then share one saturating
 * conversion to int32. Lerp limits t through Clamp01, so a t beyond 0..1 does not extrapolate.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
int32_t SaturateToInt(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    // Casting a double outside the int32 range is undefined, so both ends are caught first.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
} // namespace

double Mathf::RoundToEven(double value)
{
    // Done by hand so the result never depends on the floating-point rounding mode.
    if (!std::isfinite(value))
    {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
    {
        return floor;
    }
    if (diff > 0.5)
    {
        return floor + 1.0;
    }
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, so it gives
    // -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int32_t Mathf::RoundToInt(float value)
{
    return SaturateToInt(RoundToEven(value));
}
int32_t Mathf::FloorToInt(float value)
{
    return SaturateToInt(std::floor(static_cast<double>(value)));
}
int32_t Mathf::CeilToInt(float value)
{
    return SaturateToInt(std::ceil(static_cast<double>(value)));
}

float Mathf::Clamp(float value, float min, float max)
{
    // A NaN value fails both comparisons and is returned unchanged.
    return value < min ? min : (value > max ? max : value);
}
int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
double Mathf::Clamp(double value, double min, double max)
{
    return value < min ? min : (value > max ? max : value);
}
float Mathf::Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    // Stops the last step from overshooting the target.
    if (std::fabs(target - current) <= maxDelta)
    {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Mathf::Approximately(float a, float b)
{
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, with a small floor so
    // that values near zero can still match.
    const float scale =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < scale;
}

} // namespace engine
