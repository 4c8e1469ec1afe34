#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine
{

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

} // namespace engine
