#include "game/frame/GameEntry.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/base/BaseComponent.h"
#include "framework/config/ConfigComponent.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/datanode/DataNodeComponent.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/debugger/DebuggerComponent.h"
#include "framework/download/DownloadComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/filesystem/FileSystemComponent.h"
#include "framework/fsm/FsmComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/network/NetworkComponent.h"
#include "framework/objectpool/ObjectPoolComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/webrequest/WebRequestComponent.h"
#include "game/data/SettingExtension.h"
#include "game/frame/BICamera.h"
#include "game/frame/BuildDataComponent.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/task/TaskComponent.h"

namespace Pavondel2
{

void GameEntry::Awake()
{
    InitBuiltinComponents();
    InitCustomComponents();
}

void GameEntry::Start()
{
    Base->SetFrameRate(FrameRate);
    const std::optional<std::string> regDate = SettingExtension::GetRegDate();
    if (!regDate || regDate->empty())
    {
        SettingExtension::SetRegDate();
    }
    s_Started = true;
}

void GameEntry::Clear()
{
    s_Started = false;
    Base = nullptr;
    Config = nullptr;
    DataNode = nullptr;
    DataTable = nullptr;
    Debugger = nullptr;
    Download = nullptr;
    Entity = nullptr;
    Event = nullptr;
    FileSystem = nullptr;
    Fsm = nullptr;
    Localization = nullptr;
    Network = nullptr;
    ObjectPool = nullptr;
    Procedure = nullptr;
    Resource = nullptr;
    Scene = nullptr;
    Setting = nullptr;
    Sound = nullptr;
    UI = nullptr;
    WebRequest = nullptr;
    BuildData = nullptr;
    MobileSDK = nullptr;
    ResourceCache = nullptr;
    Task = nullptr;
    MoveCamera = nullptr;
}

void GameEntry::InitBuiltinComponents()
{
    using framework::FrameworkEntry;
    Base = FrameworkEntry::GetComponent<framework::BaseComponent>();
    Config = FrameworkEntry::GetComponent<framework::ConfigComponent>();
    DataNode = FrameworkEntry::GetComponent<framework::DataNodeComponent>();
    DataTable = FrameworkEntry::GetComponent<framework::DataTableComponent>();
    Debugger = FrameworkEntry::GetComponent<framework::DebuggerComponent>();
    Download = FrameworkEntry::GetComponent<framework::DownloadComponent>();
    Entity = FrameworkEntry::GetComponent<framework::EntityComponent>();
    Event = FrameworkEntry::GetComponent<framework::EventComponent>();
    FileSystem = FrameworkEntry::GetComponent<framework::FileSystemComponent>();
    Fsm = FrameworkEntry::GetComponent<framework::FsmComponent>();
    Localization = FrameworkEntry::GetComponent<framework::LocalizationComponent>();
    Network = FrameworkEntry::GetComponent<framework::NetworkComponent>();
    ObjectPool = FrameworkEntry::GetComponent<framework::ObjectPoolComponent>();
    Procedure = FrameworkEntry::GetComponent<framework::ProcedureComponent>();
    Resource = FrameworkEntry::GetComponent<framework::ResourceComponent>();
    Scene = FrameworkEntry::GetComponent<framework::SceneComponent>();
    Setting = FrameworkEntry::GetComponent<framework::SettingComponent>();
    Sound = FrameworkEntry::GetComponent<framework::SoundComponent>();
    UI = FrameworkEntry::GetComponent<framework::UIComponent>();
    WebRequest = FrameworkEntry::GetComponent<framework::WebRequestComponent>();
}

void GameEntry::InitCustomComponents()
{
    engine::SceneObject& launcher = *GetSceneObject();
    BuildData = launcher.GetComponent<BuildDataComponent>();
    MobileSDK = launcher.GetComponent<MobileSDKComponent>();
    ResourceCache = launcher.GetComponent<ResourceCacheComponent>();
    Task = launcher.GetComponent<TaskComponent>();
    MoveCamera = launcher.GetWorld()->FindObjectOfType<BICamera>();
}

} // namespace Pavondel2
