#include "engine/storage/PreferenceStore.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/adventure/map/AdventureMapForm.h"
#include "game/adventure/map/AdventureMapPanels.h"
#include "game/adventure/map/AdventureMapPieces.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UGuiForm.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

// The real start-up past the tutorial, with force trainees for club 1's first maps.
class AdventureMapFormTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override
    {
        LaunchPastTutorial(10);
        Frames(3);
    }

    // Passes the first `count` main nodes of the club's current map, and saves it.
    static void PassFirst(int count)
    {
        AdventureInfo* info = GameController::Instance().GetAdventureInfo();
        for (int i = 0; i < count && i < static_cast<int>(info->ChapterInfos.size()); ++i)
        {
            info->ChapterInfos[static_cast<std::size_t>(i)].Passed = true;
        }
        info->Save();
    }

    // Passes every node of the club's current map, sub nodes included.
    static void PassAll()
    {
        AdventureInfo* info = GameController::Instance().GetAdventureInfo();
        for (ChapterInfo& node : info->ChapterInfos)
        {
            node.Passed = true;
            for (ChapterInfo& sub : node.SubChapterInfos)
            {
                sub.Passed = true;
            }
        }
        info->Save();
    }

    AdventureMapForm* OpenMap()
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::AdventureMapForm);
        Frames(3);
        return dynamic_cast<AdventureMapForm*>(
            UIExtension::GetUIForm(*GameEntry::UI, UIFormId::AdventureMapForm));
    }

    static const DRAdventureMap& Map(int id)
    {
        return *GameEntry::DataTable->GetDataTable<DRAdventureMap>()->GetDataRow(id);
    }
};

TEST_F(AdventureMapFormTest, OpensOnTheCurrentNodeAndHandsTheRunThePickersCountAndRate)
{
    AdventureMapForm* form = OpenMap();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->SelectedMapItem(), nullptr);
    EXPECT_EQ(form->SelectedMapItem()->Chapter()->Id(), 101);
    EXPECT_TRUE(form->SelectedMapItem()->AbleToPass());
    // Preset to the requirement of 3; the rate is the first entry of the chapter's list.
    EXPECT_EQ(form->AdventureCount(), 3);
    EXPECT_NEAR(form->PanelChapter->WinRate(), 0.8f, 1e-6f);
    // The locked second node has nothing to play.
    EXPECT_FALSE(form->UsingMapItems()[1]->AbleToPass());
}

TEST_F(AdventureMapFormTest, SwitchingMapsKeepsTheSavedCurrentMapAndTheControllersRecordTogether)
{
    PassAll();
    AdventureMapForm* form = OpenMap();
    ASSERT_NE(form, nullptr);
    form->SwitchMap(Map(2));
    Frames(2);
    GameController& controller = GameController::Instance();
    EXPECT_EQ(SettingExtension::GetCurrentAdventureMapId(0), 2);
    ASSERT_NE(controller.GetAdventureInfo(), nullptr);
    EXPECT_EQ(controller.GetAdventureInfo()->AdventureMapId, 2);
    // The run passes the very record the map shows.
    EXPECT_EQ(form->Progress(), controller.GetAdventureInfo());
    ASSERT_NE(form->SelectedMapItem(), nullptr);
    EXPECT_EQ(form->SelectedMapItem()->Chapter()->Id(), 201);
    EXPECT_TRUE(form->SelectedMapItem()->AbleToPass()) << "the first node of the map now current is playable";
    ASSERT_NE(SettingExtension::GetAdventureInfo(2), nullptr);

    // And back: the finished map is current again and keeps its passes.
    form->SwitchMap(Map(1));
    Frames(2);
    EXPECT_EQ(SettingExtension::GetCurrentAdventureMapId(0), 1);
    EXPECT_EQ(controller.GetAdventureInfo()->AdventureMapId, 1);
    EXPECT_TRUE(controller.GetAdventureInfo()->IsPassed());
}

TEST_F(AdventureMapFormTest, ASwitchDropsWhatTheOldMapStillHadToShow)
{
    // The current node is the chest of chapter 4: opening the map takes it, and the map waits for its
    // popup to close before it moves on. The player switches maps meanwhile.
    PassFirst(3);
    AdventureMapForm* form = OpenMap();
    ASSERT_NE(form, nullptr);
    UGuiForm* popup = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::AdventureMapRewardForm);
    ASSERT_NE(popup, nullptr);
    form->SwitchMap(Map(2));
    Frames(2);
    // A node of the new map the player looks at stays selected when the old map's popup goes.
    ASSERT_GE(form->UsingMapItems().size(), 2u);
    AdventureMapItem* looked = form->UsingMapItems()[1];
    form->SelectMapItem(looked);
    UIExtension::CloseUIForm(*GameEntry::UI, *popup);
    Frames(5);
    EXPECT_EQ(form->SelectedMapItem(), looked);
    EXPECT_EQ(looked->Chapter()->Id(), 202);
    for (const AdventureMapItem* node : form->UsingMapItems())
    {
        EXPECT_EQ(node->Chapter()->AdventureMapId(), 2);
    }
    // The chest of map 1 stays taken with its axe.
    const auto map1 = SettingExtension::GetAdventureInfo(1);
    ASSERT_NE(map1, nullptr);
    EXPECT_TRUE(map1->ChapterInfos[3].Passed);
    EXPECT_NE(map1->GetAdventureItemInfo(1), nullptr);
}

TEST_F(AdventureMapFormTest, AMapOfAnotherClubIsNotChosenAndTheLastMapOfALaterProgressIsLocked)
{
    // The progress moved on to club 2's first map while the player stays in club 1: club 1's last
    // map is shown, played through, and its first node no longer counts as the current one.
    PassAll();
    GameController& controller = GameController::Instance();
    controller.SetAdventureInfo(std::make_unique<AdventureInfo>(AdventureInfo::Create(Map(3))));
    SettingExtension::SetCurrentAdventureMapId(3);
    AdventureMapForm* form = OpenMap();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->AdventureMap(), nullptr);
    EXPECT_EQ(form->AdventureMap()->Id(), 2);
    ASSERT_FALSE(form->UsingMapItems().empty());
    EXPECT_FALSE(form->UsingMapItems().front()->AbleToPass());
}

// Every node the shipped layouts draw has its chapter row, so no map opens with a hole in its path.
TEST_F(AdventureMapFormTest, EveryCellOfEveryShippedMapHasItsChapterRow)
{
    const auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
    for (const DRAdventureMap* map : GameEntry::DataTable->GetDataTable<DRAdventureMap>()->GetAllDataRows())
    {
        const auto has = [&](int chapter, int sub, ChapterType type)
        {
            return chapters->GetDataRow(
                       [&](const DRChapter& row)
                       {
                           return row.AdventureMapId() == map->Id() && row.Chapter() == chapter &&
                                  row.SubChapter() == sub && row.Type() == type;
                       }) != nullptr;
        };
        for (const MapItemInfo& cell : map->ParseLayout())
        {
            if (cell.Type == ChapterType::Empty)
            {
                continue;
            }
            EXPECT_TRUE(has(cell.Chapter, 0, cell.Type)) << "map " << map->Id() << " cell " << cell.Chapter;
            for (const MapItemInfo& sub : cell.SubMapItemInfos)
            {
                EXPECT_TRUE(sub.Type == ChapterType::Empty || has(cell.Chapter, sub.Chapter, sub.Type))
                    << "map " << map->Id() << " cell " << cell.Chapter << "-" << sub.Chapter;
            }
        }
    }
}

} // namespace
} // namespace Pavondel2
