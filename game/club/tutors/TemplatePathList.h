#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Format.h"
#include "engine/text/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// Reads fields[key], a list of paths below the template's root, into out: one slot per path, in
// order, linked once the template is built. A path that names nothing leaves its slot null (logged
// by the references), so the slot keeps its place index.
template <class T>
void BindPathList(const engine::JsonValue& fields, std::string_view key, std::vector<T*>& out,
                  engine::TemplateReferences& refs)
{
    std::vector<std::string> paths;
    engine::ReadMember(fields, key, paths);
    out.assign(paths.size(), nullptr);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        refs.BindPath(paths[i], engine::Format("{0}[{1}]", key, static_cast<int>(i)), out[i]);
    }
}

} // namespace Pavondel2
