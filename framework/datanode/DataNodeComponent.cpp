/*
 * Stores values in a tree whose nodes are found by splitting a dotted path and descending from an
 * unnamed root one part at a time. Only SetData creates nodes; lookups and RemoveNode stop at the
 * first missing part. Each of them throws on a malformed path, because all go through SplitPath.
 */
#include "framework/datanode/DataNodeComponent.h"

#include "framework/core/GameFrameworkException.h"

namespace framework
{

DataNodeComponent::DataNodeComponent() : m_Root(std::make_unique<Node>()) {}

DataNodeComponent::~DataNodeComponent() = default;

void DataNodeComponent::Shutdown()
{
    Clear();
}

// The parts are views into the caller's text, which must outlive them. "A.B" yields "A" with start
// moving to 2, then "B" when no dot is left.
std::vector<std::string_view> DataNodeComponent::SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true)
    {
        const size_t dot = path.find('.', start);
        const std::string_view part =
            path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
        // Also catches "", "A..B" and "A.", where start equals the size and substr returns an
        // empty view. The root therefore has no path.
        if (part.empty())
        {
            throw GameFrameworkException("Data node path '" + std::string(path) + "' is invalid.");
        }
        parts.push_back(part);
        if (dot == std::string_view::npos)
        {
            return parts;
        }
        start = dot + 1;
    }
}

const DataNodeComponent::Node* DataNodeComponent::FindNode(const std::string& path) const
{
    const Node* node = m_Root.get();
    for (std::string_view part : SplitPath(path))
    {
        auto it = node->Children.find(part);
        if (it == node->Children.end())
        {
            return nullptr;
        }
        node = it->second.get();
    }
    return node;
}

void DataNodeComponent::SetData(const std::string& path, std::any data)
{
    Node* node = m_Root.get();
    for (std::string_view part : SplitPath(path))
    {
        auto it = node->Children.find(part);
        if (it == node->Children.end())
        {
            it = node->Children.emplace(std::string(part), std::make_unique<Node>()).first;
        }
        node = it->second.get();
    }
    node->Data = std::move(data);
}

const std::any* DataNodeComponent::GetData(const std::string& path) const
{
    const Node* node = FindNode(path);
    // SetData on "A.B" creates "A" without a value, so HasNode("A") is true while this returns
    // null.
    return node != nullptr && node->Data.has_value() ? &node->Data : nullptr;
}

bool DataNodeComponent::HasNode(const std::string& path) const
{
    return FindNode(path) != nullptr;
}

bool DataNodeComponent::RemoveNode(const std::string& path)
{
    const auto parts = SplitPath(path);
    Node* parent = m_Root.get();
    // Stops at the parent of the last part; for a one-part path the loop never runs and the parent
    // is the root.
    for (size_t i = 0; i + 1 < parts.size(); ++i)
    {
        auto it = parent->Children.find(parts[i]);
        if (it == parent->Children.end())
        {
            return false;
        }
        parent = it->second.get();
    }
    auto it = parent->Children.find(parts.back());
    if (it == parent->Children.end())
    {
        return false;
    }
    parent->Children.erase(it);
    return true;
}

void DataNodeComponent::Clear()
{
    // A fresh root rather than null, so the tree stays usable after Shutdown. Pointers from
    // GetData dangle.
    m_Root = std::make_unique<Node>();
}

} // namespace framework
