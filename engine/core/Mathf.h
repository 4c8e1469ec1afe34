#pragma once

#include <cstdint>

namespace engine
{

struct Mathf
{
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static double RoundToEven(double value);
    // Halves to even; NaN gives 0 and values beyond the int range saturate.
    static int32_t RoundToInt(float value);
    static int32_t FloorToInt(float value);
    static int32_t CeilToInt(float value);

    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static double Clamp(double value, double min, double max);
    static float Clamp01(float value);
    // t is clamped to 0..1.
    static float Lerp(float a, float b, float t);
    // Moves current toward target by at most maxDelta without passing it.
    static float MoveTowards(float current, float target, float maxDelta);
    // Equal within a few float epsilons of the larger magnitude.
    static bool Approximately(float a, float b);
};

} // namespace engine
