#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine
{

// Raised for a malformed composite format, a placeholder index past the arguments, or a format
// specifier the value's kind does not accept ("D" on a double).
class FormatException : public std::runtime_error
{
public:
    explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

// One argument of a composite format. It keeps the value and its kind, so a float is shown with the
// float's seven digits and a double with fifteen. Texts are held as views: an argument must not
// outlive the text it was made from (it is meant to live for one Format call).
class FormatArg
{
public:
    enum class Kind
    {
        Bool,
        Char,
        Signed,
        Unsigned,
        Float,
        Double,
        Text,
    };

    // A template so that pointers do not silently turn into booleans.
    template <class T>
    requires std::same_as<T, bool> FormatArg(T value) : m_Kind(Kind::Bool), m_Bool(value) {}

    FormatArg(char value) : m_Kind(Kind::Char), m_Char(value) {}

    template <class T>
    requires(std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            m_Kind = Kind::Signed;
            m_Signed = static_cast<int64_t>(value);
        }
        else
        {
            m_Kind = Kind::Unsigned;
            m_Unsigned = static_cast<uint64_t>(value);
        }
    }

    // Enumerations are shown as their number.
    template <class E>
    requires std::is_enum_v<E> FormatArg(E value)
    {
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_signed_v<U>)
        {
            m_Kind = Kind::Signed;
            m_Signed = static_cast<int64_t>(value);
        }
        else
        {
            m_Kind = Kind::Unsigned;
            m_Unsigned = static_cast<uint64_t>(value);
        }
    }

    FormatArg(float value) : m_Kind(Kind::Float), m_Float(value) {}
    FormatArg(double value) : m_Kind(Kind::Double), m_Double(value) {}
    FormatArg(const char* value) : m_Kind(Kind::Text), m_Text(value != nullptr ? value : "") {}
    FormatArg(const std::string& value) : m_Kind(Kind::Text), m_Text(value) {}
    FormatArg(std::string_view value) : m_Kind(Kind::Text), m_Text(value) {}

    Kind GetKind() const { return m_Kind; }
    bool BoolValue() const { return m_Bool; }
    char CharValue() const { return m_Char; }
    int64_t SignedValue() const { return m_Signed; }
    uint64_t UnsignedValue() const { return m_Unsigned; }
    float FloatValue() const { return m_Float; }
    double DoubleValue() const { return m_Double; }
    std::string_view TextValue() const { return m_Text; }

private:
    Kind m_Kind = Kind::Signed;
    union
    {
        bool m_Bool;
        char m_Char;
        int64_t m_Signed = 0;
        uint64_t m_Unsigned;
        float m_Float;
        double m_Double;
    };
    std::string_view m_Text;
};

// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for braces. A
// positive alignment pads on the left, a negative one on the right; the format goes to the value.
std::string Format(std::string_view composite, std::span<const FormatArg> args);

template <class... A> std::string Format(std::string_view composite, const A&... args)
{
    if constexpr (sizeof...(A) == 0)
    {
        return Format(composite, std::span<const FormatArg>());
    }
    else
    {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return Format(composite, std::span<const FormatArg>(list));
    }
}

// Number texts as the game shows and saves them (invariant culture). An empty format is the general
// form: fifteen significant digits for a double, seven for a float. Standard formats: G, R, F, N, E,
// P (and D for integers), each with an optional precision of up to two digits; anything else is a
// custom pattern such as "0.##", "#,##0" or "00;(00);-".
std::string ToText(double value, std::string_view format = {});
std::string ToText(float value, std::string_view format = {});
std::string ToText(int64_t value, std::string_view format = {});
std::string ToText(uint64_t value, std::string_view format = {});
std::string ToText(bool value);

template <class T>
requires(std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
         !std::same_as<T, int64_t> && !std::same_as<T, uint64_t>) std::string
    ToText(T value, std::string_view format = {})
{
    if constexpr (std::is_signed_v<T>)
    {
        return ToText(static_cast<int64_t>(value), format);
    }
    else
    {
        return ToText(static_cast<uint64_t>(value), format);
    }
}

} // namespace engine
