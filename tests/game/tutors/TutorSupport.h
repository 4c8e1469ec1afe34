/*
 * Sets up the shared state a tutor test runs on and takes it apart again afterwards. SetUp
 * installs the clock and the world first, then registers the services, parses hand-written rows
 * into their tables and ends with the settings store in a temporary folder. Much of this state is
 * global (the clock, the current world, the GameEntry pointers, the write speed factor), so
 * TearDown has to put it back for the next test. A test moves time with Advance and delivers
 * queued events with Dispatch.
 */
#pragma once

#include "engine/core/Clock.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingHelper.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Pavondel2::TutorTests
{

// The services the tutor corners read: the event bus, the entity service with the game's groups, the
// tables of the tutor rules (five tutors, two sculpture bonuses, four books on four battles) and the
// saved game, over a fake clock.
class TutorFixture : public ::testing::Test
{
protected:
    // A fixed noon start, so time-based results do not depend on when the test runs.
    static engine::DateTime Start() { return engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0); }

    void SetUp() override
    {
        m_Clock = std::make_shared<engine::ManualClock>(Start());
        engine::Clock::Set(m_Clock);
        engine::World::SetCurrent(&m_World);
        GameEntry::Event = framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        GameEntry::DataTable =
            framework::FrameworkEntry::Register(std::make_unique<framework::DataTableComponent>());
        ASSERT_TRUE(clubtest::RegisterEntityService());
        Parse<DRParam>("\t38\tExp_CD\t30\n\t39\tWrite_CD\t60,120,180,240\n\t53\tExp_Add\t50\n"
                       "\t55\tRole_PlaceUnlock\t1,2,3,4,5\n\t56\tWrite_AD\t2,30\n");
        std::string tutors;
        for (int id = 1; id <= 5; ++id)
        {
            // Values 0 to 2 of lv for ids 1 to 5 give fifteen rows, numbered id * 100 + lv: id 3
            // with lv 2 becomes row 302. The leading tab leaves the first cell of a row empty.
            for (int lv = 0; lv <= 2; ++lv)
            {
                tutors += "\t" + std::to_string(id * 100 + lv) + "\t" + std::to_string(id) + "\t1\t" +
                          std::to_string(lv) + "\t20\t4\t100\t1\t\n";
            }
        }
        Parse<DRTutor>(tutors);
        Parse<DRSculptureUpgrade>("\t11\t3\t11\t-1\t0.05,0.1\t40,80\tDes\tIcon\n"
                                  "\t15\t4\t15\t-1\t0.05,0.1\t60,120\tDes\tIcon\n");
        Parse<DRBook>("\t1\t2\tN1\tD1\tI1\t50\t1,1\t0\n\t2\t1\tN2\tD2\tI2\t5\t1,3\t10\n"
                      "\t3\t2\tN3\tD3\tI3\t150\t2,1\t20\n\t4\t1\tN4\tD4\tI4\t10\t2,2\t40\n"
                      "\t5\t2\tN5\tD5\tI5\t400\t2,3\t80\n");
        Parse<DRBattle>("\t1\t1\t1\t1\t1\t1,1\t10\t1\t0\n\t2\t1\t2\t1\t1\t1,1\t10\t1\t0\n"
                        "\t3\t1\t3\t1\t1\t1,1\t10\t1\t0\n\t4\t2\t1\t1\t1\t1,1\t10\t1\t0\n"
                        "\t5\t2\t2\t1\t1\t1,1\t10\t1\t0\n\t6\t2\t3\t1\t1\t1,1\t10\t1\t0\n");
        Parse<DRRole>("\t4\t7\t4\t0\tLibrarian\tH,B,A,L\t0\t\t\t\t\t\t\n"
                      "\t11\t4\t2\t1\tTutor1\tH,B,A,L\t0\tN\tD\tP\tE\tS\tD2\n"
                      "\t12\t4\t2\t2\tTutor2\tH,B,A,L\t0\tN\tD\tP\tE\tS\tD2\n");
        Parse<DRTask>("");

        m_Store = std::make_shared<engine::PreferenceStore>(m_Folder.Path());
        m_Setting = std::make_unique<framework::SettingComponent>();
        m_Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
        // GameEntry gets a plain pointer; the fixture owns this component, unlike the event and
        // table services handed to FrameworkEntry.
        GameEntry::Setting = m_Setting.get();
        Utilities::WriteSpeedFac = 1;
    }

    void TearDown() override
    {
        // Objects in the world go first, while the services they may call are still registered.
        m_World.Clear();
        framework::FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
        engine::World::SetCurrent(nullptr);
        GameEntry::Clear();
        // FrameworkEntry does not own this component, so it is released here, after Shutdown and
        // GameEntry::Clear have run.
        m_Setting.reset();
        // Static values outlive the fixture, so a speed-up set by one test would otherwise reach
        // the next.
        DRParam::ResetWriteSpeedUp();
        Utilities::WriteSpeedFac = 1;
        engine::Clock::ResetToSystem();
    }

    template <class T> void Parse(const std::string& text)
    {
        auto* table = GameEntry::DataTable->CreateDataTable<T>();
        std::string error;
        // ASSERT_TRUE returns from Parse alone: SetUp goes on with the next table, but GoogleTest
        // then skips the test body and still runs TearDown.
        ASSERT_TRUE(GameEntry::DataTable->ParseData(table, text, {}, &error)) << error;
    }

    // Delivers the queued events, as the next frame's framework update does.
    static void Dispatch() { GameEntry::Event->Update(0.0f, 0.0f); }
    void Advance(double seconds) { m_Clock->Advance(seconds); }

    testsupport::TempFolder m_Folder;
    engine::World m_World;
    std::shared_ptr<engine::ManualClock> m_Clock;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<framework::SettingComponent> m_Setting;
};

} // namespace Pavondel2::TutorTests
