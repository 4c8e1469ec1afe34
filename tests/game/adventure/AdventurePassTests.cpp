#include "engine/storage/PreferenceStore.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/adventure/AdventureMode.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "support/TestSupport.h"
#include "tests/game/support/ClubStartUp.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

// The real start-up on the shipped data, past the tutorial, with force trainees in club 1's pool.
class AdventurePassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            engine::PreferenceStore store(m_Save.Path());
            store.SetInt("StepId", 20);
            store.SetInt("Story_1", 1);
            store.SetInt("InnerTraineeCount_1_Force", 10);
            ASSERT_TRUE(store.Save());
        }
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        for (int frame = 0; frame < 300 && !clubtest::MainProcedureReached(); ++frame)
        {
            m_App->Step(1.0f / 30.0f);
        }
        ASSERT_TRUE(clubtest::MainProcedureReached());
        m_App->Step(1.0f / 30.0f);
    }
    void TearDown() override { clubtest::StopGame(m_App); }

    // Enters a run of the chapter with `count` adventurers standing and passes it.
    void Pass(int chapterId, int count)
    {
        const DRChapter* chapter = GameEntry::DataTable->GetDataTable<DRChapter>()->GetDataRow(chapterId);
        ASSERT_NE(chapter, nullptr);
        GameController::Instance().StartAdventureMode(
            AdventureModeData::Create(1.0f, count, chapter, nullptr));
        auto* mode = dynamic_cast<AdventureMode*>(GameController::Instance().GameMode());
        ASSERT_NE(mode, nullptr);
        mode->ShowNonAdventureArea();
        mode->PassChapter();
    }

    static bool SavedPassed(int mapId, int chapter)
    {
        const auto info = SettingExtension::GetAdventureInfo(mapId);
        return info != nullptr && info->GetChapterInfo(chapter, ChapterType::Normal, 0) != nullptr &&
               info->GetChapterInfo(chapter, ChapterType::Normal, 0)->Passed;
    }

    testsupport::TempFolder m_Save;
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(AdventurePassTest, APassSavesItsNodeUsesUpTheGroupAndOpensTheNextChaptersKind)
{
    // Chapter 2 of map 1 is followed by the stone river: passing it opens the agility pool.
    Pass(102, 4);
    EXPECT_TRUE(SavedPassed(1, 2));
    EXPECT_FALSE(SavedPassed(1, 1));
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(1, AdventureType::Force), 6);
    EXPECT_TRUE(SettingExtension::IsInnerAreaUnlock(1, AdventureType::Agility));
    EXPECT_EQ(SettingExtension::GetInnerCapacity(1, AdventureType::Agility), 5);
}

TEST_F(AdventurePassTest, TheLastChapterMovesTheClubToItsNextMap)
{
    ASSERT_EQ(GameController::Instance().GetAdventureInfo()->AdventureMapId, 1);
    Pass(110, 3);
    EXPECT_TRUE(SavedPassed(1, 8));
    EXPECT_EQ(SettingExtension::GetCurrentAdventureMapId(0), 2);
    ASSERT_NE(GameController::Instance().GetAdventureInfo(), nullptr);
    EXPECT_EQ(GameController::Instance().GetAdventureInfo()->AdventureMapId, 2);
}

TEST_F(AdventurePassTest, AChapterOfAnotherMapNeverPassesTheOpenMapsNode)
{
    // The club has map 1 open and no saved progress of map 2: nothing is passed, nothing breaks.
    Pass(201, 3);
    EXPECT_FALSE(SavedPassed(1, 1));
    EXPECT_EQ(SettingExtension::GetAdventureInfo(2), nullptr);
}

} // namespace
} // namespace Pavondel2
