#pragma once

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/FrameworkDriver.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRSound.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Pavondel2::effecttest
{

// A plain entity to hang effects on.
class HostEntity : public Entity
{
};

// The entity service with the game's groups on the shipped templates, entity and parameter tables,
// the resource cache, and the engine's frame loop with null devices. Step() is one frame of 1/30 s.
class EffectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Time::Reset();
        engine::RegisterTweenComponents();
        engine::RegisterRenderComponents();
        engine::RegisterParticleComponents();
        RegisterEffectComponents();

        m_App = std::make_unique<engine::Application>();
        engine::World::SetCurrent(&m_App->GetWorld());

        clubtest::RegisterCoreServices(testsupport::SourceDir());
        LoadTable<DREntity>("Entity");
        LoadTable<DRParam>(ParamTableText());
        LoadTable<DRSound>("Sound");
        clubtest::RegisterSoundService();
        ASSERT_TRUE(clubtest::RegisterEntityService());
        GameEntry::MoveCamera = Launcher::AddSceneCamera(m_App->GetWorld());

        m_Launcher = clubtest::AddFrameworkDriver(m_App->GetWorld());
    }

    void TearDown() override
    {
        clubtest::StopFrameLoopServices(m_App);
        DRParam::ResetWriteSpeedUp();
    }

    // The parameter table's text; the shipped one unless a test says otherwise.
    virtual std::string ParamTableText() const { return clubtest::ShippedTableText("Param"); }

    template <class T> void LoadTable(const std::string& text)
    {
        if (text.find('\t') == std::string::npos)
        {
            LoadTable<T>(clubtest::ShippedTableText(text));
            return;
        }
        ASSERT_TRUE(clubtest::ParseTable<T>(text));
    }

    void Step(float seconds = 1.0f / 30.0f) { m_App->Step(seconds); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Step();
        }
    }
    // Steps until the condition holds; the frames it took, or -1 after maxFrames.
    template <class F> int StepsUntil(F condition, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
            {
                return i;
            }
            Step();
        }
        return condition() ? maxFrames : -1;
    }

    // Shown entity of that id as T, after the frames a show takes.
    template <class T> T* Shown(int entityId, int maxFrames = 5)
    {
        for (int i = 0; i < maxFrames && !GameEntry::Entity->HasEntity(entityId); ++i)
        {
            Step();
        }
        return dynamic_cast<T*>(GameEntry::Entity->GetEntity(entityId));
    }

    // A host entity in "Background" (the GuideHand template stands in as its body), at a world position.
    Entity* ShowHost(const engine::Vector3& position = {})
    {
        auto data =
            std::make_shared<EntityData>(EntityExtension::GenerateSerialId(), Constant::Entity::GuideHand);
        data->SetPosition(position);
        EntityExtension::ShowEntity(*GameEntry::Entity, framework::EntityLogicType::Of<HostEntity>(),
                                    Constant::Configs::EntityGroupName_Background, 0, data);
        return Shown<Entity>(data->Id());
    }

    std::unique_ptr<engine::Application> m_App;
    engine::SceneObject* m_Launcher = nullptr;
};

} // namespace Pavondel2::effecttest
