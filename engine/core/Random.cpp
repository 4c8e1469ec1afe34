/*
 * Turns a 32-bit seed into repeatable integer and floating-point draws, and owns the two
 * process-wide generators behind the static functions. Every draw goes through NextUInt and moves
 * the same four state words, so the number and order of calls decide all later results. The shared
 * and GUID generators sit in one function-local static, built on first use from a machine seed;
 * InitState later reseeds both in place.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine
{

namespace
{
uint64_t SplitMix64(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The GUID stream follows the shared seed on a different track, so GUIDs never shift the game's draws.
constexpr uint32_t s_GuidSeedMix = 0x6A09E667u;

uint32_t MachineSeed()
{
    std::random_device device;
    return device();
}

struct SharedSources
{
    // Kept apart from the generators because their state moves on with each draw and can't tell
    // the seed any more.
    uint32_t seed;
    Random shared;
    Random guid;

    explicit SharedSources(uint32_t s) : seed(s), shared(s), guid(s ^ s_GuidSeedMix) {}
};

SharedSources& Sources()
{
    static SharedSources s_Sources(MachineSeed());
    return s_Sources;
}
} // namespace

Random::Random(uint32_t seed)
{
    Reseed(seed);
}

void Random::Reseed(uint32_t seed)
{
    // Two mixed 64-bit outputs fill the 128 bits of state, so neighbouring seeds such as 1 and 2
    // still start far apart.
    uint64_t state = seed;
    const uint64_t a = SplitMix64(state);
    const uint64_t b = SplitMix64(state);
    m_X = static_cast<uint32_t>(a);
    m_Y = static_cast<uint32_t>(a >> 32);
    m_Z = static_cast<uint32_t>(b);
    m_W = static_cast<uint32_t>(b >> 32);
    // xorshift128 must not start from all zeros.
    if ((m_X | m_Y | m_Z | m_W) == 0)
    {
        m_W = 0x9E3779B9u;
    }
}

uint32_t Random::NextUInt()
{
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

int32_t Random::Range(int32_t a, int32_t b)
{
    if (b <= a)
    {
        return a;
    }
    // Widened to 64 bits first: b - a can exceed the int range, while the span itself fits in 32
    // unsigned bits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint32_t threshold = (0u - span) % span;
    // For a span of 3 the threshold is 2^32 mod 3 = 1, so only r = 0 is drawn again and the other
    // 4294967295 values divide evenly by 3. One call can therefore use up several draws.
    uint32_t r = NextUInt();
    while (r < threshold)
    {
        r = NextUInt();
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + r % span);
}

int32_t Random::RangeInclusive(int32_t a, int32_t b)
{
    if (b <= a)
    {
        return a;
    }
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    // Only INT32_MIN to INT32_MAX gives a span of 2^32, which no uint32_t holds; there each raw
    // draw is already a fair offset.
    if (span > 0xFFFFFFFFLL)
    {
        return static_cast<int32_t>(static_cast<int64_t>(a) + NextUInt());
    }
    // b + 1 would overflow at INT32_MAX, so that case repeats the rejection loop below with its
    // own span.
    if (b < INT32_MAX)
    {
        return Range(a, b + 1);
    }
    const uint32_t s = static_cast<uint32_t>(span);
    const uint32_t threshold = (0u - s) % s;
    uint32_t r = NextUInt();
    while (r < threshold)
    {
        r = NextUInt();
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + r % s);
}

float Random::Value()
{
    // 24 bits fit a float exactly, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b)
{
    const float t = Value();
    float v = a * (1.0f - t) + b * t;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    // Rounding in the blend can land just outside the ends, so the result is pulled back between
    // them, whichever of a and b is larger.
    if (v < lo)
    {
        v = lo;
    }
    if (v > hi)
    {
        v = hi;
    }
    return v;
}

double Random::NextDouble()
{
    // 27 high bits and 26 low bits make a 53-bit integer, which a double holds exactly. The
    // largest result is (2^53 - 1) / 2^53, just below 1.
    const uint64_t hi = NextUInt() >> 5;
    const uint64_t lo = NextUInt() >> 6;
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

Random& Random::Shared()
{
    return Sources().shared;
}
Random& Random::GuidSource()
{
    return Sources().guid;
}
uint32_t Random::SharedSeed()
{
    return Sources().seed;
}

void Random::InitState(uint32_t seed)
{
    // Reseeding in place keeps references obtained earlier from Shared valid.
    SharedSources& s = Sources();
    s.seed = seed;
    s.shared.Reseed(seed);
    s.guid.Reseed(seed ^ s_GuidSeedMix);
}

} // namespace engine
