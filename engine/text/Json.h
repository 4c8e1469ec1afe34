#pragma once

#include "engine/core/Vector.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Saved records as JSON.
//
// A saved record type has two members:
//
//     void WriteJson(engine::JsonWriter& writer) const;
//     void ReadJson(const engine::JsonValue& object);
//
// WriteJson writes the record's members only, as name/value pairs, not the surrounding braces: its
// own members first, in declaration order, then the inherited ones by calling the base's WriteJson
// last. Keys are the member names as the save format spells them. ReadJson reads each member with
// ReadMember and then calls the base's ReadJson; a key the text does not hold (or holds as null)
// leaves the member at its default, and keys the record does not know are ignored.
//
//     void Record::WriteJson(JsonWriter& w) const
//     {
//         WriteMember(w, "Type", Type);
//         Base::WriteJson(w);
//     }
//     void Record::ReadJson(const JsonValue& o)
//     {
//         ReadMember(o, "Type", Type);
//         Base::ReadJson(o);
//     }
//
// The helpers below know bool, the integer types, float, double, std::string, enumerations (as
// numbers), Vector3 ({"x":..,"y":..,"z":..}), records, std::unique_ptr of any of these (null when
// empty) and std::vector of any of these (a JSON array).

namespace engine
{

using JsonValue = nlohmann::json;

// Bad JSON text (with its position), a member of the wrong JSON type (naming the key), or a writer
// used out of order.
class JsonException : public std::runtime_error
{
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// A streaming writer of compact JSON: no spaces or line breaks, commas put in automatically. Numbers
// are written as the game formats them: floats in their seven-digit general form, doubles in their
// round-trip form.
class JsonWriter
{
public:
    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);

    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    // NaN and the infinities have no JSON form; they are written as null (and logged), so the member
    // reads back as its default instead of making the whole save unreadable.
    void Write(float value);
    void Write(double value);
    void Write(bool value);
    void Write(std::string_view value);
    void Write(const char* value) { Write(std::string_view(value != nullptr ? value : "")); }
    void Write(const Vector3& value);
    void WriteNull();

    template <class E>
    requires std::is_enum_v<E>
    void WriteEnum(E value)
    {
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_signed_v<U>)
        {
            Write(static_cast<int64_t>(value));
        }
        else
        {
            Write(static_cast<uint64_t>(value));
        }
    }

    std::string ToString() const { return m_Text; }
    // Hands over the text and leaves the writer empty, ready for a new document.
    std::string TakeText();

private:
    struct Level
    {
        bool isObject = false;
        bool hasItems = false;
        bool awaitingValue = false;
    };

    void BeforeValue();
    void WriteNumberText(const std::string& text);
    void WriteQuoted(std::string_view text);

    std::string m_Text;
    std::vector<Level> m_Levels;
    bool m_RootDone = false;
};

// Parses a JSON text; bad text raises JsonException with the byte position.
JsonValue ParseJson(std::string_view text);

template <class T>
concept JsonWritableRecord = requires(const T& record, JsonWriter& writer)
{
    record.WriteJson(writer);
};

template <class T>
concept JsonReadableRecord = requires(T& record, const JsonValue& value)
{
    record.ReadJson(value);
};

namespace detail
{
template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};
template <class T> struct IsUniquePtr : std::false_type
{
};
template <class T, class D> struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type
{
};
template <class> inline constexpr bool kAlwaysFalse = false;

[[noreturn]] void ThrowWrongType(std::string_view key, const char* expected, const JsonValue& value);
[[noreturn]] void ThrowOutOfRange(std::string_view key, const JsonValue& value);
[[noreturn]] void ThrowInElement(std::string_view key, size_t index, const JsonException& inner);
[[noreturn]] void ThrowNotObject(std::string_view key, const JsonValue& value);
} // namespace detail

// Writes one value of any supported type (see the top of this file).
template <class T> void WriteValue(JsonWriter& writer, const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        writer.Write(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        writer.WriteEnum(value);
    }
    else if constexpr (std::is_integral_v<T>)
    {
        if constexpr (std::is_signed_v<T>)
        {
            writer.Write(static_cast<int64_t>(value));
        }
        else
        {
            writer.Write(static_cast<uint64_t>(value));
        }
    }
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    {
        writer.Write(value);
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    {
        writer.Write(std::string_view(value));
    }
    else if constexpr (std::is_same_v<T, Vector3>)
    {
        writer.Write(value);
    }
    else if constexpr (detail::IsUniquePtr<T>::value)
    {
        if (value)
        {
            WriteValue(writer, *value);
        }
        else
        {
            writer.WriteNull();
        }
    }
    else if constexpr (detail::IsVector<T>::value)
    {
        writer.WriteArrayStart();
        for (const auto& item : value)
        {
            WriteValue(writer, static_cast<const typename T::value_type&>(item));
        }
        writer.WriteArrayEnd();
    }
    else if constexpr (JsonWritableRecord<T>)
    {
        writer.WriteObjectStart();
        value.WriteJson(writer);
        writer.WriteObjectEnd();
    }
    else
    {
        static_assert(detail::kAlwaysFalse<T>, "this type has no JSON form; give it a WriteJson member");
    }
}

// Writes "key": value inside an object.
template <class T> void WriteMember(JsonWriter& writer, std::string_view key, const T& value)
{
    writer.WritePropertyName(key);
    WriteValue(writer, value);
}

// Reads one value of any supported type. A JSON null leaves out as it is, except that it empties a
// unique_ptr; a value of the wrong JSON type raises JsonException naming key.
template <class T> void ReadValue(const JsonValue& value, T& out, std::string_view key = {})
{
    if (value.is_null())
    {
        if constexpr (detail::IsUniquePtr<T>::value)
        {
            out.reset();
        }
        return;
    }
    if constexpr (std::is_same_v<T, bool>)
    {
        if (!value.is_boolean())
        {
            detail::ThrowWrongType(key, "a boolean", value);
        }
        out = value.get<bool>();
    }
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
    {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        if (!value.is_number_integer())
        {
            detail::ThrowWrongType(key, "an integer", value);
        }
        if (value.is_number_unsigned())
        {
            const auto number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            {
                detail::ThrowOutOfRange(key, value);
            }
            out = static_cast<T>(static_cast<I>(number));
        }
        else
        {
            const auto number = value.get<int64_t>();
            if constexpr (std::is_signed_v<I>)
            {
                if (number < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                    number > static_cast<int64_t>(std::numeric_limits<I>::max()))
                {
                    detail::ThrowOutOfRange(key, value);
                }
            }
            else if (number < 0 || static_cast<uint64_t>(number) > std::numeric_limits<I>::max())
            {
                detail::ThrowOutOfRange(key, value);
            }
            out = static_cast<T>(static_cast<I>(number));
        }
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        if (!value.is_number())
        {
            detail::ThrowWrongType(key, "a number", value);
        }
        const double number = value.get<double>();
        if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
        {
            detail::ThrowOutOfRange(key, value);
        }
        out = static_cast<T>(number);
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (!value.is_string())
        {
            detail::ThrowWrongType(key, "a string", value);
        }
        out = value.get_ref<const std::string&>();
    }
    else if constexpr (std::is_same_v<T, Vector3>)
    {
        if (!value.is_object())
        {
            detail::ThrowWrongType(key, "an object", value);
        }
        for (const auto& [name, component] :
             {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}})
        {
            if (const auto it = value.find(name); it != value.end())
            {
                ReadValue(*it, *component, name);
            }
        }
    }
    else if constexpr (detail::IsUniquePtr<T>::value)
    {
        using Element = typename T::element_type;
        auto item = std::make_unique<Element>();
        ReadValue(value, *item, key);
        out = std::move(item);
    }
    else if constexpr (detail::IsVector<T>::value)
    {
        if (!value.is_array())
        {
            detail::ThrowWrongType(key, "an array", value);
        }
        T items;
        items.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
        {
            typename T::value_type item{};
            try
            {
                ReadValue(value[i], item);
            }
            catch (const JsonException& e)
            {
                detail::ThrowInElement(key, i, e);
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    else if constexpr (JsonReadableRecord<T>)
    {
        if (!value.is_object())
        {
            detail::ThrowWrongType(key, "an object", value);
        }
        out.ReadJson(value);
    }
    else
    {
        static_assert(detail::kAlwaysFalse<T>, "this type has no JSON form; give it a ReadJson member");
    }
}

// Reads the member key of a JSON object into out. An absent or null member leaves out untouched (a
// unique_ptr member that is null becomes empty).
template <class T> void ReadMember(const JsonValue& object, std::string_view key, T& out)
{
    if (!object.is_object())
    {
        detail::ThrowNotObject(key, object);
    }
    const auto it = object.find(key);
    if (it != object.end())
    {
        ReadValue(*it, out, key);
    }
}

// The compact JSON text of a record (or of any supported value, such as a list of records).
template <class T> std::string ToJson(const T& value)
{
    JsonWriter writer;
    WriteValue(writer, value);
    return writer.TakeText();
}

// A default-constructed T filled from a JSON text. Bad text or a member of the wrong type raises
// JsonException.
template <class T> T ToObject(std::string_view json)
{
    const JsonValue value = ParseJson(json);
    T result{};
    ReadValue(value, result);
    return result;
}

} // namespace engine
