#pragma once

#include "engine/text/Json.h"
#include "framework/core/GameFrameworkException.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Pavondel2
{

// The game's JSON helper: the same writer and reader the saved records use.
class JsonHelper
{
public:
    template <class T> static std::string ToJson(const T& object) { return engine::ToJson(object); }

    // The record read from the text, or nothing when the text is not valid JSON for it.
    template <class T> static std::unique_ptr<T> ToObject(std::string_view json)
    {
        try
        {
            return std::make_unique<T>(engine::ToObject<T>(json));
        }
        catch (const engine::JsonException&)
        {
            return nullptr;
        }
    }

    // Reading into a type known only at run time is not offered.
    [[noreturn]] static void ToObject(std::type_index, std::string_view)
    {
        throw framework::NotSupportedException("ToObject(Type objectType, string json)");
    }
};

} // namespace Pavondel2
