/*
 * Runs the game's start-up from Launcher::Build towards the main procedure by stepping an
 * Application frame by frame, with a manual clock and a temporary save folder. The fixture notes
 * which procedures become current and which progress events go out, and the tests compare these
 * notes with captured log lines and with Launcher::StartupFailure(). Tests that need altered data
 * copy the shipped Assets folder, change the copy and launch from it, so the alteration has to be
 * in place before Launch. The log capture is likewise created before Launch, so that it sees the
 * start-up lines from the beginning.
 */
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/scene/SceneComponent.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/SplashForm.h"
#include "game/frame/procedure/ProcedureChangeScene.h"
#include "game/frame/procedure/ProcedureLaunch.h"
#include "game/frame/procedure/ProcedureMain.h"
#include "game/frame/procedure/ProcedurePreload.h"
#include "game/frame/procedure/ProcedureSplash.h"
#include "game/frame/procedure/ProcedureUserData.h"
#include "game/frame/procedure/ProgressEventArgs.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <typeindex>

namespace Pavondel2
{
namespace
{

class ProcedureChainTest : public ::testing::Test
{
protected:
    // The application goes down first, while the launcher's services still exist, and the pooled
    // references are cleared after both. Clock and Time are reset at the end because they are
    // global: without this the next test would inherit the fixed date. A test that ends before
    // Launch has no application, hence the check.
    void TearDown() override
    {
        if (m_App)
        {
            m_App->Shutdown();
            m_App.reset();
        }
        Launcher::Shutdown();
        framework::ReferencePool::ClearAll();
        engine::Clock::ResetToSystem();
        engine::Time::Reset();
    }

    // Here assetRoot is the folder that contains "Assets", not the Assets folder itself. The clock
    // is replaced before the application and the launcher are built, so nothing in the start-up
    // reads the real date.
    void Launch(const std::filesystem::path& assetRoot)
    {
        engine::Clock::Set(
            std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2026, 4, 1, 9, 0, 0)));
        m_App = std::make_unique<engine::Application>();
        Launcher::Build(m_App->GetWorld(), LaunchSettings{m_Save.Path(), assetRoot});
    }

    // Steps frames until the main procedure is current (or the limit), noting each procedure entered
    // and every progress step.
    void RunUntilMain(int limit = 300)
    {
        // Reaching the limit ends the loop without any failure, so callers have to check m_Entered
        // or the start-up failure themselves. At 30 frames a second the default 300 frames are 10
        // simulated seconds.
        for (int frame = 0; frame < limit; ++frame)
        {
            m_App->Step(1.0f / 30.0f);
            // The subscription follows one step, so GameEntry::Event has to be set by then, and
            // progress sent during that step is not recorded. Each call to RunUntilMain subscribes
            // once more, so a second call in one test would record its steps twice.
            if (frame == 0)
            {
                GameEntry::Event->Subscribe(ProgressEventArgs::EventId(), this,
                                            [this](const void*, const framework::GameEventArgs& e)
                                            {
                                                // The cast relies on the handler being subscribed
                                                // under ProgressEventArgs::EventId() alone.
                                                const auto& p = static_cast<const ProgressEventArgs&>(e);
                                                m_Progress.emplace_back(static_cast<int>(p.Current),
                                                                        static_cast<int>(p.Total));
                                            });
            }
            const framework::ProcedureBase* current = GameEntry::Procedure->CurrentProcedure();
            // Compares dynamic types, so a procedure that stays current for many frames is noted
            // once. One that is entered and left within a single step is not seen here.
            if (current != nullptr && (m_Entered.empty() || m_Entered.back() != typeid(*current)))
            {
                m_Entered.emplace_back(typeid(*current));
            }
            if (current != nullptr && typeid(*current) == typeid(ProcedureMain))
            {
                m_App->Step(1.0f / 30.0f); // the main procedure's first progress step goes out
                return;
            }
        }
    }

    // Declared before m_App, so the folder is destroyed after the application that uses it.
    testsupport::TempFolder m_Save;
    std::unique_ptr<engine::Application> m_App;
    // type_index stands in for type_info because it can be copied into a vector and compared.
    std::vector<std::type_index> m_Entered;
    // Pairs of current step and total, in order of arrival, such as (1, 44) and then (2, 44).
    std::vector<std::pair<int, int>> m_Progress;
};

TEST_F(ProcedureChainTest, TheChainRunsInOrderAndCountsFortyOfFortyFourSteps)
{
    testsupport::LogCapture log;
    Launch(testsupport::SourceDir());
    RunUntilMain();

    const std::vector<std::type_index> expected{typeid(ProcedureLaunch), typeid(ProcedureSplash),
                                                typeid(ProcedurePreload), typeid(ProcedureChangeScene),
                                                typeid(ProcedureMain)};
    // A mismatch usually means the start-up stopped early, so the launcher's own failure text is
    // printed with it.
    ASSERT_EQ(m_Entered, expected) << (Launcher::StartupFailure() ? *Launcher::StartupFailure() : "");

    // 39 of these steps belong to the preload, as the tests with a stopped preload show, and the
    // 40th is sent in the extra step after the main procedure becomes current. The total stays 44
    // throughout, so the pairs run from (1, 44) to (40, 44).
    ASSERT_EQ(m_Progress.size(), 40u);
    for (size_t i = 0; i < m_Progress.size(); ++i)
    {
        EXPECT_EQ(m_Progress[i], std::make_pair(static_cast<int>(i) + 1, 44));
    }

    // Every table loaded, in the preload's order.
    std::vector<std::string> loaded;
    for (const std::string& line : log.At(engine::LogLevel::Info))
    {
        if (line.rfind("Load data table '", 0) == 0)
        {
            loaded.push_back(line);
        }
    }
    // An assertion rather than an expectation, since the loop below indexes DataTableNames by the
    // position in loaded.
    ASSERT_EQ(loaded.size(), ProcedurePreload::DataTableNames.size());
    for (size_t i = 0; i < loaded.size(); ++i)
    {
        EXPECT_EQ(loaded[i], "Load data table '" +
                                 AssetUtility::GetDataTableAsset(ProcedurePreload::DataTableNames[i]) +
                                 "' OK.");
    }

    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese-Simplified");
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume("Music"), 0.3f);
    EXPECT_FALSE(SoundExtension::IsMuted("Music"));
    EXPECT_TRUE(GameEntry::Scene->SceneIsLoaded(AssetUtility::GetSceneAsset("Main")));

    // The splash scene shows the count: 40 of 44 reads 90%.
    const SplashForm* splash = engine::World::Current()->FindObjectOfType<SplashForm>();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->TxtProgress, nullptr);
    // 40 / 44 is 90.9 percent, so the expected text drops the fraction instead of rounding up to
    // 91%.
    EXPECT_EQ(splash->TxtProgress->text(), "90%");
}

TEST_F(ProcedureChainTest, ABrokenTableStopsThePreloadAndReportsItsAssetAndReason)
{
    testsupport::TempFolder assets;
    std::filesystem::copy(testsupport::SourceDir() / "Assets", assets.Path() / "Assets",
                          std::filesystem::copy_options::recursive);
    const auto param = assets.Path() / "Assets/Game/DataTables/Param.txt";
    // The file is read in full before Write is entered, so appending to the same path loses
    // nothing. The leading tab leaves the first column of the new row empty, and the text in the
    // second column is what the failure must quote.
    assets.Write("Assets/Game/DataTables/Param.txt",
                 testsupport::ReadFile(param) + "\tnot-a-number\tBroken\t1\n");

    testsupport::LogCapture log;
    Launch(assets.Path());
    // The start-up is expected to stall, so the loop uses up its 200 frames, about 6.7 simulated
    // seconds, and leaves the preload as the last procedure noted.
    RunUntilMain(200);

    EXPECT_EQ(m_Entered.back(), std::type_index(typeid(ProcedurePreload)));
    // Has to be an assertion, because the next line dereferences the optional.
    ASSERT_TRUE(Launcher::StartupFailure().has_value());
    const std::string& failure = *Launcher::StartupFailure();
    EXPECT_NE(failure.find("Assets/Game/DataTables/Param.txt"), std::string::npos) << failure;
    EXPECT_NE(failure.find("not-a-number"), std::string::npos) << failure;
    // Every load still counts one step, the failed one too.
    EXPECT_EQ(m_Progress.size(), 39u);
}

TEST_F(ProcedureChainTest, TablesThatLoadButNameNothingStopThePreloadAtTheDataCheck)
{
    testsupport::TempFolder assets;
    std::filesystem::copy(testsupport::SourceDir() / "Assets", assets.Path() / "Assets",
                          std::filesystem::copy_options::recursive);
    // Every row of Income gone: the table loads, but no arena could earn.
    std::istringstream shipped(testsupport::ReadFile(assets.Path() / "Assets/Game/DataTables/Income.txt"));
    std::string income;
    // Keeps the lines that begin with '#' and drops the rest. getline strips the line end, so it
    // is put back; otherwise the kept lines would run together into one.
    for (std::string line; std::getline(shipped, line);)
    {
        income += line.starts_with("#") ? line + "\n" : "";
    }
    assets.Write("Assets/Game/DataTables/Income.txt", income);

    testsupport::LogCapture log;
    Launch(assets.Path());
    RunUntilMain(200);

    EXPECT_EQ(m_Entered.back(), std::type_index(typeid(ProcedurePreload)));
    ASSERT_TRUE(Launcher::StartupFailure().has_value());
    const std::string& failure = *Launcher::StartupFailure();
    EXPECT_EQ(failure,
              "Data table 'Assets/Game/DataTables/Income.txt' has no rows, and the game needs them.");
    // The preload stays current for the remaining frames, so a count of one also shows that the
    // error is not logged again on each of them.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, failure), 1);
    // Every load counted its step; the check comes after them all.
    EXPECT_EQ(m_Progress.size(), 39u);
}

TEST_F(ProcedureChainTest, AnAdventureAreaWithoutItsTemplateStopsThePreloadAtTheDataCheck)
{
    testsupport::TempFolder assets;
    std::filesystem::copy(testsupport::SourceDir() / "Assets", assets.Path() / "Assets",
                          std::filesystem::copy_options::recursive);
    // The table itself stays intact and still parses. What fails is the check that an entity named
    // in a row has its template file.
    std::filesystem::remove(assets.Path() / "Assets/Game/Entities/AdventureArea_Mountain.json");

    testsupport::LogCapture log;
    Launch(assets.Path());
    RunUntilMain(200);

    EXPECT_EQ(m_Entered.back(), std::type_index(typeid(ProcedurePreload)));
    ASSERT_TRUE(Launcher::StartupFailure().has_value());
    // The text includes the position in the shipped table, so moving that row there changes the
    // expected line and row numbers.
    EXPECT_EQ(*Launcher::StartupFailure(),
              "Data table 'Assets/Game/DataTables/AdventureEntity.txt' line 9, column AssetName (row 5): no "
              "entity template 'Assets/Game/Entities/AdventureArea_Mountain.json'.");
}

TEST_F(ProcedureChainTest, DictionariesReadForThePreloadCountAsItsLoads)
{
    testsupport::TempFolder assets;
    std::filesystem::copy(testsupport::SourceDir() / "Assets", assets.Path() / "Assets",
                          std::filesystem::copy_options::recursive);
    const std::string extra = AssetUtility::GetDictionaryAsset("Extra", false, "Chinese-Simplified");
    const std::string other = AssetUtility::GetDictionaryAsset("Other", false, "Chinese-Simplified");
    const std::string missing = AssetUtility::GetDictionaryAsset("Missing", false, "Chinese-Simplified");
    assets.Write(extra, R"(<Dictionaries><Dictionary Language="Chinese-Simplified">
        <String Key="Extra_Term" Value="1" /></Dictionary></Dictionaries>)");
    assets.Write(other, R"(<Dictionaries><Dictionary Language="Chinese-Simplified">
        <String Key="Other_Term" Value="2" /></Dictionary></Dictionaries>)");

    testsupport::LogCapture log;
    Launch(assets.Path());
    // GameEntry::Procedure is tested for null first because the loop below asks before the first
    // step has run.
    auto inPreload = []
    {
        return GameEntry::Procedure != nullptr && GameEntry::Procedure->CurrentProcedure() ==
                                                      GameEntry::Procedure->GetProcedure<ProcedurePreload>();
    };
    // Steps by hand instead of calling RunUntilMain, which would go on past the preload. The reads
    // below have to start while the preload is current, and the recording of progress begins
    // later, in RunUntilMain.
    for (int frame = 0; frame < 30 && !inPreload(); ++frame)
    {
        m_App->Step(1.0f / 30.0f);
    }
    ASSERT_TRUE(inPreload());
    const auto* preload = GameEntry::Procedure->GetProcedure<ProcedurePreload>();
    // The user data says whose read it is: these two carry the preload's pointer and are counted
    // and logged by it, whether they succeed or fail. The file for the second one was deliberately
    // not written.
    GameEntry::Localization->ReadData(extra, 0, {}, ProcedureUserData(preload));
    GameEntry::Localization->ReadData(missing, 0, {}, ProcedureUserData(preload));
    // Someone else's read is none of the preload's business.
    GameEntry::Localization->ReadData(other, 0, {}, std::string("elsewhere"));
    RunUntilMain(200);

    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Load dictionary '" + extra + "' OK."), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Load dictionary '" + other + "' OK."), 0);
    const std::vector<std::string> errors = log.At(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is compared, since the reason that follows comes from the loader.
    EXPECT_EQ(errors[0].rfind(
                  "Can not load dictionary '" + missing + "' from '" + missing + "' with error message '", 0),
              0u)
        << errors[0];
    // Nothing waited for the failed one: the start-up went on. Both reads were steps of the preload,
    // the other reader's was not; the main procedure added its own.
    EXPECT_FALSE(Launcher::StartupFailure().has_value());
    EXPECT_TRUE(GameEntry::Scene->SceneIsLoaded(AssetUtility::GetSceneAsset("Main")));
    EXPECT_EQ(m_Progress.size(), 39u + 2u + 1u);
}

TEST_F(ProcedureChainTest, TheSceneChangeLogsItsProgressAndTheAtlasesTheMainSceneWaitsFor)
{
    testsupport::TempFolder assets;
    std::filesystem::copy(testsupport::SourceDir() / "Assets", assets.Path() / "Assets",
                          std::filesystem::copy_options::recursive);
    const std::string main = AssetUtility::GetSceneAsset("Main");
    // The replacement scene holds one Image that uses the UI atlas, which gives the scene load
    // exactly one dependency to report.
    assets.Write(main, R"({"name": "Main", "children": [
        {"name": "Sign", "components": [{"type": "Image", "fields": {"atlas": "UI", "sprite": "U_Logo"}}]}]})");

    testsupport::LogCapture log;
    Launch(assets.Path());
    RunUntilMain();
    ASSERT_EQ(m_Entered.back(), std::type_index(typeid(ProcedureMain)));

    std::vector<std::string> lines;
    for (const std::string& line : log.At(engine::LogLevel::Info))
    {
        if (line.rfind("Load scene '" + main + "'", 0) == 0)
        {
            lines.push_back(line);
        }
    }
    // Comparing the whole list fixes the order as well as the text: the atlas is reported between
    // 50 and 100 percent, and OK comes last. The extra parentheses keep the commas of the brace
    // list from splitting the macro's arguments.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Load scene '" + main + "' update, progress '50.00 %'.",
                         "Load scene '" + main + "' dependency asset 'UI', count '1/1'.",
                         "Load scene '" + main + "' update, progress '100.00 %'.",
                         "Load scene '" + main + "' OK.",
                     }));
}

} // namespace
} // namespace Pavondel2
