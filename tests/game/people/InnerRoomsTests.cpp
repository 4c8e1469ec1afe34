#include "engine/core/Clock.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/InnerTraineeArea.h"
#include "game/club/people/Trainee.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/frame/GameEntry.h"
#include "tests/game/support/ClubStartUp.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

// Club 1 entered for real with its force room open and 13 force trainees in the pool.
class InnerRoomsTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override { clubtest::RegisterClubComponents(); }

    void Enter(int forceCount)
    {
        Seed(1, 20, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::PlumPile)},
             [forceCount](engine::PreferenceStore& store)
             {
                 store.SetInt("InnerAreaUnlock_1_Force", 1);
                 store.SetInt("InnerCapacity_1_Force", 30);
                 store.SetInt("InnerTraineeCount_1_Force", forceCount);
             });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil([] { return clubtest::MainProcedureReached() && Mode() != nullptr; }));
        ASSERT_TRUE(FramesUntil([] { return Mode()->IsAllTraineesLoaded() && Scene() != nullptr; }));
        m_Room = Scene()->GetInnerArea(AdventureType::Force);
        ASSERT_NE(m_Room, nullptr);
    }

    std::size_t Shown() const { return m_Room->Trainees().size(); }

    InnerTraineeArea* m_Room = nullptr;
};

TEST_F(InnerRoomsTest, ConvertedTraineesComeInUpToFifteenAndUsedOnesLeaveFromTheEnd)
{
    Enter(13);
    ASSERT_TRUE(FramesUntil([this] { return Shown() == 13; }));
    EXPECT_EQ(m_Room->TxtCount->text(), "13");
    EXPECT_EQ(m_Room->TxtTotal->text(), "30");

    // Four converted: two new figures at places 13 and 14, then the room is full.
    SettingExtension::SetInnerTraineeCount(1, AdventureType::Force, 17);
    GameEntry::Event->FireNow(this, ConvertTraineeEventArgs::Fill(AdventureType::Force, 4));
    ASSERT_TRUE(FramesUntil([this] { return Shown() == 15; }));
    EXPECT_EQ(m_Room->TxtCount->text(), "17");
    Frames(30);
    EXPECT_EQ(Shown(), 15u);
    for (Trainee* figure : m_Room->Trainees())
    {
        EXPECT_EQ(figure->AdventureType(), AdventureType::Force);
    }

    // Down to 16: the 15 figures stay; down to 12: the last three go.
    SettingExtension::SetInnerTraineeCount(1, AdventureType::Force, 16);
    GameEntry::Event->FireNow(this, ConsumeInnerTraineeEventArgs::Fill(AdventureType::Force, 1));
    EXPECT_EQ(Shown(), 15u);
    const Trainee* kept = m_Room->Trainees()[11];
    SettingExtension::SetInnerTraineeCount(1, AdventureType::Force, 12);
    GameEntry::Event->FireNow(this, ConsumeInnerTraineeEventArgs::Fill(AdventureType::Force, 4));
    EXPECT_EQ(Shown(), 12u);
    EXPECT_EQ(m_Room->Trainees().back(), kept);
    EXPECT_EQ(m_Room->TxtCount->text(), "12");

    // Another kind's events leave the room alone.
    GameEntry::Event->FireNow(this, ConsumeInnerTraineeEventArgs::Fill(AdventureType::Skill, 12));
    EXPECT_EQ(Shown(), 12u);
}

TEST_F(InnerRoomsTest, TheBarShowsTheRunningConversionFromItsSavedStart)
{
    Enter(0);
    EXPECT_FALSE(m_Room->ConversionFill().has_value());
    // Six seconds into a conversion of "Switch_Time" seconds (no sculpture bonus); the saved start
    // keeps whole seconds, so the fill may be up to a second ahead.
    SettingExtension::SetToBeConvertedTime(1, AdventureType::Force, engine::Clock::Now().AddSeconds(-6.0));
    ASSERT_TRUE(m_Room->ConversionFill().has_value());
    const float duration = m_Room->TransformDuration();
    EXPECT_GE(*m_Room->ConversionFill(), 6.0f / duration - 0.001f);
    EXPECT_LE(*m_Room->ConversionFill(), 7.0f / duration);
}

} // namespace
} // namespace Pavondel2
