/*
 * Starts the game through the shared start-up fixture, opens adventure runs by chapter row, and
 * checks what a run leaves behind in saved settings, area layout and forms. Some tests pass the
 * chapter by a direct call, so only the bookkeeping of a pass is exercised. Others step the app in
 * 1/30 s frames until the areas are ready or the run has a result. Expected values are read back
 * through SettingExtension, the GameController and the open forms, so stored state and live state
 * are both covered.
 */
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/adventure/AdventureForm.h"
#include "game/adventure/AdventureMode.h"
#include "game/adventure/NewTreasureForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/StartUpFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

// The real start-up on the shipped data, past the tutorial, with force trainees in club 1's pool.
class AdventurePassTest : public clubtest::StartUpTest
{
protected:
    // The 10 is the trainee stock the pass test counts down from: 4 sent leave the 6 it expects.
    void SetUp() override
    {
        LaunchPastTutorial(10);
        Frames(1);
    }

    // Enters a run of the chapter with `count` adventurers standing and passes it.
    void Pass(int chapterId, int count)
    {
        // Fatal assertions here end only this helper, not the calling test, which then goes on to
        // its own checks.
        const DRChapter* chapter = GameEntry::DataTable->GetDataTable<DRChapter>()->GetDataRow(chapterId);
        ASSERT_NE(chapter, nullptr);
        GameController::Instance().StartAdventureMode(
            AdventureModeData::Create(1.0f, count, chapter, nullptr));
        // The cast gives null when the running mode is of another type, so the assertion also
        // proves that the adventure really started.
        auto* mode = dynamic_cast<AdventureMode*>(GameController::Instance().GameMode());
        ASSERT_NE(mode, nullptr);
        mode->ShowNonAdventureArea();
        // No frame is stepped between the start and this call, so the result does not depend on
        // how the group would have fared.
        mode->PassChapter();
    }

    // False covers three states alike: no record of the map, no record of the chapter, and a
    // record not yet passed. The chapter argument is the number within the map, not the data row
    // id; row 110, for example, is saved as chapter 8 of map 1.
    static bool SavedPassed(int mapId, int chapter)
    {
        const auto info = SettingExtension::GetAdventureInfo(mapId);
        return info != nullptr && info->GetChapterInfo(chapter, ChapterType::Normal, 0) != nullptr &&
               info->GetChapterInfo(chapter, ChapterType::Normal, 0)->Passed;
    }
};

TEST_F(AdventurePassTest, APassSavesItsNodeUsesUpTheGroupAndOpensTheNextChaptersKind)
{
    // Chapter 2 of map 1 is followed by the stone river: passing it opens the agility pool.
    Pass(102, 4);
    EXPECT_TRUE(SavedPassed(1, 2));
    // The neighbouring node stays untouched: a pass marks its own chapter and does not fill in
    // earlier ones.
    EXPECT_FALSE(SavedPassed(1, 1));
    // 10 trainees at launch less the 4 sent.
    EXPECT_EQ(SettingExtension::GetInnerTraineeCount(1, AdventureType::Force), 6);
    EXPECT_TRUE(SettingExtension::IsInnerAreaUnlock(1, AdventureType::Agility));
    EXPECT_EQ(SettingExtension::GetInnerCapacity(1, AdventureType::Agility), 5);
}

TEST_F(AdventurePassTest, TheLastChapterMovesTheClubToItsNextMap)
{
    // Guards the starting point; without it the move to map 2 below would prove nothing.
    ASSERT_EQ(GameController::Instance().GetAdventureInfo()->AdventureMapId, 1);
    Pass(110, 3);
    EXPECT_TRUE(SavedPassed(1, 8));
    EXPECT_EQ(SettingExtension::GetCurrentAdventureMapId(0), 2);
    // Fetched again after the pass, since the live info has to follow the saved map id and not
    // only the setting.
    ASSERT_NE(GameController::Instance().GetAdventureInfo(), nullptr);
    EXPECT_EQ(GameController::Instance().GetAdventureInfo()->AdventureMapId, 2);
}

TEST_F(AdventurePassTest, AChapterOfAnotherMapNeverPassesTheOpenMapsNode)
{
    // The club has map 1 open and no saved progress of map 2: nothing is passed, nothing breaks.
    Pass(201, 3);
    EXPECT_FALSE(SavedPassed(1, 1));
    // Passing must not create a record for the foreign map as a side effect either.
    EXPECT_EQ(SettingExtension::GetAdventureInfo(2), nullptr);
}

TEST_F(AdventurePassTest, EveryAreaTemplateLaysOutItsLanesAndBoxesEdgeToEdge)
{
    // One chapter for each kind of area, with the number of lanes its template must supply.
    struct Case
    {
        int chapterId;
        AdventureType type;
        size_t lanes;
        // The kind of point every lane must hold for its doomed: -1 any.
        int deadly;
    };
    // Stone doors: six rows, any door kills; river: three rows, each with a whirlpool; mountain:
    // three routes, each with a way down.
    const Case cases[] = {{101, AdventureType::Force, 6, -1},
                          {105, AdventureType::Agility, 3, 1},
                          {206, AdventureType::Skill, 3, 2}};
    for (const Case& c : cases)
    {
        const DRChapter* chapter = GameEntry::DataTable->GetDataTable<DRChapter>()->GetDataRow(c.chapterId);
        ASSERT_NE(chapter, nullptr);
        GameController::Instance().StartAdventureMode(AdventureModeData::Create(1.0f, 3, chapter, nullptr));
        auto* mode = dynamic_cast<AdventureMode*>(GameController::Instance().GameMode());
        ASSERT_NE(mode, nullptr);
        // Waits at most 300 frames, 10 s of game time, and leaves early once ready, so a run that
        // never gets ready fails below and does not hang.
        for (int frame = 0; frame < 300 && !mode->IsReady(); ++frame)
        {
            m_App->Step(1.0f / 30.0f);
        }
        ASSERT_TRUE(mode->IsReady()) << c.chapterId;
        const auto areas = mode->Areas();
        ASSERT_EQ(areas.size(), 3u);
        EXPECT_EQ(areas[1]->Type(), c.type);
        // Each area must begin where the one before it ends, within a thousandth of a unit, so
        // there is neither gap nor overlap between them.
        for (size_t i = 1; i < areas.size(); ++i)
        {
            EXPECT_NEAR(areas[i]->Left(), areas[i - 1]->Left() + areas[i - 1]->Width(), 1e-3f)
                << "area " << i << " of chapter " << c.chapterId;
        }
        // Both bounds are strict: a point exactly on an area's edge counts as outside.
        const auto inside = [](const AdventureArea& area, float x)
        { return x > area.Left() && x < area.Left() + area.Width(); };
        const AreaGeometry& start = areas[0]->Geometry();
        EXPECT_TRUE(inside(*areas[0], start.MarchToX));
        EXPECT_TRUE(inside(*areas[0], start.EndCentre.x));
        const AreaGeometry& g = areas[1]->Geometry();
        ASSERT_EQ(g.Lanes.size(), c.lanes) << c.chapterId;
        for (const auto& lane : g.Lanes)
        {
            ASSERT_FALSE(lane.empty());
            // A negative kind short-circuits the search, which is how the stone doors accept any
            // point as deadly.
            EXPECT_TRUE(c.deadly < 0 || std::any_of(lane.begin(), lane.end(),
                                                    [&](const LanePoint& p) { return p.Kind == c.deadly; }))
                << "a lane of chapter " << c.chapterId << " has nowhere for its doomed to die";
            for (const LanePoint& p : lane)
            {
                EXPECT_TRUE(inside(*areas[1], p.X)) << c.chapterId;
            }
        }
        // The gathering boxes hold places (larger than the sampling radius), inside their areas.
        for (const AdventureArea* area : areas)
        {
            const AreaGeometry& box = area->Geometry();
            EXPECT_GT(box.EndSize.x, 0.5f);
            EXPECT_GT(box.EndSize.y, 0.5f);
            // The box edge is pulled in by 0.01 because the bounds are strict. In an area from 0
            // to 12, a box centred at 11 and 2 wide ends at 12 and is tested at 11.99, so it may
            // touch the border but not cross it.
            EXPECT_TRUE(inside(*area, box.EndCentre.x + box.EndSize.x / 2.0f - 0.01f)) << c.chapterId;
            EXPECT_TRUE(inside(*area, box.EndCentre.x - box.EndSize.x / 2.0f + 0.01f)) << c.chapterId;
        }
        // Every adventurer stands in the start area, on the template's waiting places.
        for (const auto& a : mode->AllAdventurers())
        {
            EXPECT_TRUE(inside(*areas[0], a->X));
        }
    }
}

TEST_F(AdventurePassTest, AStatueWonByAPassIsSavedAndShownBeforeTheResult)
{
    // Chapter 110, map 1's last, wins statue 1: a sure run of the 6 it needs.
    const DRChapter* chapter = GameEntry::DataTable->GetDataTable<DRChapter>()->GetDataRow(110);
    ASSERT_NE(chapter, nullptr);
    // The statue must be absent first, so that finding it later can only come from this run.
    ASSERT_EQ(SettingExtension::GetSculptureInfo(1), nullptr);
    GameController::Instance().StartAdventureMode(AdventureModeData::Create(1.0f, 6, chapter, nullptr));
    auto* mode = dynamic_cast<AdventureMode*>(GameController::Instance().GameMode());
    ASSERT_NE(mode, nullptr);
    for (int frame = 0; frame < 3000 && !mode->Result(); ++frame)
    {
        m_App->Step(1.0f / 30.0f);
    }
    // An empty result means the 3000 frames, 100 s, ran out; the next line then tells a win from a
    // loss.
    ASSERT_TRUE(mode->Result().has_value());
    EXPECT_TRUE(*mode->Result());
    const auto statue = SettingExtension::GetSculptureInfo(1);
    ASSERT_NE(statue, nullptr);
    EXPECT_FALSE(statue->Attributes.empty()) << "every bonus of the statue starts at level 0";
    // Gives the forms a third of a second to open before they are looked up.
    for (int frame = 0; frame < 10; ++frame)
    {
        m_App->Step(1.0f / 30.0f);
    }
    auto* run = dynamic_cast<AdventureForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::AdventureForm));
    auto* popup =
        dynamic_cast<NewTreasureForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::NewTreasureForm));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(run->PanelResult, nullptr);
    EXPECT_FALSE(run->PanelResult->ActiveSelf()) << "the result waits for the statue's popup";

    // Unveiled once, then closed: the result and its rewards follow.
    ASSERT_NE(popup->BtnTreasure, nullptr);
    popup->BtnTreasure->onClick().Invoke();
    // The button locks on the first press, so the statue cannot be unveiled twice.
    EXPECT_FALSE(popup->BtnTreasure->interactable());
    // The unlock panel is expected only after the unveiling has had half a second to play.
    for (int frame = 0; frame < 15; ++frame)
    {
        m_App->Step(1.0f / 30.0f);
    }
    ASSERT_NE(popup->PanelUnlock, nullptr);
    EXPECT_TRUE(popup->PanelUnlock->ActiveSelf());
    popup->BtnConfirm->onClick().Invoke();
    for (int frame = 0; frame < 30; ++frame)
    {
        m_App->Step(1.0f / 30.0f);
    }
    // Asked by form id, because the popup pointer should not be used once the form has closed.
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::NewTreasureForm));
    EXPECT_TRUE(run->PanelResult->ActiveSelf());
    // Exactly the chapter's own coins: no item doubles them, and the new statue adds nothing yet.
    EXPECT_DOUBLE_EQ(run->RewardCoin(), chapter->Coin());
}

} // namespace
} // namespace Pavondel2
