#pragma once

#include "engine/scene/Component.h"

namespace framework
{
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DataTableComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FileSystemComponent;
class FsmComponent;
class LocalizationComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class UIComponent;
class WebRequestComponent;
} // namespace framework

namespace Pavondel2
{

class BuildDataComponent;
class MobileSDKComponent;
class ResourceCacheComponent;
class TaskComponent;
class BICamera;

// The registry every piece of game code reaches the services through. It is added last to the launcher
// object, after the framework's services are registered and the game's own are on that object, and
// looks each one up as it wakes: every pointer is filled before any procedure, form, entity or script
// command runs, and stays until the services are shut down, so game code uses them without asking.
// Tests install the services the code under test reaches (tests/game/support).
class GameEntry : public engine::Component
{
public:
    // The framework's services, in the order they are fetched.
    inline static framework::BaseComponent* Base = nullptr;
    inline static framework::ConfigComponent* Config = nullptr;
    inline static framework::DataNodeComponent* DataNode = nullptr;
    inline static framework::DataTableComponent* DataTable = nullptr;
    inline static framework::DebuggerComponent* Debugger = nullptr;
    inline static framework::DownloadComponent* Download = nullptr;
    inline static framework::EntityComponent* Entity = nullptr;
    inline static framework::EventComponent* Event = nullptr;
    inline static framework::FileSystemComponent* FileSystem = nullptr;
    inline static framework::FsmComponent* Fsm = nullptr;
    inline static framework::LocalizationComponent* Localization = nullptr;
    inline static framework::NetworkComponent* Network = nullptr;
    inline static framework::ObjectPoolComponent* ObjectPool = nullptr;
    inline static framework::ProcedureComponent* Procedure = nullptr;
    inline static framework::ResourceComponent* Resource = nullptr;
    inline static framework::SceneComponent* Scene = nullptr;
    inline static framework::SettingComponent* Setting = nullptr;
    inline static framework::SoundComponent* Sound = nullptr;
    inline static framework::UIComponent* UI = nullptr;
    inline static framework::WebRequestComponent* WebRequest = nullptr;

    // The game's own services.
    inline static BuildDataComponent* BuildData = nullptr;
    inline static MobileSDKComponent* MobileSDK = nullptr;
    inline static ResourceCacheComponent* ResourceCache = nullptr;
    inline static TaskComponent* Task = nullptr;
    inline static BICamera* MoveCamera = nullptr;

    static constexpr int FrameRate = 30;

    // Forgets every service once the framework has shut them down, so nothing reaches a freed one.
    static void Clear();
    // Whether the launcher object has started and the services above are bound (after the first frame).
    static bool IsStarted() { return s_Started; }

protected:
    void Awake() override;
    void Start() override;

private:
    static void InitBuiltinComponents();
    void InitCustomComponents();

    inline static bool s_Started = false;
};

} // namespace Pavondel2
