/*
 * Builds compact JSON text piece by piece and turns JSON text back into a value tree, reporting
 * misuse and bad text through one exception type. The writer appends straight to m_Text and keeps
 * a stack of open objects and arrays. BeforeValue runs ahead of each value, checks that one is
 * allowed at this point and places array commas, while WritePropertyName does the same for object
 * members. Names and values must therefore alternate inside an object, and ends must match starts.
 * The detail functions build the messages for the reading templates when a value has the wrong
 * shape.
 */
#include "engine/text/Json.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"

#include <cmath>

namespace engine
{

// Must run once per value, before its text is appended, so that a misplaced value throws while
// m_Text is still unchanged.
void JsonWriter::BeforeValue()
{
    if (m_Levels.empty())
    {
        if (m_RootDone)
        {
            throw JsonException("JsonWriter: the document already holds a complete value.");
        }
        // Set when the root value starts. After a root object ends, m_Levels is empty again, and
        // this flag is what refuses a second root.
        m_RootDone = true;
        return;
    }
    Level& level = m_Levels.back();
    if (level.isObject)
    {
        if (!level.awaitingValue)
        {
            throw JsonException("JsonWriter: a value inside an object needs a property name first.");
        }
        // The comma was already written with the name, so the value only uses up the pending name.
        level.awaitingValue = false;
        return;
    }
    if (level.hasItems)
    {
        m_Text += ',';
    }
    level.hasItems = true;
}

void JsonWriter::WriteObjectStart()
{
    // Has to come before the push: it must update the enclosing level, not the new one.
    BeforeValue();
    m_Text += '{';
    m_Levels.push_back({true, false, false});
}

void JsonWriter::WriteObjectEnd()
{
    if (m_Levels.empty() || !m_Levels.back().isObject)
    {
        throw JsonException("JsonWriter: WriteObjectEnd without a matching WriteObjectStart.");
    }
    // Keeps a dangling name such as {"a":} out of the text.
    if (m_Levels.back().awaitingValue)
    {
        throw JsonException("JsonWriter: the last property of the object has no value.");
    }
    m_Levels.pop_back();
    m_Text += '}';
}

void JsonWriter::WriteArrayStart()
{
    BeforeValue();
    m_Text += '[';
    m_Levels.push_back({false, false, false});
}

void JsonWriter::WriteArrayEnd()
{
    if (m_Levels.empty() || m_Levels.back().isObject)
    {
        throw JsonException("JsonWriter: WriteArrayEnd without a matching WriteArrayStart.");
    }
    m_Levels.pop_back();
    m_Text += ']';
}

void JsonWriter::WritePropertyName(std::string_view name)
{
    if (m_Levels.empty() || !m_Levels.back().isObject)
    {
        throw JsonException("JsonWriter: property name \"" + std::string(name) + "\" outside an object.");
    }
    Level& level = m_Levels.back();
    if (level.awaitingValue)
    {
        throw JsonException("JsonWriter: property name \"" + std::string(name) +
                            "\" follows another property name without a value.");
    }
    // In {"a":1,"b":2} the first name finds hasItems false and gets no comma; the second finds it
    // true.
    if (level.hasItems)
    {
        m_Text += ',';
    }
    level.hasItems = true;
    level.awaitingValue = true;
    WriteQuoted(name);
    m_Text += ':';
}

// The text goes in unquoted and unescaped, so it must already be a valid JSON number.
void JsonWriter::WriteNumberText(const std::string& text)
{
    BeforeValue();
    m_Text += text;
}

void JsonWriter::Write(int32_t value)
{
    WriteNumberText(ToText(static_cast<int64_t>(value)));
}

void JsonWriter::Write(int64_t value)
{
    WriteNumberText(ToText(value));
}

void JsonWriter::Write(uint64_t value)
{
    WriteNumberText(ToText(value));
}

void JsonWriter::Write(float value)
{
    if (!std::isfinite(value))
    {
        Log::Write(LogLevel::Warning, "JsonWriter: " + ToText(value) + " has no JSON form, written as null.");
        // WriteNull calls BeforeValue itself. Calling it here as well would throw inside an object
        // and double the comma in an array.
        WriteNull();
        return;
    }
    WriteNumberText(ToText(value));
}

void JsonWriter::Write(double value)
{
    if (!std::isfinite(value))
    {
        Log::Write(LogLevel::Warning, "JsonWriter: " + ToText(value) + " has no JSON form, written as null.");
        WriteNull();
        return;
    }
    // The general form keeps fifteen digits, so 0.30000000000000004 would come back as 0.3; "R"
    // keeps the exact double.
    WriteNumberText(ToText(value, "R"));
}

void JsonWriter::Write(bool value)
{
    BeforeValue();
    m_Text += value ? "true" : "false";
}

void JsonWriter::Write(std::string_view value)
{
    BeforeValue();
    WriteQuoted(value);
}

// Counts as one value of the enclosing level, so inside an object it needs a property name first.
// ReadValue looks up the same three keys.
void JsonWriter::Write(const Vector3& value)
{
    WriteObjectStart();
    WritePropertyName("x");
    Write(value.x);
    WritePropertyName("y");
    Write(value.y);
    WritePropertyName("z");
    Write(value.z);
    WriteObjectEnd();
}

void JsonWriter::WriteNull()
{
    BeforeValue();
    m_Text += "null";
}

void JsonWriter::WriteQuoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    m_Text += '"';
    for (const char ch : text)
    {
        switch (ch)
        {
        case '"':
            m_Text += "\\\"";
            break;
        case '\\':
            m_Text += "\\\\";
            break;
        case '\b':
            m_Text += "\\b";
            break;
        case '\f':
            m_Text += "\\f";
            break;
        case '\n':
            m_Text += "\\n";
            break;
        case '\r':
            m_Text += "\\r";
            break;
        case '\t':
            m_Text += "\\t";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there and be escaped as control characters. They are copied unchanged instead.
            if (static_cast<unsigned char>(ch) < 0x20)
            {
                m_Text += "\\u00";
                m_Text += kHex[(ch >> 4) & 0xF];
                m_Text += kHex[ch & 0xF];
            }
            else
            {
                m_Text += ch;
            }
            break;
        }
    }
    m_Text += '"';
}

std::string JsonWriter::TakeText()
{
    std::string text = std::move(m_Text);
    // A moved-from string has unspecified content, so it is cleared explicitly before the writer
    // is used again.
    m_Text.clear();
    m_Levels.clear();
    m_RootDone = false;
    return text;
}

JsonValue ParseJson(std::string_view text)
{
    try
    {
        return JsonValue::parse(text.begin(), text.end());
    }
    catch (const JsonValue::parse_error& e)
    {
        // Translated so that callers handle syntax errors without knowing the library's own
        // exception type.
        throw JsonException("Invalid JSON text at byte " + std::to_string(e.byte) + ": " + e.what());
    }
}

namespace detail
{
namespace
{
// The key is empty for a root value or an array element, which have no name to report.
std::string Subject(std::string_view key)
{
    return key.empty() ? std::string("JSON value") : "JSON member '" + std::string(key) + "'";
}

std::string TypeOf(const JsonValue& value)
{
    const std::string name = value.type_name();
    return (value.is_object() || value.is_array() ? "an " : "a ") + name;
}
} // namespace

void ThrowWrongType(std::string_view key, const char* expected, const JsonValue& value)
{
    throw JsonException(Subject(key) + " should be " + expected + " but is " + TypeOf(value) + ".");
}

void ThrowOutOfRange(std::string_view key, const JsonValue& value)
{
    throw JsonException(Subject(key) + " holds " + value.dump() + ", which is out of range for its type.");
}

// Wraps the inner message, so nested failures read as a path from the outside in: "Element 2 of
// JSON member 'Items': JSON member 'Type' should be an integer but is a string."
void ThrowInElement(std::string_view key, size_t index, const JsonException& inner)
{
    throw JsonException("Element " + std::to_string(index) + " of " +
                        (key.empty() ? "the JSON array" : Subject(key)) + ": " + inner.what());
}

void ThrowNotObject(std::string_view key, const JsonValue& value)
{
    throw JsonException("Cannot read member '" + std::string(key) + "': the JSON value is " + TypeOf(value) +
                        ", not an object.");
}
} // namespace detail

} // namespace engine
