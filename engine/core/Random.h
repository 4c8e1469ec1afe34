#pragma once

#include <cstdint>
#include <string>

namespace engine
{

// A small deterministic generator (xorshift128, seeded through splitmix64): the same seed gives the
// same sequence on every machine and build.
class Random
{
public:
    explicit Random(uint32_t seed);

    // a .. b-1; when b <= a the answer is a.
    int32_t Range(int32_t a, int32_t b);
    // a .. b with both ends included (also when b < a).
    float Range(float a, float b);
    // a .. b; when b <= a the answer is a.
    int32_t RangeInclusive(int32_t a, int32_t b);
    // 0 .. 1 with both ends included.
    float Value();
    // [0, 1).
    double NextDouble();
    uint32_t NextUInt();

    void Reseed(uint32_t seed);

    // The source the game draws from. Until InitState is called it is seeded from the machine.
    static Random& Shared();
    // Reseeds the shared source (and the GUID stream that follows it).
    static void InitState(uint32_t seed);
    static uint32_t SharedSeed();

private:
    static Random& GuidSource();
    friend std::string NewGuidText();

    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Z = 0;
    uint32_t m_W = 0;
};

} // namespace engine
