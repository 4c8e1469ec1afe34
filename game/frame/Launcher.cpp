#include "game/frame/Launcher.h"

#include "engine/animation/AnimationAsset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/core/Files.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/base/BaseComponent.h"
#include "framework/config/ConfigComponent.h"
#include "framework/core/FrameworkDriver.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/Log.h"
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
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/sound/SoundComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/webrequest/WebRequestComponent.h"
#include "game/battle/BattleComponents.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/SettingHelper.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/BICamera.h"
#include "game/frame/BuildDataComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SplashForm.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/procedure/ProcedureChangeScene.h"
#include "game/frame/procedure/ProcedureLaunch.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/procedure/ProcedurePreload.h"
#include "game/frame/procedure/ProcedureSplash.h"
#include "game/frame/task/TaskComponent.h"
#include "game/frame/ui/FormSetup.h"

#include <cstdlib>

namespace Pavondel2
{
namespace
{
std::shared_ptr<engine::PreferenceStore> s_Store;
std::optional<std::string> s_StartupFailure;

// The localisation library holds the texts of every language the game ships from the start.
void LoadDictionaries(const std::filesystem::path& assetRoot)
{
    auto* localization = framework::FrameworkEntry::GetComponent<framework::LocalizationComponent>();
    for (const char* language :
         {Constant::Language::ChineseSimplified, Constant::Language::ChineseTraditional})
    {
        const std::string asset = AssetUtility::GetDictionaryAsset("Default", false, language);
        const std::optional<std::string> text = engine::ReadFileText(assetRoot / asset);
        if (!text)
        {
            framework::Log::Warning("Can not load dictionary '{0}'.", asset);
            continue;
        }
        localization->ParseData(*text);
    }
}

template <class T> T* Add()
{
    return framework::FrameworkEntry::Register(std::make_unique<T>());
}
} // namespace

engine::SceneObject* Launcher::Build(engine::World& world, const LaunchSettings& settings)
{
    using namespace framework;
    Add<BaseComponent>();
    Add<ConfigComponent>();
    Add<DataNodeComponent>();
    Add<DataTableComponent>();
    Add<DebuggerComponent>();
    Add<DownloadComponent>();
    EntityComponent* entity = Add<EntityComponent>();
    // A busy club hides and shows visitors and their coins and bubbles in bursts of dozens: their
    // groups keep that many hidden instances, so a show reuses one instead of building it anew.
    entity->AddEntityGroup(Constant::Configs::EntityGroupName_Background);
    entity->AddEntityGroup(Constant::Configs::EntityGroupName_Trainees, 64);
    entity->AddEntityGroup(Constant::Configs::EntityGroupName_Effects, 64);
    Add<EventComponent>();
    Add<FileSystemComponent>();
    Add<FsmComponent>();
    Add<LocalizationComponent>();
    Add<NetworkComponent>();
    Add<ObjectPoolComponent>();
    Add<ProcedureComponent>();
    ResourceComponent* resource = Add<ResourceComponent>();
    resource->SetAssetRoot(settings.AssetRoot);
    engine::AnimationAssets::SetAssetRoot(settings.AssetRoot);
    RegisterEngineAssetLoaders(*resource);
    Add<SceneComponent>();
    s_Store = std::make_shared<engine::PreferenceStore>(settings.SaveDir);
    Add<SettingComponent>()->SetHelper(std::make_unique<SettingHelper>(s_Store));
    SoundComponent* sound = Add<SoundComponent>();
    for (const char* group : {"Music", "Sound", "UISound"})
    {
        sound->AddSoundGroup(group);
    }
    SetUpUIGroups(*Add<UIComponent>());
    Add<WebRequestComponent>();

    engine::ComponentRegistry::Register<SplashForm>("SplashForm");
    RegisterFormComponents();
    RegisterEffectComponents();
    RegisterPeopleComponents();
    RegisterArenaComponents();
    RegisterTutorComponents();
    RegisterBusinessComponents();
    RegisterBattleComponents();
    LoadDictionaries(settings.AssetRoot);
    std::vector<std::unique_ptr<framework::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<Pavondel2::ProcedureLaunch>());
    procedures.push_back(std::make_unique<Pavondel2::ProcedureSplash>());
    procedures.push_back(std::make_unique<Pavondel2::ProcedurePreload>());
    procedures.push_back(std::make_unique<Pavondel2::ProcedureChangeScene>());
    procedures.push_back(std::make_unique<Pavondel2::ProcedureMain>());
    ProcedureComponent* procedure = FrameworkEntry::GetComponent<ProcedureComponent>();
    procedure->Initialize<Pavondel2::ProcedureLaunch>(std::move(procedures));
    procedure->StartProcedure();

    // Headless, the host's answers come from the script; the window installs its own stand-in.
    engine::HostActivity::SetInstance(
        std::make_unique<engine::StandInHostActivity>(settings.SaveDir / AnalyticsFile));
    world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    AddSceneCamera(world);

    // The driver comes first on the launcher so the framework updates before the game's components.
    engine::SceneObject* launcher = world.CreateObject("GameFramework");
    launcher->AddComponent<FrameworkDriver>();
    launcher->AddComponent<BuildDataComponent>()->BindBuildInfoText(
        engine::ReadFileText(settings.AssetRoot / BuildInfoAsset));
    launcher->AddComponent<MobileSDKComponent>();
    launcher->AddComponent<ResourceCacheComponent>();
    launcher->AddComponent<TaskComponent>();
    launcher->AddComponent<GameEntry>();
    return launcher;
}

BICamera* Launcher::AddSceneCamera(engine::World& world)
{
    // The scene camera looks at the club from in front of it.
    engine::SceneObject* camera = world.CreateObject("Main Camera");
    camera->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    camera->AddComponent<engine::Camera>();
    return camera->AddComponent<BICamera>();
}

void Launcher::Shutdown()
{
    framework::FrameworkEntry::Shutdown();
    GameEntry::Clear();
    GameController::DestroyInstance();
    s_Store.reset();
    s_StartupFailure.reset();
}

engine::PreferenceStore* Launcher::Store()
{
    return s_Store.get();
}

void Launcher::ReportStartupFailure(const std::string& message)
{
    if (!s_StartupFailure)
    {
        s_StartupFailure = message;
    }
}

const std::optional<std::string>& Launcher::StartupFailure()
{
    return s_StartupFailure;
}

std::filesystem::path Launcher::DefaultSaveDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    {
        return std::filesystem::path(xdg) / "pavondel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    {
        return std::filesystem::path(home) / ".local" / "share" / "pavondel";
    }
    return std::filesystem::current_path() / "pavondel-save";
}

std::optional<std::filesystem::path> Launcher::FindAssetRoot(const std::filesystem::path& executable)
{
    std::error_code ec;
    // The program's real place: /proc/self/exe and other links lead to it.
    std::filesystem::path program = std::filesystem::weakly_canonical(executable, ec);
    if (ec)
    {
        program = std::filesystem::absolute(executable, ec);
    }
    for (std::filesystem::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path())
    {
        if (std::filesystem::is_directory(dir / "Assets" / "Game", ec))
        {
            return dir;
        }
        if (dir == dir.parent_path())
        {
            break;
        }
    }
#ifdef PAVONDEL_SOURCE_ASSETS
    if (std::filesystem::is_directory(std::filesystem::path(PAVONDEL_SOURCE_ASSETS) / "Assets" / "Game", ec))
    {
        return std::filesystem::path(PAVONDEL_SOURCE_ASSETS);
    }
#endif
    return std::nullopt;
}

} // namespace Pavondel2
