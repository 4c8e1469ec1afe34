/*
 * Turns a tween's progress number into a value and hands it to a setter. Startup has to run before
 * Apply: it reads the getter and fixes the endpoints or path points, and Apply then works from
 * those stored values instead of reading the target again. ApplyStart writes the stored start
 * back, and HasFixedStart tells whether that start was given at construction or is taken from the
 * target at Startup. The free Lerp overloads and colour operators let one template serve floats,
 * vectors and colours.
 */
#pragma once

// Internal to engine/tween: the typed values a tween can change.

#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail
{

inline float Lerp(float a, float b, float t)
{
    // Written so that t = 0 and t = 1 give a and b exactly.
    return a * (1.0f - t) + b * t;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(const Color& a, const Color& b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// The channels are not clamped here or in the two operators below, so sums and differences may
// leave 0..1 and a negative step stays usable.
inline Color operator+(const Color& a, const Color& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(const Color& a, const Color& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(const Color& a, float s)
{
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// A float, vector or colour read and written through two functions.
template <class T> class ValueTween : public TweenValue
{
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T to,
               std::optional<T> from = std::nullopt)
        : m_Get(std::move(get)), m_Set(std::move(set)), m_To(to), m_From(from)
    {
    }

    // With relative set, both ends are offsets from the value read now, not from each other. For a
    // current value of 10, a from of 2 and a to of 5, the tween runs from 12 to 15; without a from
    // it runs from 10 to 15.
    void Startup(bool relative) override
    {
        const T base = m_Get();
        m_Start = m_From ? (relative ? base + *m_From : *m_From) : base;
        m_End = relative ? base + m_To : m_To;
    }
    void Apply(float progress, int32_t laps) override
    {
        // The first lap blends the stored ends directly, so progress 1 lands on m_End without the
        // rounding of the step arithmetic below.
        if (laps == 0)
        {
            m_Set(Lerp(m_Start, m_End, progress));
            return;
        }
        // Later laps continue where the previous one ended. With start 2, end 5, laps 2 and
        // progress 0.5, step is 3, from is 8 and the value set is 9.5.
        const T step = m_End - m_Start;
        const T from = m_Start + step * static_cast<float>(laps);
        m_Set(Lerp(from, from + step, progress));
    }
    void ApplyStart() override { m_Set(m_Start); }
    bool HasFixedStart() const override { return m_From.has_value(); }

private:
    std::function<T()> m_Get;
    std::function<void(const T&)> m_Set;
    T m_To;
    std::optional<T> m_From;
    T m_Start{};
    T m_End{};
};

// Bytes of the first count characters of UTF-8 text (a broken sequence counts byte by byte).
inline size_t Utf8Prefix(const std::string& text, size_t count)
{
    size_t i = 0;
    // Stops at the end of the text, so a count that is too large gives the whole size. For a
    // one-byte letter followed by a three-byte character, a count of 2 gives 4 bytes.
    for (size_t n = 0; n < count && i < text.size(); ++n)
    {
        // The first byte is taken whatever it is, so the loop moves on even when it meets a stray
        // continuation byte.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u)
        {
            ++i;
        }
    }
    return i;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which on valid UTF-8 is the number
// of characters Utf8Prefix steps over.
inline size_t Utf8Length(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
    {
        n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return n;
}

// Text typed out: the first characters of the end text, more as the tween goes on.
class TypedTextTween : public TweenValue
{
public:
    TypedTextTween(std::function<std::string()> get, std::function<void(const std::string&)> set,
                   std::string to, std::optional<std::string> from = std::nullopt)
        : m_Get(std::move(get)), m_Set(std::move(set)), m_To(std::move(to)), m_Length(Utf8Length(m_To)),
          m_From(std::move(from))
    {
    }

    // The end text is typed from empty in either mode, so relative changes nothing; the start text
    // is kept for ApplyStart alone.
    void Startup(bool relative) override
    {
        (void)relative;
        m_Start = m_From ? *m_From : m_Get();
    }
    void Apply(float progress, int32_t laps) override
    {
        (void)laps;
        // The full text is set directly, so the end does not depend on the character count or on
        // rounding.
        if (progress >= 1.0f)
        {
            m_Set(m_To);
            return;
        }
        // Rounded down, so a character appears once its whole share of the progress has passed: 5
        // characters at 0.5 show 2. Negative progress is raised to 0 because converting a negative
        // float to size_t is undefined.
        const float shown = std::floor(std::max(progress, 0.0f) * static_cast<float>(m_Length));
        m_Set(m_To.substr(0, Utf8Prefix(m_To, static_cast<size_t>(shown))));
    }
    void ApplyStart() override { m_Set(m_Start); }
    bool HasFixedStart() const override { return m_From.has_value(); }

private:
    std::function<std::string()> m_Get;
    std::function<void(const std::string&)> m_Set;
    std::string m_To;
    // Must stay declared after m_To: members are initialised in declaration order and this one is
    // counted from m_To.
    size_t m_Length;
    std::optional<std::string> m_From;
    std::string m_Start;
};

// A position carried along a polyline: from the start through each waypoint in turn, the progress
// spread over the path's length so the speed is even across segments of different lengths.
class PathTween : public TweenValue
{
public:
    PathTween(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
              std::vector<Vector3> path)
        : m_Get(std::move(get)), m_Set(std::move(set)), m_Path(std::move(path))
    {
    }

    void Startup(bool relative) override
    {
        const Vector3 start = m_Get();
        // Both lists are reset to one entry, so starting again rebuilds the path from the current
        // position instead of extending the old one.
        m_Points.assign(1, start);
        for (const Vector3& p : m_Path)
        {
            // Relative points are offsets from the start, not from the point before them.
            m_Points.push_back(relative ? start + p : p);
        }
        // m_Lengths[i] is the distance travelled from the start to m_Points[i]. A start at the
        // origin with points (3,0,0) and (3,4,0) gives 0, 3, 7.
        m_Lengths.assign(1, 0.0f);
        for (size_t i = 1; i < m_Points.size(); ++i)
        {
            const Vector3 d = m_Points[i] - m_Points[i - 1];
            m_Lengths.push_back(m_Lengths.back() + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
    }
    // Laps are ignored, so a later lap runs over the same points again.
    void Apply(float progress, int32_t laps) override
    {
        (void)laps;
        m_Set(At(progress));
    }
    void ApplyStart() override
    {
        if (!m_Points.empty())
        {
            m_Set(m_Points.front());
        }
    }
    bool HasFixedStart() const override { return false; }

private:
    Vector3 At(float progress) const
    {
        // An empty path leaves just the start, which is then the result for any progress. At 1 or
        // beyond, the last point is returned exactly.
        if (m_Points.size() < 2 || progress >= 1.0f)
        {
            return m_Points.empty() ? m_Get() : m_Points.back();
        }
        const float total = m_Lengths.back();
        // All points coincide, so there is no length to divide the progress over.
        if (total <= 0.0f)
        {
            return m_Points.back();
        }
        const float distance = std::max(progress, 0.0f) * total;
        size_t i = 1;
        // Finds the segment that holds the distance; the first condition keeps i on the last point
        // even if rounding pushes the distance past it. With lengths 0, 3, 7 and progress 0.5, the
        // distance is 3.5, i ends at 2 and t is 0.5 / 4 = 0.125.
        while (i + 1 < m_Points.size() && m_Lengths[i] < distance)
        {
            ++i;
        }
        const float segment = m_Lengths[i] - m_Lengths[i - 1];
        // A repeated point makes a segment of length zero; taking its end avoids dividing by zero.
        const float t = segment > 0.0f ? (distance - m_Lengths[i - 1]) / segment : 1.0f;
        return Lerp(m_Points[i - 1], m_Points[i], t);
    }

    std::function<Vector3()> m_Get;
    std::function<void(const Vector3&)> m_Set;
    std::vector<Vector3> m_Path;
    std::vector<Vector3> m_Points;
    std::vector<float> m_Lengths;
};

} // namespace engine::detail
