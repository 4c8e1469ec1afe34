#pragma once

#include "engine/app/Application.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app
{

// The executable's view of the screen: the window with its renderer, input and sound when there is a
// display, and PNG screenshots in any case (they need no display). In a build without SDL there is
// no window and a screenshot fails with a message.
class Desktop
{
public:
    explicit Desktop(std::filesystem::path assetRoot);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Opens the window and plugs its renderer, input and sound into the application. False with a
    // message when it cannot (no display, one that cannot be reached, a driver that shows nothing).
    bool OpenWindow(engine::Application& application, std::string& error);
    bool HasWindow() const;

    // Runs frames in real time at the target frame rate until quit is asked (closing the window does
    // that). The callback runs before each frame with the seconds the previous frame took (0 before
    // the first) and may ask for quit.
    using FrameCallback = std::function<void(engine::Application&, float previousDelta)>;
    void RunWindow(engine::Application& application, const FrameCallback& callback);

    // Renders the world as it stands to a PNG of the reference screen's size.
    // At the reference size unless asked otherwise; another shape is letterboxed as the window is.
    bool WriteScreenshot(engine::World& world, const std::filesystem::path& file, std::string& error,
                         int32_t width = 1080, int32_t height = 1920);

private:
    struct Parts;
    std::filesystem::path m_AssetRoot;
    std::unique_ptr<Parts> m_Parts;
};

} // namespace app
