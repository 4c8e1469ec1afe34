#include "engine/core/Files.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/BuildItem.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/ui/UIExtension.h"
#include "support/TestSupport.h"
#include "tests/game/support/ServiceFixture.h"
#include "tests/game/support/StartUpFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

namespace fs = std::filesystem;

bool Active(const engine::Component* part)
{
    return part->GetSceneObject()->ActiveInHierarchy();
}

// A returning player in a club with some arenas built, on the shipped assets unless a test gives its
// own; the build form is opened by tapping a plot.
class BuildFormTest : public clubtest::StartUpTest
{
protected:
    void Enter(int club, int step, const std::vector<ArenaInfo>& arenas, double coins,
               const fs::path& assets = testsupport::SourceDir())
    {
        clubtest::RegisterClubComponents();
        Seed(club, step, arenas, [](engine::PreferenceStore& store) { store.SetInt("HasGuidedStory", 1); });
        m_App = clubtest::LaunchGame(m_Save.Path(), assets);
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Scene() != nullptr && Scene()->Configs() != nullptr; }));
        ASSERT_TRUE(FramesUntil(
            []
            {
                for (TrainingArea* plot : Scene()->Configs()->TrainingAreas)
                {
                    if (!plot->Ready())
                    {
                        return false;
                    }
                }
                return true;
            }));
        m_Club = club;
        SettingExtension::SetCoinCount(club, coins);
        GameEntry::Event->Subscribe(BuildArenaEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    {
                                        const auto& b = static_cast<const BuildArenaEventArgs&>(e);
                                        m_Builds.emplace_back(b.Index,
                                                              b.Build != nullptr ? b.Build->Id() : 0);
                                    });
    }

    void TearDown() override
    {
        if (GameEntry::Event != nullptr)
        {
            GameEntry::Event->Unsubscribe(BuildArenaEventArgs::EventId(), this);
        }
        StartUpTest::TearDown();
    }

    static BuildForm* Form()
    {
        return dynamic_cast<BuildForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::BuildForm));
    }
    static bool FormOpenOrLoading()
    {
        return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::BuildForm) ||
               UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::BuildForm);
    }
    // Coins short of a price open the rewarded remedy offer.
    static bool RemedyShown()
    {
        return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RemedyForm) ||
               UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::RemedyForm);
    }

    // Taps the plot and waits until its form shows its rows.
    BuildForm* TapPlot(size_t plot)
    {
        Plot(plot)->OnClick();
        if (!FramesUntil([] { return Form() != nullptr && Form()->ShowCompleted(); }))
        {
            return nullptr;
        }
        return Form();
    }

    double Coins() const { return SettingExtension::GetCoinCount(m_Club); }
    // A copy: the club record read from the save lives only as long as the call.
    std::optional<ArenaInfo> SavedArena(int plot) const
    {
        const auto club = SettingExtension::GetClubInfo(m_Club);
        const ArenaInfo* arena = club->GetArena(plot);
        return arena != nullptr ? std::optional<ArenaInfo>(*arena) : std::nullopt;
    }
    size_t SavedArenaCount() const { return SettingExtension::GetClubInfo(m_Club)->Arenas.size(); }

    int m_Club = 1;
    // Index and build row of every BuildArenaEventArgs heard.
    std::vector<std::pair<int, int>> m_Builds;
};

TEST_F(BuildFormTest, TheClubsKindsAreListedInOrderWithTheBuiltOnesLockedAndABuyBuildsOnTheTappedPlot)
{
    Enter(1, 20, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(2, ArenaType::Stone)}, 100.0);
    BuildForm* form = TapPlot(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PlotIndex(), 1);
    EXPECT_EQ(form->TxtLocation->text(), "青竹武馆");
    EXPECT_EQ(form->TxtArenaCount->text(), "2/4");

    struct Row
    {
        int build;
        std::string title;
        std::string price;
        bool built;
    };
    const Row rows[] = {{1, "木人桩", "60", true},
                        {2, "梅花桩", "150", false},
                        {3, "举石锁", "3k", true},
                        {4, "铁头功", "40k", false}};
    ASSERT_EQ(form->Items().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const BuildItem* item = form->Items()[i];
        EXPECT_EQ(item->Build()->Id(), rows[i].build);
        EXPECT_EQ(item->TxtTitle->text(), rows[i].title);
        EXPECT_EQ(item->TxtCoin->text(), rows[i].price);
        EXPECT_EQ(Active(item->PanelUnlocked->GetTransform()), rows[i].built);
        EXPECT_EQ(item->BuyButton()->interactable(), !rows[i].built);
    }
    EXPECT_EQ(form->GetFirstItem(), form->Items()[0]);

    // 100 coins are short of the plum posts: grey, yet pressable; coins arriving turn it green.
    const auto* buy = form->Items()[1]->BuyButton()->GetSceneObject()->GetComponent<engine::Image>();
    EXPECT_EQ(buy->spriteName(), "U_ButtonGrey1");
    GameController::Instance().AddCoin(100.0, false);
    Frames(1);
    EXPECT_EQ(buy->spriteName(), "U_ButtonGreen1");

    const size_t analytics = clubtest::AnalyticsLines(m_Save.Path()).size();
    form->Items()[1]->OnBuy().Invoke();
    EXPECT_EQ(Coins(), 50.0);
    ASSERT_TRUE(SavedArena(1).has_value());
    EXPECT_EQ(SavedArena(1)->Type, ArenaType::PlumPile);
    const std::vector<std::string> lines = clubtest::AnalyticsLines(m_Save.Path());
    ASSERT_EQ(lines.size(), analytics + 1);
    EXPECT_EQ(lines.back(), R"({"event":"QZ_Arena_Build","properties":{"QZ_scene":"1","QZ_type":"2"}})");
    EXPECT_TRUE(m_Builds.empty()) << "the event is delivered at the next update";

    // The form closes; the plot builds the arena.
    ASSERT_TRUE(FramesUntil([] { return !FormOpenOrLoading(); }));
    EXPECT_EQ(m_Builds, (std::vector<std::pair<int, int>>{{1, 2}}));
    ASSERT_TRUE(
        FramesUntil([] { return Plot(1)->Arena() != nullptr && !Plot(1)->Arena()->Building(); }, 600));

    // Opened again for another plot, the form counts the new arena and locks its row.
    form = TapPlot(3);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TxtArenaCount->text(), "3/4");
    EXPECT_TRUE(Active(form->Items()[1]->PanelUnlocked->GetTransform()));
    EXPECT_EQ(form->Items().size(), 4u) << "the items are reused";
}

TEST_F(BuildFormTest, PressesThatFindTheCoinsShortOrThePlotTakenPayNothing)
{
    Enter(1, 20, {}, 150.0);
    BuildForm* form = TapPlot(0);
    ASSERT_NE(form, nullptr);

    // Too dear: the remedy offer, nothing paid or built, the form stays.
    form->OnBuyBuild(2);
    EXPECT_EQ(Coins(), 150.0);
    EXPECT_EQ(SavedArenaCount(), 0u);
    Frames(2);
    EXPECT_TRUE(RemedyShown());
    EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::BuildForm));

    // A double tap on the plum posts and a press on another row in the same frame: one arena, paid
    // once, and the coins reach exactly zero.
    testsupport::LogCapture log;
    form->OnBuyBuild(1);
    form->OnBuyBuild(1);
    form->OnBuyBuild(0);
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(SavedArenaCount(), 1u);
    EXPECT_EQ(SavedArena(0)->Type, ArenaType::PlumPile);
    size_t refused = 0;
    for (const std::string& line : log.At(engine::LogLevel::Info))
    {
        refused += line.find("Nothing is built: plot 0 is not empty") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refused, 2u);
    Frames(1);
    EXPECT_EQ(m_Builds, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(BuildFormTest, WithoutAnEmptyPlotNoFormOpensAndAFormWithoutAPlotBuildsNothing)
{
    Enter(1, 20,
          {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(1, ArenaType::PlumPile),
           ArenaInfo::Create(2, ArenaType::Stone)},
          1e6);
    EXPECT_EQ(BuildForm::FirstEmptyPlot(), 3);
    EXPECT_FALSE(BuildForm::Open(1).has_value()) << "a built plot";
    EXPECT_FALSE(BuildForm::Open(4).has_value()) << "no such plot";
    Frames(2);
    EXPECT_FALSE(FormOpenOrLoading());

    // Opened by name, as a script may: the rows show, but no press builds anywhere.
    ASSERT_TRUE(UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BuildForm).has_value());
    ASSERT_TRUE(FramesUntil([] { return Form() != nullptr && Form()->ShowCompleted(); }));
    EXPECT_FALSE(Form()->PlotIndex().has_value());
    Form()->OnBuyBuild(3);
    Frames(1);
    EXPECT_EQ(Coins(), 1e6);
    EXPECT_EQ(SavedArenaCount(), 3u);
    EXPECT_TRUE(m_Builds.empty());
    UIExtension::CloseUIForm(*GameEntry::UI, *Form());

    // The last plot built: no plot is left to build on.
    ASSERT_TRUE(BuildForm::Open(3).has_value());
    ASSERT_TRUE(FramesUntil([] { return Form() != nullptr && Form()->ShowCompleted(); }));
    Form()->OnBuyBuild(3);
    ASSERT_TRUE(FramesUntil([] { return !FormOpenOrLoading(); }));
    EXPECT_EQ(BuildForm::FirstEmptyPlot(), std::nullopt);
    EXPECT_FALSE(BuildForm::Open(3).has_value());
}

TEST_F(BuildFormTest, AQuestPointsTheHandAtTheFirstRowNotBuiltYet)
{
    Enter(1, 20, {ArenaInfo::Create(0, ArenaType::Wooden), ArenaInfo::Create(2, ArenaType::PlumPile)}, 0.0);
    const DRTask* task = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(
        [](const DRTask& t) { return !SettingExtension::IsTaskFinished(t.Id()); });
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(BuildForm::Open(1, task).has_value());
    ASSERT_TRUE(FramesUntil([] { return Form() != nullptr && Form()->ShowCompleted(); }));
    ASSERT_TRUE(
        FramesUntil([] { return Form()->GuideHand() != nullptr && Form()->GuideHand()->ActiveSelf(); }));
    // Wooden and PlumPile are built; Stone is the third row.
    EXPECT_EQ(Form()->GuideHand()->GetTransform()->Parent(), Form()->Items()[2]->BuyButton()->GetTransform());

    // The tutorial's hand goes to the buy button's right edge, at its height.
    const BuildItem* first = Form()->GetFirstItem();
    const auto* button = dynamic_cast<const engine::RectTransform*>(first->BuyButton()->GetTransform());
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(first->GetTouchPosition().x, button->position().x + button->rect().width / 2.0f);
    EXPECT_FLOAT_EQ(first->GetTouchPosition().y, button->position().y);
}

// The challenger becomes a club's next small game when its second arena is bought at the challenger's
// tutorial step, in any club but the first.
struct SmallGameCase
{
    int club;
    int step;
    size_t arenasBefore;
    int expected;
};

class BuildSmallGameTest : public BuildFormTest, public ::testing::WithParamInterface<SmallGameCase>
{
};

TEST_P(BuildSmallGameTest, TheSecondArenaAtTheChallengerStepMakesTheChallengerNext)
{
    const SmallGameCase c = GetParam();
    std::vector<ArenaInfo> arenas;
    const ArenaType kinds[] = {ArenaType::Wooden, ArenaType::PlumPile};
    for (size_t i = 0; i < c.arenasBefore; ++i)
    {
        arenas.push_back(ArenaInfo::Create(static_cast<int>(i), kinds[i]));
    }
    Enter(c.club, c.step, arenas, 1e6);
    BuildForm* form = TapPlot(c.arenasBefore);
    ASSERT_NE(form, nullptr);
    form->OnBuyBuild(2);
    EXPECT_EQ(SavedArenaCount(), c.arenasBefore + 1);
    EXPECT_EQ(SettingExtension::GetCurrentSmallGame(c.club), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildSmallGameTest,
                         ::testing::Values(SmallGameCase{2, 16, 1, 2}, SmallGameCase{2, 15, 1, 1},
                                           SmallGameCase{2, 16, 2, 1}, SmallGameCase{1, 16, 1, 1}));

// The shipped assets with a Build table whose wooden row names a kind no plot can show.
class BrokenBuildRowTest : public BuildFormTest
{
protected:
    void SetUp() override
    {
        const fs::path game = m_Assets.Path() / "Assets/Game";
        fs::create_directories(game / "DataTables");
        for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() / "Assets/Game"))
        {
            if (entry.path().filename() != "DataTables")
            {
                fs::create_directory_symlink(entry.path(), game / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() / "Assets/Game/DataTables"))
        {
            if (entry.path().filename() != "Build.txt")
            {
                fs::create_symlink(entry.path(), game / "DataTables" / entry.path().filename());
            }
        }
        // Route arenas are plum posts or the balance beam only: a wooden route has no arena kind.
        std::string table = clubtest::ShippedTableText("Build");
        const std::string wooden = "Arena_Wooden\tFacility_Wooden\t1\t";
        ASSERT_NE(table.find(wooden), std::string::npos);
        table.replace(table.find(wooden), wooden.size(), "Arena_Wooden\tFacility_Wooden\t2\t");
        std::ofstream(game / "DataTables/Build.txt") << table;
    }

    testsupport::TempFolder m_Assets;
};

TEST_F(BrokenBuildRowTest, ARowWithNoArenaKindIsNotOfferedAndNotCounted)
{
    Enter(1, 20, {}, 1e6, m_Assets.Path());
    testsupport::LogCapture log;
    BuildForm* form = TapPlot(0);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->BuildInfo().size(), 3u);
    EXPECT_EQ(form->BuildInfo().front()->Id(), 2);
    EXPECT_EQ(form->TxtArenaCount->text(), "0/3");
    EXPECT_FALSE(Active(form->Items()[0]->PanelUnlocked->GetTransform()));
    ASSERT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.At(engine::LogLevel::Error).front().find("build row 1"), std::string::npos);
}

} // namespace
} // namespace Pavondel2
