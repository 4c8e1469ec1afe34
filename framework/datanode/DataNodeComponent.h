#pragma once

#include "framework/core/FrameworkComponent.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

// A tree of named data nodes shared across the game, addressed by dotted paths ("Player.Name").
class DataNodeComponent : public FrameworkComponent
{
public:
    DataNodeComponent();
    ~DataNodeComponent() override;

    void Shutdown() override;

    // Creates the nodes along the path as needed. A path with an empty part throws
    // GameFrameworkException.
    void SetData(const std::string& path, std::any data);

    // Null when the node does not exist or holds nothing.
    const std::any* GetData(const std::string& path) const;

    // Null also when the node holds another type.
    template <class T> const T* GetData(const std::string& path) const
    {
        const std::any* data = GetData(path);
        return data != nullptr ? std::any_cast<T>(data) : nullptr;
    }

    bool HasNode(const std::string& path) const;
    // Removes the node with its children.
    bool RemoveNode(const std::string& path);
    void Clear();

private:
    struct Node
    {
        std::any Data;
        std::map<std::string, std::unique_ptr<Node>, std::less<>> Children;
    };

    static std::vector<std::string_view> SplitPath(std::string_view path);
    const Node* FindNode(const std::string& path) const;

    std::unique_ptr<Node> m_Root;
};

} // namespace framework
