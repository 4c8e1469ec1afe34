#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>

namespace engine::ui
{

// The first object named name in root's tree (root included), depth first; inactive ones too.
// A path "A/B" finds B anywhere below the first A found that has one. Null when there is none.
SceneObject* FindInTree(SceneObject& root, std::string_view path);

// The T on the object FindInTree finds, or null.
template <class T> T* FindComponentInTree(SceneObject& root, std::string_view path)
{
    SceneObject* found = FindInTree(root, path);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

} // namespace engine::ui
