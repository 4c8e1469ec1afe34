#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class World;
class SceneObject;
class PreferenceStore;
} // namespace engine

namespace Pavondel2
{
class BICamera;

struct LaunchSettings
{
    // The folder of the saved game (prefs.db).
    std::filesystem::path SaveDir;
    // The folder that holds Assets/Game/.
    std::filesystem::path AssetRoot;
};

// Assembles the launcher scene: the framework's services with the game's back ends, and the launcher
// object that carries GameEntry and the game's own services. GameEntry fills its pointers as it is
// added, before the first frame.
class Launcher
{
public:
    static engine::SceneObject* Build(engine::World& world, const LaunchSettings& settings);

    // The club's scene camera, as Build stands it in the world (tests stand the same one).
    static BICamera* AddSceneCamera(engine::World& world);

    // Shuts the framework's services down (the settings are flushed on the way) and frees them.
    static void Shutdown();

    // The saved game's store as opened by Build, or null before.
    static engine::PreferenceStore* Store();

    // Where the game keeps its save by default: $XDG_DATA_HOME/pavondel, else ~/.local/share/pavondel.
    static std::filesystem::path DefaultSaveDir();

    // The folder holding Assets/Game/: beside the executable or above it, else the source tree.
    static std::optional<std::filesystem::path> FindAssetRoot(const std::filesystem::path& executable);

    static constexpr const char* BuildInfoAsset = "Assets/Game/Configs/BuildInfo.txt";
    // The analytics events, one JSON object a line, in the save folder.
    static constexpr const char* AnalyticsFile = "analytics.jsonl";

    // A start-up step that cannot go on (a table, the configuration or a scene failed to load): the game
    // waits where it is, and a headless run ends with this message.
    static void ReportStartupFailure(const std::string& message);
    static const std::optional<std::string>& StartupFailure();
};

} // namespace Pavondel2
