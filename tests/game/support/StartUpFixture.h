#pragma once

#include "game/club/arenas/TrainingArea.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/data/records/ArenaInfo.h"
#include "game/frame/GameController.h"
#include "support/TestSupport.h"
#include "tests/game/support/ClubStartUp.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Pavondel2::clubtest
{

// A test that runs the real start-up in m_App (LaunchGame) on the save folder m_Save and stops it again
// at the end.
class StartUpTest : public ::testing::Test
{
protected:
    void TearDown() override { StopGame(m_App); }

    // A returning player at tutorial step `step` in club `club` with arenas already built; more writes
    // further keys before the save.
    void Seed(int club, int step, const std::vector<ArenaInfo>& arenas,
              const std::function<void(engine::PreferenceStore&)>& more = {})
    {
        engine::PreferenceStore store(m_Save.Path());
        ClubInfo info = ClubInfo::Create(club);
        info.Arenas = arenas;
        WriteClubSave(store, info, step);
        if (more)
        {
            more(store);
        }
        ASSERT_TRUE(store.Save());
    }

    // A player past the tutorial with the opening story read and club 1's pool holding `forceTrainees`
    // force trainees, launched up to the main procedure.
    void LaunchPastTutorial(int forceTrainees)
    {
        {
            engine::PreferenceStore store(m_Save.Path());
            store.SetInt("StepId", 20);
            store.SetInt("Story_1", 1);
            store.SetInt("InnerTraineeCount_1_Force", forceTrainees);
            ASSERT_TRUE(store.Save());
        }
        m_App = LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(MainProcedureReached));
    }

    // Steps frames of 1/30 s until done() holds; false when it never did within limit frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 300)
    {
        for (int i = 0; i < limit && !done(); ++i)
        {
            m_App->Step(Frame);
        }
        return done();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_App->Step(Frame);
        }
    }

    // The club's mode and scene once entered; null before.
    static BusinessMode* Mode() { return dynamic_cast<BusinessMode*>(GameController::Instance().GameMode()); }
    static GameScene* Scene() { return Mode() != nullptr ? Mode()->GetGameScene() : nullptr; }
    static TrainingArea* Plot(size_t index) { return Scene()->Configs()->TrainingAreas.at(index); }

    testsupport::TempFolder m_Save;
    std::unique_ptr<engine::Application> m_App;
};

} // namespace Pavondel2::clubtest
