#include "engine/core/Files.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine
{

std::optional<std::string> ReadFileText(const std::filesystem::path& path)
{
    // A folder opens as a stream on Linux and fails on the first read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
    {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    try
    {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
        {
            return std::nullopt;
        }
        return text;
    }
    catch (const std::ios_base::failure&)
    {
        // libstdc++ throws from the stream buffer when the read itself fails (EIO, EISDIR).
        return std::nullopt;
    }
}

} // namespace engine
