#pragma once

#include "engine/core/Vector.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{

// One component of a template node: its registered type name and its fields as authored.
struct TemplateComponent
{
    std::string Type;
    // Always an object (empty when the file gives no fields).
    JsonValue Fields = JsonValue::object();
};

// One scene object of a template.
struct TemplateNode
{
    std::string Name;
    bool Active = true;
    int32_t Layer = 0;
    Vector3 LocalPosition;
    Vector3 LocalScale{1.0f, 1.0f, 1.0f};
    // Degrees about z; the game is 2D.
    float LocalRotationZ = 0.0f;
    std::vector<TemplateComponent> Components;
    std::vector<TemplateNode> Children;
};

// What components make of their fields once per template and share between all its instances (the
// parsed clips of an Animation), by the fields' node and the kind of data. The nodes belong to the
// template, which never changes, so the data stays right as long as the template lives; a copy of the
// template starts with none.
class TemplateSharedData
{
public:
    TemplateSharedData() = default;
    TemplateSharedData(const TemplateSharedData&) {}
    TemplateSharedData& operator=(const TemplateSharedData&) { return *this; }

    // The data made for that node, else what make() gives (kept unless it throws).
    template <class T, class F> std::shared_ptr<const T> Get(const JsonValue& node, F&& make)
    {
        const Key key{&node, std::type_index(typeid(T))};
        if (const auto it = m_Items.find(key); it != m_Items.end())
        {
            return std::static_pointer_cast<const T>(it->second);
        }
        std::shared_ptr<const T> made = make();
        m_Items.emplace(key, made);
        return made;
    }

private:
    struct Key
    {
        const JsonValue* Node = nullptr;
        std::type_index Type = typeid(void);
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.Node) ^ (key.Type.hash_code() << 1);
        }
    };
    std::unordered_map<Key, std::shared_ptr<const void>, KeyHash> m_Items;
};

// A scene-object tree read from a template file (entities, effects, forms, list items). Instantiate
// (engine/assets/Instantiate.h) builds live objects from it; the template itself never changes.
//
// The file is one JSON object per node:
//
//     {
//         "name": "MessageForm",              required, a text
//         "active": true,                     optional, default true
//         "layer": 5,                         optional, default 0
//         "position": [0, 120],               optional [x, y] or [x, y, z], default 0
//         "scale": [1, 1],                    optional [x, y] or [x, y, z], default 1
//         "rotation": 0,                      optional degrees about z, default 0
//         "components": [                     optional, added in this order
//             { "type": "Image", "fields": { "sprite": "U_Panel", "atlas": "UI" } },
//             { "type": "MessageForm", "fields": { "TxtTitle": "Panel/TxtTitle" } }
//         ],
//         "children": [ { "name": "Panel", ... } ]   optional, in sibling order
//     }
//
// A component's fields are read by the component type itself (ComponentRegistry). A field that names
// another part of the same template holds that part's path below the root node, "Panel/TxtTitle"
// (the root itself is ""). Keys a node or a component entry does not know are errors, so a typo
// does not go unnoticed.
class Template
{
public:
    Template() = default;
    Template(std::string sourceName, TemplateNode root);

    // sourceName names the file in messages (the asset path). Bad JSON or a node of the wrong form
    // raises AssetFormatException naming sourceName, the place in the tree and the fault.
    static Template Parse(std::string_view jsonText, std::string sourceName);
    // Reads and parses a file; a missing file raises AssetFormatException too.
    static Template Load(const std::filesystem::path& path);

    const std::string& SourceName() const { return m_SourceName; }
    const TemplateNode& Root() const { return m_Root; }

    // The sprite atlases its parts draw from (the "atlas" field of images and sprite renderers),
    // each once, in the order the tree names them.
    std::vector<std::string> AtlasNames() const;

    // Filled by the instances as they are made; not part of what the template says.
    TemplateSharedData& SharedData() const { return m_SharedData; }

private:
    std::string m_SourceName;
    mutable TemplateSharedData m_SharedData;
    TemplateNode m_Root;
};

} // namespace engine
