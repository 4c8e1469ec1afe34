/*
 * Checks how quests measure progress, pay their reward and lead the player on. For the progress
 * tests, Quest builds a quest from a row of table text, the club record and saved settings are put
 * into a known state, and GetTaskProgress and IsReached are compared with it. The form tests take
 * quests from the loaded Task table: they open TaskForm, press its claim or go-to button, and
 * follow the coins, the next quest, the form that opens or the message shown on failure. The club
 * in GameController and the settings are shared state, so AddArena changes whichever club is set
 * at that moment.
 */
#include "engine/host/StandInHostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/BaseUpgradeForm.h"
#include "game/club/business/TargetTipForm.h"
#include "game/club/business/TaskForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRTreasure.h"
#include "game/data/rows/DRTutor.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/GameController.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ui/MessageForm.h"
#include "tests/game/ui/FormTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Pavondel2
{
namespace
{

// A quest row of club 1 as the Task table writes it.
DRTask Quest(DRTask::TaskType type, int subType, int target, int id = 901)
{
    // The row starts with a tab, which leaves the first column empty, then come id, type, sub
    // type, description key and target. The last three columns are the same for all quests made
    // here. A call with sub type 2 and target 5 gives quest 901 with those two values.
    DRTask task;
    const std::string row = "\t" + std::to_string(id) + "\t" + std::to_string(static_cast<int>(type)) + "\t" +
                            std::to_string(subType) + "\tTask_Desc_" +
                            std::to_string(static_cast<int>(type)) + "\t" + std::to_string(target) +
                            "\t1\t100\t1";
    // EXPECT is used because ASSERT needs a function that returns void. A row that fails to parse
    // is reported and the task is still returned.
    EXPECT_TRUE(task.ParseDataRow(row, {})) << row;
    return task;
}

// Places of the wooden arena by level: the halves show the rounding.
const char* ArenaText = "\t1101\t1\t1\t1\t2.5\t60\t5\n"
                        "\t1102\t1\t1\t2\t3.5\t240\t15\n"
                        "\t1103\t1\t1\t3\t4.4\t\t35\n";

class QuestTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        RegisterArenaComponents();
        // The Treasure table is left out of this list: one progress case reads the chest level
        // without it, and the chest test loads it for itself.
        LoadTable<DRBuild>("Build");
        LoadTable<DRMap>("Map");
        LoadTable<DRChapter>("Chapter");
        LoadTable<DRAdventureMap>("AdventureMap");
        LoadTable<DRTutor>("Tutor");
        LoadTable<DRBattle>("Battle");
        LoadTable<DRBattleChap>("BattleChap");
        LoadTable<DRParam>("Param");
        LoadTable<DRUpgradeUI>("UpgradeUI");
        LoadTable<DRReception>("Reception");
        LoadTable<DRRecuit>("Recuit");
        // The arena levels come from the short text above, so that places of 2.5 and 3.5 exist for
        // the rounding cases.
        ASSERT_TRUE(clubtest::ParseTable<DRArena>(ArenaText));
        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Save.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        SettingExtension::SetStepId(20);
        SettingExtension::SetCurrentClubId(1);
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
    }

    void TearDown() override
    {
        GameEntry::MobileSDK = nullptr;
        FormFixture::TearDown();
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
    }

    // Refers to the club the controller holds now. SetClubInfo replaces that club, so a reference
    // taken earlier must not be used afterwards.
    static ClubInfo& Club() { return *GameController::Instance().GetClubInfo(); }

    // The result refers to the entry in the club's own list and not to a copy, so a level set
    // through it is what the quests read.
    static ArenaInfo& AddArena(ArenaType type, int index = 0)
    {
        Club().Arenas.push_back(ArenaInfo::Create(index, type));
        return Club().Arenas.back();
    }

    static void SetLevel(BaseInfo& info, int attribute, int level)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the level
        // unchanged.
        ASSERT_NE(info.GetAttributeInfo(attribute), nullptr) << attribute;
        info.GetAttributeInfo(attribute)->Level = level;
    }

    // Saves adventure map id's record with every node passed, or only chapter `only` (a main-line
    // chapter number) when given.
    static void PassAdventureMap(int id, int only = 0)
    {
        const DRAdventureMap* map = GameEntry::DataTable->GetDataTable<DRAdventureMap>()->GetDataRow(id);
        ASSERT_NE(map, nullptr);
        AdventureInfo info = AdventureInfo::Create(*map);
        // With only at 0, all nodes and sub-chapters pass. With only at 3, just the node with id 3
        // passes and the sub-chapters stay unpassed, which is enough for quest target 105 to
        // count.
        for (ChapterInfo& node : info.ChapterInfos)
        {
            node.Passed = only == 0 || node.Id == only;
            for (ChapterInfo& sub : node.SubChapterInfos)
            {
                sub.Passed = only == 0;
            }
        }
        // The changes so far are in a local record; quests see them once they are saved.
        info.Save();
    }

    TaskForm* OpenTaskForm(int taskId)
    {
        // Open is given no quest here, so the id has to be stored as the club's current one before
        // the form opens.
        SettingExtension::SetCurrentTaskId(1, taskId);
        auto* form = Open<TaskForm>(UIFormId::TaskForm);
        Frames(20);
        return form;
    }

    std::string MessageTerm()
    {
        // Waits up to 60 frames. If no message comes, the cast gives null and the result is an
        // empty string, so the caller's comparison fails without a crash.
        FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::MessageForm); }, 60);
        auto* message =
            dynamic_cast<MessageForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm));
        return message != nullptr ? message->Data().Term() : std::string();
    }

    // Looks at the parents too, so a part under a hidden parent counts as hidden, and so does a
    // null one.
    static bool Active(const engine::Component* part)
    {
        return part != nullptr && part->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Active(const engine::SceneObject* part)
    {
        return part != nullptr && part->ActiveInHierarchy();
    }
};

using TT = DRTask::TaskType;

// The task is parsed when the table of cases is built, while prepare runs later, on the fresh club
// of its own case.
struct ProgressCase
{
    const char* name;
    DRTask task;
    std::function<void()> prepare;
    int expected;
};

TEST_F(QuestTest, EveryQuestTypeReadsItsProgressFromTheSavedState)
{
    // Makes a step that adds an arena and sets one attribute. In the cases attribute 1 goes with
    // places, 2 with teaching time and 3 with income. The parameters are captured by copy because
    // the step runs after this function has returned.
    const auto arena = [this](ArenaType type, int attribute, int level)
    { return [=, this] { SetLevel(AddArena(type), attribute, level); }; };
    const auto desks = [](int count, int firstLevel)
    {
        return [=]
        {
            // Desks the new club may already have are cleared, so the count is exact. Indexes
            // start at 0 but quests number desks from 1: desks(2, 4) gives desks 1 and 2 with desk
            // 1 at level 4, and a quest for desk 3 reads 0.
            Club().Receptions.clear();
            for (int i = 0; i < count; ++i)
            {
                Club().Receptions.push_back(ReceptionInfo::Create(i));
            }
            SetLevel(Club().Receptions[0], 1, firstLevel);
        };
    };
    const auto nothing = [] {};
    // A missing arena, desk, level row or adventure record reads as 0 and not as an error, while a
    // chest that was not upgraded counts as level 1. Half places go to the even number: 2.5 reads
    // 2 and 3.5 reads 4. A study quest has no value in between: for target 3, level 2 reads 3 and
    // level 1 reads 0.
    const ProgressCase cases[] = {
        {"build: none", Quest(TT::BuildArena, 1, 1), nothing, 0},
        {"build: another kind", Quest(TT::BuildArena, 1, 1), arena(ArenaType::Wooden, 3, 1), 1},
        {"build: wrong kind", Quest(TT::BuildArena, 2, 1), arena(ArenaType::Wooden, 3, 1), 0},
        {"income level", Quest(TT::UpgradeArena, 1, 5), arena(ArenaType::Wooden, 3, 4), 4},
        {"income without the arena", Quest(TT::UpgradeArena, 2, 5), arena(ArenaType::Wooden, 3, 4), 0},
        {"places 2.5 to even", Quest(TT::UpgradeArenaCapacity, 1, 3), arena(ArenaType::Wooden, 1, 1), 2},
        {"places 3.5 to even", Quest(TT::UpgradeArenaCapacity, 1, 3), arena(ArenaType::Wooden, 1, 2), 4},
        {"places without a row", Quest(TT::UpgradeArenaCapacity, 1, 3), arena(ArenaType::Wooden, 1, 9), 0},
        {"teaching time", Quest(TT::UpgradeArenaTeachingTime, 1, 5), arena(ArenaType::Wooden, 2, 3), 3},
        {"desk 1 speed", Quest(TT::UpgradeReceptionSpeed, 1, 5), desks(2, 4), 4},
        {"desk 3 of two", Quest(TT::UpgradeReceptionSpeed, 3, 5), desks(2, 4), 0},
        {"desk 2 unlocked", Quest(TT::UnlockReceptionist, 2, 1), desks(2, 1), 1},
        {"desk 2 locked", Quest(TT::UnlockReceptionist, 2, 1), desks(1, 1), 0},
        {"recruit", Quest(TT::UpgradeRecruit, 0, 5), [] { SetLevel(Club().Recruit, 1, 3); }, 3},
        {"chest never upgraded", Quest(TT::UpgradeTreasure, 0, 2), nothing, 1},
        {"chest level before its table is read", Quest(TT::UpgradeTreasure, 0, 3),
         [] { SettingExtension::SetTreasureId(3); }, 3},
        {"inner capacity", Quest(TT::UpgradeInnerCapacity, 1, 10),
         [] { SettingExtension::SetInnerCapacity(1, AdventureType::Force, 7); }, 7},
        {"conversions", Quest(TT::TransformInnnerTrainee, 2, 5),
         [] { SettingExtension::SetTransformTraineeCount(1, AdventureType::Agility, 3); }, 3},
        {"adventure chapter passed", Quest(TT::Adventure, 105, 1), [this] { PassAdventureMap(1, 3); }, 1},
        {"adventure chapter not passed", Quest(TT::Adventure, 105, 1), [this] { PassAdventureMap(1, 1); }, 0},
        {"adventure without a record", Quest(TT::Adventure, 105, 1), nothing, 0},
        {"club unlocked", Quest(TT::UnlockMap, 2, 1), [] { SettingExtension::SetIsMapUnlocked(2, true); }, 1},
        {"club locked", Quest(TT::UnlockMap, 2, 1), nothing, 0},
        {"study level 2 reaches 3", Quest(TT::UpgradeLibrary, 1, 3),
         [this] { AddArena(ArenaType::Wooden).Level = 2; }, 3},
        {"study level 1", Quest(TT::UpgradeLibrary, 1, 3), [this] { AddArena(ArenaType::Wooden).Level = 1; },
         0},
        {"study without the arena", Quest(TT::UpgradeLibrary, 1, 3), nothing, 0},
        {"exercises", Quest(TT::TutorExercise, 0, 5), [] { SettingExtension::SetExcerciseTimes(2); }, 2},
        {"tutors", Quest(TT::TutorCount, 0, 3), [] { SettingExtension::SetTutorLevel(1, 1); }, 1},
        {"battles counted", Quest(TT::BattleTimes, 0, 5),
         []
         {
             SettingExtension::SetCurBattle(3);
             SettingExtension::SetTaskBattleTimes(2);
         },
         2},
        {"battles all done", Quest(TT::BattleTimes, 0, 5),
         []
         {
             // A current battle of -1 means none is left, so the full target of 5 is reported
             // although the counter holds 2; otherwise the quest could not be finished. The
             // chapter cases below use the same mark. For other values they read the battle before
             // the current one, so 13 gives 12 and 12 gives 11, but 0 stays 0.
             SettingExtension::SetCurBattle(-1);
             SettingExtension::SetTaskBattleTimes(2);
         },
         5},
        {"chapter: next battle 13", Quest(TT::PassBattleChapter, 0, 12),
         [] { SettingExtension::SetCurBattle(13); }, 12},
        {"chapter: next battle 12", Quest(TT::PassBattleChapter, 0, 12),
         [] { SettingExtension::SetCurBattle(12); }, 11},
        {"chapter: all won", Quest(TT::PassBattleChapter, 0, 12), [] { SettingExtension::SetCurBattle(-1); },
         12},
        {"chapter: none yet", Quest(TT::PassBattleChapter, 0, 12), [] { SettingExtension::SetCurBattle(0); },
         0},
        {"adventures counted", Quest(TT::PassAdventureTimes, 0, 3),
         [this]
         {
             PassAdventureMap(1);
             SettingExtension::SetPassAdventureTimes(1, 2);
         },
         2},
        {"adventures all passed", Quest(TT::PassAdventureTimes, 0, 3),
         [this]
         {
             // With maps 1 and 2 both passed the target of 3 is reported, though the counter says
             // 2. In the case above only map 1 is passed and the counter decides.
             PassAdventureMap(1);
             PassAdventureMap(2);
             SettingExtension::SetPassAdventureTimes(1, 2);
         },
         3},
    };
    for (const ProgressCase& c : cases)
    {
        // The steps add arenas and levels to the current club, so it is replaced first; otherwise
        // the arena of one case would answer for the next.
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
        c.prepare();
        EXPECT_EQ(c.task.GetTaskProgress(), c.expected) << c.name;
        EXPECT_EQ(c.task.IsReached(), c.expected >= c.task.Target()) << c.name;
        // Each case starts from an empty save.
        GameEntry::Setting->RemoveAllSettings();
    }
}

// The chest's quest counts the level its upgrade form shows, a damaged saved level as the first.
TEST_F(QuestTest, TheChestQuestCountsTheChestsLevelRow)
{
    // With the table loaded, a saved level counts only if it has a row: 7 reads 7, while 0, 99 and
    // -2 fall back to 1. Saved levels 3 and 4 stand on either side of the quest's target.
    LoadTable<DRTreasure>("Treasure");
    const DRTask quest = Quest(TT::UpgradeTreasure, 0, 4);
    const struct
    {
        int saved;
        int expected;
    } cases[] = {{0, 1}, {3, 3}, {4, 4}, {7, 7}, {99, 1}, {-2, 1}};
    GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
    for (const auto& c : cases)
    {
        SettingExtension::SetTreasureId(c.saved);
        EXPECT_EQ(quest.GetTaskProgress(), c.expected) << "saved level " << c.saved;
        EXPECT_EQ(quest.IsReached(), c.expected >= 4) << "saved level " << c.saved;
    }
}

TEST_F(QuestTest, TheFormShowsTheQuestAndTheClaimPaysOnceThenShowsTheNext)
{
    // Quest 102: the wooden arena's teaching income to level 5, for 150 coins.
    const DRTask* quest = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(102);
    ASSERT_NE(quest, nullptr);
    ArenaInfo& arena = AddArena(ArenaType::Wooden);
    // Attribute 3 is the income level this quest reads; 4 of 5 fills 0.8 of the progress bar.
    SetLevel(arena, 3, 4);
    TaskForm* form = OpenTaskForm(102);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TxtProgress->text(), "4/5");
    EXPECT_FLOAT_EQ(form->ImgProgress->fillAmount(), 0.8f);
    EXPECT_EQ(form->TxtReward->text(), "150");
    EXPECT_EQ(form->ImgIcon->spriteName(), "U_Coin");
    EXPECT_NE(form->TxtDesc->text().find("5"), std::string::npos) << form->TxtDesc->text();
    EXPECT_TRUE(Active(form->BtnGoTo));
    EXPECT_FALSE(Active(form->BtnClaim));
    EXPECT_FALSE(Active(form->Tip));

    SetLevel(arena, 3, 7);
    // The level was changed directly in the club, so the form is told to read the quest again.
    // Claim and tip then appear and the go-to button is hidden.
    form->UpdateTaskDetail(102);
    EXPECT_EQ(form->TxtProgress->text(), "5/5") << "a passed target shows as the target";
    EXPECT_TRUE(Active(form->BtnClaim));
    EXPECT_TRUE(Active(form->Tip));
    EXPECT_FALSE(Active(form->BtnGoTo));

    const double coins = SettingExtension::GetCoinCount(1);
    form->BtnClaim->onClick().Invoke();
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(1), coins + 150);
    EXPECT_TRUE(SettingExtension::IsTaskFinished(102));
    // The next quest of the club, 103 (unlock desk 2, 5 jade), is shown at once.
    EXPECT_EQ(SettingExtension::GetCurrentTaskId(1), 103);
    EXPECT_EQ(form->TaskId(), 103);
    EXPECT_EQ(form->ImgIcon->spriteName(), "U_Jade");
    EXPECT_TRUE(Active(form->BtnGoTo));
    // A second press of a claim button left over pays nothing more.
    SettingExtension::SetCurrentTaskId(1, 102);
    // Quest 102 is current again but already marked finished, so being current must not be enough
    // to be paid.
    form->BtnClaim->onClick().Invoke();
    EXPECT_DOUBLE_EQ(SettingExtension::GetCoinCount(1), coins + 150);
}

TEST_F(QuestTest, ClaimingTheLastQuestClosesTheForm)
{
    const auto* tasks = GameEntry::DataTable->GetDataTable<DRTask>();
    int last = 0;
    // The rows of club 1 are walked in the order the table returns them and the last id is kept.
    // Without such a row it stays 0 and the test stops below.
    for (const DRTask* row : tasks->GetDataRows([](const DRTask& r) { return r.SceneId() == 1; }))
    {
        last = row->Id();
    }
    ASSERT_GT(last, 0);
    // A counted quest type the test can reach by its counter.
    TaskForm* form = OpenTaskForm(last);
    ASSERT_NE(form, nullptr);
    // The type of the last quest depends on the table, so a map is unlocked and two counters are
    // raised to the target; which of them matters depends on that type. The form is updated
    // afterwards so that it works with the new progress.
    if (!form->Task()->IsReached())
    {
        SettingExtension::SetIsMapUnlocked(form->Task()->SubType(), true);
        SettingExtension::SetPassAdventureTimes(1, form->Task()->Target());
        SettingExtension::SetExcerciseTimes(form->Task()->Target());
        form->UpdateTaskDetail(last);
    }
    ASSERT_TRUE(form->Task()->IsReached()) << "quest " << last;
    form->BtnClaim->onClick().Invoke();
    EXPECT_EQ(SettingExtension::GetCurrentTaskId(1), -1);
    EXPECT_TRUE(FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TaskForm); }, 60));
}

TEST_F(QuestTest, TheGoToOpensTheQuestsFormWithTheQuest)
{
    struct GoTo
    {
        int taskId;
        UIFormId form;
    };
    for (const GoTo& c : {GoTo{103, UIFormId::ReceptionUpgradeForm}, GoTo{104, UIFormId::RecruitUpgradeForm}})
    {
        TaskForm* form = OpenTaskForm(c.taskId);
        ASSERT_NE(form, nullptr) << c.taskId;
        ASSERT_TRUE(Active(form->BtnGoTo)) << c.taskId;
        form->BtnGoTo->onClick().Invoke();
        ASSERT_TRUE(FramesUntil([&] { return UIExtension::HasUIForm(*GameEntry::UI, c.form); }, 60))
            << c.taskId;
        // Both upgrade forms are reached through their common base, which gives the quest they
        // were opened with.
        auto* target = dynamic_cast<BaseUpgradeForm*>(UIExtension::GetUIForm(*GameEntry::UI, c.form));
        ASSERT_NE(target, nullptr) << c.taskId;
        ASSERT_NE(target->Task(), nullptr) << c.taskId;
        EXPECT_EQ(target->Task()->Id(), c.taskId);
        EXPECT_TRUE(
            FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TaskForm); }, 60))
            << "the quest form goes once its form is asked for";
        target->Close();
        Frames(2);
    }
}

TEST_F(QuestTest, AGoToThatCannotOpenTellsThePlayer)
{
    struct Failure
    {
        const char* name;
        int taskId;
        std::function<void()> prepare;
        const char* term;
    };
    const Failure cases[] = {
        // No wooden arena for an income quest; the message names the arena to build.
        {"no arena", 102, [] {}, "Tips_NoArena"},
        // The pools stay locked in the first club until it has two arenas.
        {"pools locked", 109, [this] { AddArena(ArenaType::Wooden); }, "Tips_Lock"},
        // A build quest with no club scene shown has no plot to go to.
        {"no plot", 101, [] {}, "Tips_Lock"},
    };
    for (const Failure& c : cases)
    {
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
        c.prepare();
        TaskForm* form = OpenTaskForm(c.taskId);
        ASSERT_NE(form, nullptr) << c.name;
        form->BtnGoTo->onClick().Invoke();
        EXPECT_EQ(MessageTerm(), c.term) << c.name;
        EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TaskForm))
            << c.name << ": it stays open";
        // The message is closed before the next case, or MessageTerm could find this one and
        // return its term again.
        if (auto* message = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm))
        {
            // The term is a plain character pointer, so std::string is used to compare the text
            // and not two addresses.
            if (c.term == std::string("Tips_NoArena"))
            {
                EXPECT_NE(static_cast<MessageForm*>(message)->Data().TermParameterStr(), "") << c.name;
            }
            message->Close();
        }
        form->Close();
        Frames(2);
    }
}

TEST_F(QuestTest, AGoToWhoseFormFailsToLoadTellsThePlayer)
{
    // The library's template is missing from this build of the form table.
    ASSERT_TRUE(GameEntry::DataTable->DestroyDataTable<DRUIForm>());
    std::string forms = clubtest::ShippedTableText("UIForm");
    const auto at = forms.find("\tLibraryForm\t");
    ASSERT_NE(at, std::string::npos);
    // The 13 characters are LibraryForm with the tab on each side. Searching with the tabs matches
    // a whole column only, and writing them back keeps the other columns in place.
    forms.replace(at, 13, "\tNoSuchForm\t");
    ASSERT_TRUE(clubtest::ParseTable<DRUIForm>(forms));

    // Quest 1xx of type 13 (study level) goes to the library.
    const DRTask* study = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(
        [](const DRTask& r) { return r.Type() == TT::UpgradeLibrary; });
    ASSERT_NE(study, nullptr);
    TaskForm* form = OpenTaskForm(study->Id());
    ASSERT_NE(form, nullptr);
    // A form that cannot be loaded has to end in the same message as a locked one.
    form->BtnGoTo->onClick().Invoke();
    EXPECT_EQ(MessageTerm(), "Tips_Lock");
}

TEST_F(QuestTest, TheTargetTipShowsItsTermAndClosesItself)
{
    for (const char* term : {"Target_Complete", "Robber_Critical"})
    {
        auto* tip = Open<TargetTipForm>(UIFormId::TargetTipForm, std::string(term));
        ASSERT_NE(tip, nullptr) << term;
        // The expected text is translated here as well, so the check does not depend on the
        // wording or the language loaded.
        EXPECT_EQ(tip->TxtTip->text(), LocalizationExtension::Translate(term));
        // Gone on its own within a few seconds, so the next tip can open.
        EXPECT_TRUE(
            FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TargetTipForm); }, 120))
            << term;
    }
}

} // namespace
} // namespace Pavondel2
