/*
 * Checks a list that shows many rows through a few reused cells. The fixture builds a scroll view
 * with an empty content rectangle and gives the list callbacks that record which cell shows which
 * row. The tests then change the row count, move the content by hand or let the list glide, and
 * compare visible rows, cell count and callback counts. Row count changes and jumps are checked at
 * once, while moves by hand and glides are checked after a frame has run.
 */
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{

using engine::SceneObject;

// A 600-pixel view over rows of 100 pixels: seven rows touch the view at the top of the list.
class RecyclingListViewTest : public uitest::UiTest
{
protected:
    RecyclingListViewTest()
    {
        SceneObject* canvas = MakeCanvas("Canvas");
        SceneObject* view = MakeImage("View", canvas, {0, 0}, {600, 600});
        m_Scroll = view->AddComponent<engine::ScrollRect>();
        m_Content = MakeRect("Content", view, {0, 0}, {600, 0});
        // Anchored across the top edge with its pivot there, so anchoredPosition.y is the distance
        // scrolled down: 0 at the top, growing as later rows come into view.
        m_Content->SetAnchorMin({0, 1});
        m_Content->SetAnchorMax({1, 1});
        m_Content->SetPivot({0.5f, 1});
        // The width follows the view through the anchors. The height starts at 0 and is set by the
        // list from its row count.
        m_Content->SetSizeDelta({0, 0});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetHorizontal(false);
        m_List = view->AddComponent<engine::RecyclingListView>();
        m_List->ItemHeight = 100.0f;
        // Called only when the list needs another cell, so CellCount stays at the number made so
        // far.
        m_List->MakeCell = [this]
        {
            SceneObject* cell = m_World.CreateObject("Cell");
            cell->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 100});
            return cell;
        };
        m_List->Bind = [this](SceneObject& cell, int index)
        {
            // A reused cell keeps its address, so binding it again replaces its entry with the new
            // row.
            m_Rows[&cell] = index;
            ++m_Binds;
        };
        m_List->Recycle = [this](SceneObject& cell)
        {
            // Leaves m_Rows holding just the cells now bound to a row, which lets the tests check
            // its size.
            m_Rows.erase(&cell);
            ++m_Recycles;
        };
    }

    float CellY(int index) const
    {
        SceneObject* cell = m_List->CellAt(index);
        // Rows sit at 0 or below, so 1 cannot be mistaken for a real position when the row has no
        // cell.
        return cell != nullptr
                   ? dynamic_cast<engine::RectTransform*>(cell->GetTransform())->anchoredPosition().y
                   : 1.0f;
    }

    engine::ScrollRect* m_Scroll = nullptr;
    engine::RectTransform* m_Content = nullptr;
    engine::RecyclingListView* m_List = nullptr;
    // The row each bound cell shows, as told by the callbacks and not by the list itself.
    std::map<SceneObject*, int> m_Rows;
    int m_Binds = 0;
    int m_Recycles = 0;
};

TEST_F(RecyclingListViewTest, OnlyTheRowsInViewHaveCellsAndScrolledOutCellsServeTheRowsComingIn)
{
    m_List->SetItemCount(100);
    EXPECT_FLOAT_EQ(m_Content->rect().height, 10000.0f);
    // The first row is 0 / 100 and the last is 600 / 100 = 6, so a row that starts exactly on the
    // lower edge gets a cell too.
    EXPECT_EQ(m_List->VisibleIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_List->CellCount(), 7);
    EXPECT_EQ(m_Rows[m_List->CellAt(3)], 3);
    EXPECT_FLOAT_EQ(CellY(3), -300.0f);

    // Scrolled ten rows down: the same seven cells now show rows 10 to 16.
    m_Content->SetAnchoredPosition({0, 1000});
    Frame();
    EXPECT_EQ(m_List->VisibleIndices(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(m_List->CellCount(), 7);
    // No old row is still in view after the jump, so all seven cells were given back before they
    // were bound again.
    EXPECT_EQ(m_Recycles, 7);
    EXPECT_EQ(m_Rows[m_List->CellAt(12)], 12);
    EXPECT_FLOAT_EQ(CellY(12), -1200.0f);

    // Half a row further: row 10 is still partly in view and keeps its cell; row 17 comes in.
    const int binds = m_Binds;
    m_Content->SetAnchoredPosition({0, 1050});
    Frame();
    EXPECT_EQ(m_List->VisibleIndices().front(), 10);
    // The view spans 1050 to 1650, which still means rows 10 to 16. The next move, to 1150, drops
    // row 10 and brings in row 17.
    EXPECT_EQ(m_List->VisibleIndices().back(), 16);
    m_Content->SetAnchoredPosition({0, 1150});
    Frame();
    EXPECT_EQ(m_List->VisibleIndices(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(m_Binds, binds + 1) << "only the row coming in is bound";
    EXPECT_EQ(m_List->CellCount(), 7);
}

TEST_F(RecyclingListViewTest, AShorterListGoesBackToItsTopAndAnEmptyOneShowsNothing)
{
    m_List->SetItemCount(100);
    m_Content->SetAnchoredPosition({0, 5000});
    Frame();
    m_List->SetItemCount(3);
    // Three rows take 300 pixels, less than the 600 of the view, so the old offset of 5000 cannot
    // stand.
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 0.0f);
    EXPECT_EQ(m_List->VisibleIndices(), (std::vector<int>{0, 1, 2}));
    // Cells without a row are kept for later use. Only their bindings go, as the size of m_Rows
    // shows.
    EXPECT_EQ(m_List->CellCount(), 7);
    EXPECT_EQ(m_Rows.size(), 3u);

    m_List->SetItemCount(0);
    EXPECT_TRUE(m_List->VisibleIndices().empty());
    EXPECT_TRUE(m_Rows.empty());
}

TEST_F(RecyclingListViewTest, AGlideToTheLastRowMovesAtItsSpeedEndsAtTheListsBottomAndBindsTheRowsItPasses)
{
    // The clock is static and shared between tests, so it is reset before a glide is timed.
    engine::Time::Reset();
    m_List->SetItemCount(20);
    m_List->ScrollToLastCell(1000.0f);
    EXPECT_TRUE(m_List->IsScrolling());

    // 1400 pixels to go (2000 of rows under a 600 view): 0.1 s moves 100 of them.
    engine::Time::BeginFrame(0.1f);
    Frame();
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 100.0f);
    // The remaining 1300 pixels take 13 frames. The other seven show that the glide stops on its
    // target and does not run past it.
    for (int i = 0; i < 20; ++i)
    {
        engine::Time::BeginFrame(0.1f);
        Frame();
    }
    EXPECT_FALSE(m_List->IsScrolling());
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 1400.0f);
    EXPECT_EQ(m_List->VisibleIndices().back(), 19);
    EXPECT_EQ(m_Rows[m_List->CellAt(19)], 19);

    // Speed 0 jumps; a short list cannot be pushed past its top.
    m_List->ScrollToCell(0, 0.0f);
    // No frame runs in between: a jump moves the content and refreshes the rows inside the call.
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 0.0f);
    EXPECT_EQ(m_List->VisibleIndices().front(), 0);
    m_List->SetItemCount(3);
    m_List->ScrollToLastCell(0.0f);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 0.0f);
}

TEST_F(RecyclingListViewTest, StoppingEndsTheGlideAndAListFrozenForDragsStillScrollsFromCode)
{
    engine::Time::Reset();
    m_List->SetItemCount(20);
    m_List->EnableVerticalScroll(false);
    EXPECT_FALSE(m_List->IsVerticalScrollEnabled());
    EXPECT_FALSE(m_Scroll->vertical());
    // Row 5 lies at 500, so after 0.2 s at 1000 pixels a second the glide is at 200 with 300 still
    // to go.
    m_List->ScrollToCell(5, 1000.0f);
    engine::Time::BeginFrame(0.2f);
    Frame();
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 200.0f);

    // Gives the scroll view a motion of its own, so that StopMovement has both a glide and a
    // velocity to end.
    m_Scroll->SetVelocity({0.0f, 500.0f});
    m_List->StopMovement();
    EXPECT_FALSE(m_List->IsScrolling());
    EXPECT_EQ(m_Scroll->velocity(), engine::Vector2());
    engine::Time::BeginFrame(0.2f);
    Frame();
    // Another 0.2 s has passed without movement, so the glide is dropped and not merely paused.
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 200.0f);

    m_List->EnableVerticalScroll(true);
    EXPECT_TRUE(m_Scroll->vertical());
}

} // namespace
