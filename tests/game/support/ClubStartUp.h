#pragma once

// The real start-up of the game on a prepared save, shared by the tests and the club benchmark; it
// needs no test framework.

#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pathfinding/PathfindingComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Json.h"
#include "framework/core/ReferencePool.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/club/areas/ReceptionArea.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/procedure/ProcedureMain.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

namespace Pavondel2::clubtest
{

// One frame at the game's fixed rate.
inline constexpr float Frame = 1.0f / 30.0f;

// Every component the club's templates name, so a club scene shows whole.
inline void RegisterClubComponents()
{
    engine::RegisterRenderComponents();
    engine::RegisterPathfindingComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterParticleComponents();
    RegisterEffectComponents();
    RegisterPeopleComponents();
    RegisterArenaComponents();
    RegisterTutorComponents();
    RegisterReceptionComponents();
    RegisterBusinessComponents();
}

// The keys of a returning player at tutorial step `step`, in the club `club` describes; the caller
// saves the store.
inline void WriteClubSave(engine::PreferenceStore& store, const ClubInfo& club, int step)
{
    const std::string id = std::to_string(club.Id);
    store.SetInt("NewPlayer", 0);
    store.SetInt("GameVersion", 3);
    store.SetInt("CurrentClubId", club.Id);
    store.SetInt("StepId", step);
    store.SetInt("Story_" + id, 1);
    store.SetString("ClubInfo_" + id, engine::ToJson(club));
}

// Builds the game on the save and asset folders, under a clock held at one morning so that offline
// time and daily rewards come out the same on every run.
inline std::unique_ptr<engine::Application> LaunchGame(const std::filesystem::path& save,
                                                       const std::filesystem::path& assetRoot)
{
    engine::Clock::Set(
        std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2026, 4, 1, 9, 0, 0)));
    auto app = std::make_unique<engine::Application>();
    Launcher::Build(app->GetWorld(), LaunchSettings{save, assetRoot});
    return app;
}

// Whether the start-up has reached the main procedure, the point at which the club is entered.
inline bool MainProcedureReached()
{
    const auto* current =
        GameEntry::Procedure != nullptr ? GameEntry::Procedure->CurrentProcedure() : nullptr;
    return current != nullptr && typeid(*current) == typeid(ProcedureMain);
}

// Shuts the game down and undoes what start-up left in the statics, so the next start begins clean.
inline void StopGame(std::unique_ptr<engine::Application>& app)
{
    if (app)
    {
        app->Shutdown();
        app.reset();
    }
    Launcher::Shutdown();
    GameController::DestroyInstance();
    framework::ReferencePool::ClearAll();
    engine::Clock::ResetToSystem();
    engine::Time::Reset();
}

} // namespace Pavondel2::clubtest
