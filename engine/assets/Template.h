#pragma once

#include "engine/core/Vector.h"
#include "engine/text/Json.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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

private:
    std::string m_SourceName;
    TemplateNode m_Root;
};

} // namespace engine
