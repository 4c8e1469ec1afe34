/*
 * Turns template JSON into a tree of nodes and collects the atlas names used in it. Load reads the
 * file and passes its text to Parse, which parses the JSON and lets a NodeReader walk it depth
 * first, finishing a node's own members and components before its children. A JsonException from
 * parsing or from a node's members is rethrown as AssetFormatException with the source name added.
 * Component fields are stored as raw JSON; only their "atlas" entry is looked at here.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <utility>

namespace engine
{
namespace
{
// Reads one tree recursively. It refers to the caller's source name rather than copying it, so
// that string must outlive the reader and stay unmoved while it reads.
class NodeReader
{
public:
    explicit NodeReader(const std::string& source) : m_Source(source) {}

    // parentPath: the path of the parent node from the root's name on; empty for the root.
    TemplateNode Read(const JsonValue& value, const std::string& parentPath, size_t index)
    {
        // The node's name is not known yet, so it is located by its zero-based place in its
        // parent: the second child of Panel under Form is "child 1 of 'Form/Panel'".
        const std::string where = parentPath.empty()
                                      ? "the root node"
                                      : "child " + std::to_string(index) + " of '" + parentPath + "'";
        if (!value.is_object())
        {
            Fail(where, "a node should be a JSON object but is " + Describe(value));
        }
        for (const auto& [key, member] : value.items())
        {
            (void)member;
            // A new node key must be added to this list as well as read below, or files using it
            // are rejected.
            if (key != "name" && key != "active" && key != "layer" && key != "position" && key != "scale" &&
                key != "rotation" && key != "components" && key != "children")
            {
                Fail(where, "unknown key '" + key + "'");
            }
        }
        TemplateNode node;
        // The field readers report a fault without knowing which node it is in; the catch adds the
        // place. Absent optional members keep the defaults of TemplateNode.
        try
        {
            const auto name = value.find("name");
            if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            {
                throw JsonException("a node needs a non-empty text 'name'");
            }
            node.Name = name->get<std::string>();
            ReadMember(value, "active", node.Active);
            ReadMember(value, "layer", node.Layer);
            ReadVector3Field(value, "position", node.LocalPosition);
            ReadVector3Field(value, "scale", node.LocalScale);
            ReadMember(value, "rotation", node.LocalRotationZ);
        }
        catch (const JsonException& e)
        {
            Fail(where, e.what());
        }
        // This path starts with the root's name and serves messages only. Links in component
        // fields leave the root out: "Form/Panel/TxtTitle" here is "Panel/TxtTitle" there.
        const std::string path = parentPath.empty() ? node.Name : parentPath + "/" + node.Name;
        const std::string here = "node '" + path + "'";
        if (const auto components = value.find("components"); components != value.end())
        {
            if (!components->is_array())
            {
                Fail(here, "'components' should be an array but is " + Describe(*components));
            }
            for (size_t i = 0; i < components->size(); ++i)
            {
                node.Components.push_back(
                    ReadComponent((*components)[i], here + ", component " + std::to_string(i)));
            }
        }
        if (const auto children = value.find("children"); children != value.end())
        {
            if (!children->is_array())
            {
                Fail(here, "'children' should be an array but is " + Describe(*children));
            }
            for (size_t i = 0; i < children->size(); ++i)
            {
                // The recursion goes as deep as the file nests, and pushing in array order keeps
                // the sibling order.
                node.Children.push_back(Read((*children)[i], path, i));
            }
        }
        return node;
    }

private:
    TemplateComponent ReadComponent(const JsonValue& value, const std::string& where)
    {
        if (!value.is_object())
        {
            Fail(where, "a component should be a JSON object but is " + Describe(value));
        }
        TemplateComponent component;
        for (const auto& [key, member] : value.items())
        {
            if (key == "type")
            {
                if (!member.is_string() || member.get_ref<const std::string&>().empty())
                {
                    Fail(where, "'type' should be a non-empty text");
                }
                component.Type = member.get<std::string>();
            }
            else if (key == "fields")
            {
                if (!member.is_object())
                {
                    Fail(where, "'fields' should be a JSON object but is " + Describe(member));
                }
                // Copied whole and not checked further, since the meaning belongs to the component
                // type. Without this key Fields stays an empty object, so later lookups in it
                // still work.
                component.Fields = member;
            }
            else
            {
                Fail(where, "unknown key '" + key + "'");
            }
        }
        // An empty text was refused in the loop, so an empty Type here means the key was absent.
        // It can only be tested after the loop because keys may come in any order.
        if (component.Type.empty())
        {
            Fail(where, "a component needs its 'type'");
        }
        return component;
    }

    static std::string Describe(const JsonValue& value) { return std::string(value.type_name()); }

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const
    {
        // Some messages passed on from exceptions may already end in a full stop; one is added
        // only where it is missing, so none is doubled.
        const bool stop = !what.empty() && what.back() == '.';
        throw AssetFormatException("Template '" + m_Source + "', " + where + ": " + what + (stop ? "" : "."));
    }

    const std::string& m_Source;
};
} // namespace

Template::Template(std::string sourceName, TemplateNode root)
    : m_SourceName(std::move(sourceName)), m_Root(std::move(root))
{
}

Template Template::Parse(std::string_view jsonText, std::string sourceName)
{
    JsonValue document;
    try
    {
        document = ParseJson(jsonText);
    }
    catch (const JsonException& e)
    {
        throw AssetFormatException("Can not parse template '" + sourceName + "': " + e.what());
    }
    // The reader holds a reference to sourceName, so the name may be moved into the template only
    // after Read has returned.
    NodeReader reader(sourceName);
    TemplateNode root = reader.Read(document, "", 0);
    return Template(std::move(sourceName), std::move(root));
}

Template Template::Load(const std::filesystem::path& path)
{
    const std::optional<std::string> text = ReadFileText(path);
    if (!text)
    {
        throw AssetFormatException("Can not read template file '" + path.string() + "'.");
    }
    return Parse(*text, path.string());
}

namespace
{
// Visits a node before its children and appends a name at first sight. The linear search keeps
// that order, which a sorted set would lose: UI, Icons, UI gives UI, Icons.
void CollectAtlasNames(const TemplateNode& node, std::vector<std::string>& names)
{
    for (const TemplateComponent& component : node.Components)
    {
        const auto atlas = component.Fields.find("atlas");
        // An "atlas" that is not a text is passed over without an error, as the fields are not
        // validated here.
        if (atlas == component.Fields.end() || !atlas->is_string())
        {
            continue;
        }
        const std::string name = atlas->get<std::string>();
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        {
            names.push_back(name);
        }
    }
    for (const TemplateNode& child : node.Children)
    {
        CollectAtlasNames(child, names);
    }
}
} // namespace

std::vector<std::string> Template::AtlasNames() const
{
    std::vector<std::string> names;
    CollectAtlasNames(m_Root, names);
    return names;
}

} // namespace engine
