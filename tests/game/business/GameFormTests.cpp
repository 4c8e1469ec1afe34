/*
 * Exercises the game's main screen through its real data tables and settings, then checks what it
 * shows, plays, opens and reports. A test writes state to the settings, the club record or an
 * event, lets frames run where the form needs them, and reads the result from the form's own
 * parts. The tutorial step has to be stored before the form opens, which OpenAtStep takes care of.
 * The settings, GameEntry and GameController are shared by form and tests, so the fixture fills
 * them before a form opens and clears its own entries before the base fixture ends. The closing
 * template test opens no form: it reads the screen's template and sprite atlas from the source
 * tree.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Files.h"
#include "engine/core/Mathf.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/text/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/business/GameForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/StatueInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/GameController.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/task/TaskComponent.h"
#include "game/frame/ui/MessageForm.h"
#include "game/ui/FormTestSupport.h"

#include <algorithm>
#include <sstream>

namespace Pavondel2
{
namespace
{

// Tests work on one form at a time. OpenAtStep closes the one in m_Form before opening the next,
// so tests take the returned pointer again after each reopening.
class GameFormTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        // Registered ahead of the base set-up, so the type name is already known when anything
        // built there or later looks it up.
        engine::ComponentRegistry::Register<GameForm>("GameForm");
        formtest::FormFixture::SetUp();
        LoadTable<DRParam>("Param");
        LoadTable<DRMap>("Map");
        LoadTable<DRChapter>("Chapter");
        LoadTable<DRAdventureMap>("AdventureMap");
        LoadTable<DRRole>("Role");
        LoadTable<DRTutor>("Tutor");
        LoadTable<DRStory>("Story");
        LoadTable<DRSculptureUpgrade>("SculptureUpgrade");

        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Folder.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        GameEntry::Task = m_Launcher->AddComponent<TaskComponent>();
        // Stores the registration date that the analytics test later expects to find inside the
        // reported event.
        SettingExtension::SetRegDate();
        // Club 1 is the current and unlocked club throughout. The coins, quest and challenger that
        // the tests set are therefore stored under club 1.
        SettingExtension::SetCurrentClubId(1);
        SettingExtension::SetIsMapUnlocked(1, true);
        // The controller takes ownership of the record. Tests reach it again through GetClubInfo,
        // for example to add arenas.
        GameController::Instance().SetClubInfo(std::make_unique<ClubInfo>(ClubInfo::Create(1)));
        Frame();
    }

    void TearDown() override
    {
        // GameEntry holds plain pointers to these components, so they are reset before the base
        // fixture is torn down and nothing is left pointing at them.
        GameEntry::MobileSDK = nullptr;
        GameEntry::Task = nullptr;
        // Also drops the club record with any arenas a test added. The next SetUp gets a new
        // controller and gives it a new club.
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        formtest::FormFixture::TearDown();
    }

    // Opens the main screen afresh, as the business mode does on entering.
    GameForm* OpenAtStep(int step)
    {
        SettingExtension::SetStepId(step);
        // The first call in a test has nothing to close. Later calls close the current form and
        // run a frame, so the closing is dealt with before the same form id is opened again.
        if (m_Form != nullptr)
        {
            m_Form->Close();
            Frame();
        }
        m_Form = Open<GameForm>(UIFormId::GameForm);
        return m_Form;
    }

    void Click(engine::Button* button)
    {
        // A fatal assertion returns from this helper only. With a null button the failure is
        // recorded and the click skipped, but the calling test carries on.
        ASSERT_NE(button, nullptr);
        // Runs the click listeners directly, with no pointer input, so their effects can be
        // checked on the next line without a frame.
        button->onClick().Invoke();
    }

    bool SoundPlaying(const std::string& name) const
    {
        // Sounds are matched by full asset path: "ButtonTap" becomes
        // "Assets/Game/Sound/ButtonTap.mp3".
        const std::string asset = "Assets/Game/Sound/" + name + ".mp3";
        const auto& playing = GameEntry::Sound->PlayingSounds();
        return std::any_of(playing.begin(), playing.end(),
                           [&](const auto& sound) { return sound.AssetName == asset; });
    }

    // The term of the message popup once it has opened; empty when none opened.
    std::string MessageTerm()
    {
        // Waits at most 30 frames. The outcome is not checked here, because a popup that never
        // came makes the cast below yield null, and so an empty term.
        FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::MessageForm); }, 30);
        auto* message =
            dynamic_cast<MessageForm*>(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm));
        return message != nullptr ? message->Data().Term() : std::string();
    }

    static bool Active(const engine::Component* part)
    {
        // A null part counts as inactive. EXPECT_TRUE therefore also proves that the part exists,
        // while EXPECT_FALSE passes for a part that is missing.
        return part != nullptr && part->GetSceneObject()->ActiveSelf();
    }
    static bool Active(const engine::SceneObject* part) { return part != nullptr && part->ActiveSelf(); }
    static float LocalX(const engine::Button* button)
    {
        return button->GetSceneObject()->GetTransform()->localPosition().x;
    }
    static float LocalY(const engine::Button* button)
    {
        return button->GetSceneObject()->GetTransform()->localPosition().y;
    }

    std::vector<std::string> AnalyticsLines() const { return clubtest::AnalyticsLines(m_Folder.Path()); }

    // Outlives TearDown, as members are destroyed after it, so the folder is still there when the
    // host activity writing into it is removed.
    testsupport::TempFolder m_Folder;
    GameForm* m_Form = nullptr;
};

// Neighbouring rows fix the exact step at which a feature changes: 3 and 4 for the settings
// button, 4 and 5 for the bottom row, 12 and 13 for the bar, 13 and 14 for the battle, 18 and 19
// for combining. Adventure is open by step 8 and the map by step 12.
TEST_F(GameFormTest, FeaturesUnlockByTutorialStep)
{
    struct Case
    {
        int Step;
        // Bottom covers the visibility of both the map and the story button, whereas Map says
        // whether the map is unlocked. At step 5 the map button is visible but still locked, so it
        // shows LockSpriteMap until step 12.
        bool Setting, Bottom, Adventure, Map, Bar, Battle, Combine;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false, false},
        {3, false, false, false, false, false, false, false},
        {4, true, false, false, false, false, false, false},
        {5, true, true, false, false, false, false, false},
        {8, true, true, true, false, false, false, false},
        {12, true, true, true, true, false, false, false},
        {13, true, true, true, true, true, false, false},
        {14, true, true, true, true, true, true, false},
        {18, true, true, true, true, true, true, false},
        {19, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        // Adds the step to every failure message in this pass, since all rows share the same
        // expectations.
        SCOPED_TRACE(c.Step);
        GameForm* form = OpenAtStep(c.Step);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Active(form->BtnSetting), c.Setting);
        EXPECT_EQ(Active(form->BtnMap), c.Bottom);
        EXPECT_EQ(Active(form->StoryButton), c.Bottom);
        EXPECT_EQ(form->IsAdventureActive(), c.Adventure);
        EXPECT_EQ(form->IsMapActive(), c.Map);
        EXPECT_EQ(form->IsBarActive(), c.Bar);
        EXPECT_EQ(form->IsBattleActive(), c.Battle);
        EXPECT_EQ(form->IsCombineActive(), c.Combine);
        // A locked feature shows the lock sprite, an open one the template's own.
        EXPECT_EQ(form->BarButton->GetSceneObject()->GetComponent<engine::Image>()->spriteName(),
                  c.Bar ? "U_MainBar" : form->LockSpriteBar);
        EXPECT_EQ(form->BtnMap->GetSceneObject()->GetComponent<engine::Image>()->spriteName(),
                  c.Map ? "U_MainMap" : form->LockSpriteMap);
    }
    // The form is still the one from the last row, step 19, and stories are closed there. Opening
    // at step 0 with the guided flag set then shows them open, so the flag decides and not the
    // step.
    EXPECT_FALSE(m_Form->IsStoryActive());
    SettingExtension::SetHasGuidedStory(true);
    EXPECT_TRUE(OpenAtStep(0)->IsStoryActive());
}

TEST_F(GameFormTest, LockedTapsAnswerWithTheirMessageAndOpenNothing)
{
    // At step 12 the bar, which needs 13, and combining, which needs 19, are both still locked.
    GameForm* form = OpenAtStep(12);
    ASSERT_NE(form, nullptr);
    Click(form->BarButton);
    EXPECT_TRUE(SoundPlaying("ButtonTap"));
    // Checked straight after the click, before MessageTerm runs frames that could finish a pending
    // load and hide it from this query.
    EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::BarForm));
    EXPECT_EQ(MessageTerm(), "String_ButtonUnlock_Bar");

    // The combine button answers without the click.
    Frames(3);
    auto* message = UIExtension::GetUIForm(*GameEntry::UI, UIFormId::MessageForm);
    ASSERT_NE(message, nullptr);
    // The first popup has to be gone before the second tap, or MessageTerm would find it and
    // return the bar's term again.
    message->Close();
    Frames(2);
    // A precondition for the silence check below: a click sound left over from the bar tap would
    // look like one from the combine button.
    ASSERT_FALSE(SoundPlaying("ButtonTap"));
    Click(form->CombineButton);
    EXPECT_FALSE(SoundPlaying("ButtonTap"));
    EXPECT_EQ(MessageTerm(), "String_ButtonUnlock_Combine");

    // At step 13 the tutor hall opens instead (its screen is not built yet: the open is asked for).
    form = OpenAtStep(13);
    Click(form->BarButton);
    EXPECT_TRUE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::BarForm));
}

TEST_F(GameFormTest, TheDoubleIncomeButtonWaitsForStepThreeAndAnArena)
{
    // The step is high enough here but the club has no arena yet, so only the second condition is
    // missing.
    GameForm* form = OpenAtStep(3);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->ShouldShowAdButtonsValue());
    EXPECT_FALSE(Active(form->IncomeItem));

    GameController::Instance().GetClubInfo()->Arenas.emplace_back();
    // Adding to the arena list tells the form nothing, so the event is what makes it look again.
    // FireNow delivers at once, hence no frame before the checks.
    GameEntry::Event->FireNow(this, BuildArenaEventArgs::Fill(0, nullptr));
    EXPECT_TRUE(form->ShouldShowAdButtonsValue());
    EXPECT_TRUE(Active(form->IncomeItem));

    // At step 2 an arena is not enough.
    form = OpenAtStep(2);
    // The arena added above is still in the club record after the reopening, so the lower step
    // alone turns the button off.
    EXPECT_FALSE(form->ShouldShowAdButtonsValue());
}

TEST_F(GameFormTest, MapBarAndStoryTipsFollowTheirRules)
{
    GameForm* form = OpenAtStep(11);
    ASSERT_NE(form, nullptr);
    // Club 2's chapter passed and its price reached; the map is still locked at step 11.
    AdventureInfo info;
    info.AdventureMapId = 2;
    info.ChapterInfos.push_back(ChapterInfo::Create(11, static_cast<ChapterType>(1), true));
    info.Save();
    SettingExtension::SetCoinCount(1, 2000000);
    // The tips are brought up to date during a frame, so every change in this test is followed by
    // one before the tip is read.
    Frame();
    EXPECT_FALSE(Active(form->MapTip));

    form = OpenAtStep(12);
    Frame();
    EXPECT_TRUE(Active(form->MapTip));
    // One coin below the price hides the tip and exactly 2000000 shows it, so the comparison is
    // "at least".
    SettingExtension::SetCoinCount(1, 1999999);
    Frame();
    EXPECT_FALSE(Active(form->MapTip));
    SettingExtension::SetCoinCount(1, 2000000);
    SettingExtension::SetIsMapUnlocked(2, true);
    Frame();
    EXPECT_FALSE(Active(form->MapTip)) << "an unlocked club needs no tip";

    // Tutor 1 lives in club 2 (now unlocked) and costs 20 jade to recruit.
    form = OpenAtStep(13);
    // The same edge for the tutor: 19 jade is too little, 20 is just enough.
    SettingExtension::SetJadeCoin(19);
    Frame();
    EXPECT_FALSE(Active(form->BarTip));
    SettingExtension::SetJadeCoin(20);
    Frame();
    EXPECT_TRUE(Active(form->BarTip));
    // Recruited at level 1 with no experience: no level-up yet, whatever the jade.
    SettingExtension::SetTutorLevel(1, 1);
    SettingExtension::SetJadeCoin(0);
    Frame();
    EXPECT_FALSE(Active(form->BarTip));

    // Stories: a book of an unlocked club whose goal is met and whose reward is not taken.
    SettingExtension::SetHasGuidedStory(true);
    form = OpenAtStep(13);
    // Story 1 counts the trainees switched into the inner pool.
    SettingExtension::SetTransformTraineeCount(1, AdventureType::Force, 10);
    Frame();
    EXPECT_TRUE(Active(form->StoryTip));
    // Called for its effect, with the result ignored: it marks story 1's reward as taken, and the
    // tip goes although the goal is still met.
    SettingExtension::GetStoryReward(1);
    Frame();
    EXPECT_FALSE(Active(form->StoryTip));
}

// The tips keep what they read until a setting they read changes: a record written after the first
// reading (absent then) and the coins alone must both be heard, each on the next frame.
TEST_F(GameFormTest, TheMapTipHearsARecordWrittenLaterAndEachCoinChange)
{
    GameForm* form = OpenAtStep(12);
    ASSERT_NE(form, nullptr);
    // The coins already suffice at this first reading, so the missing chapter record is all that
    // keeps the tip away.
    SettingExtension::SetCoinCount(1, 2000000);
    Frame();
    EXPECT_FALSE(Active(form->MapTip)) << "no chapter of club 2 is passed yet";

    AdventureInfo info;
    info.AdventureMapId = 2;
    info.ChapterInfos.push_back(ChapterInfo::Create(11, static_cast<ChapterType>(1), true));
    // The coins are left alone here, so saving the record must by itself make the form read again.
    info.Save();
    Frame();
    EXPECT_TRUE(Active(form->MapTip));
    // Two rounds show that the form goes on listening after its first change, and that the tip can
    // go and return repeatedly.
    for (int round = 0; round < 2; ++round)
    {
        SettingExtension::SetCoinCount(1, 1999999);
        Frame();
        EXPECT_FALSE(Active(form->MapTip));
        SettingExtension::SetCoinCount(1, 2000000);
        Frame();
        EXPECT_TRUE(Active(form->MapTip));
    }
}

TEST_F(GameFormTest, TheQuestButtonShowsItsMarkersAndTheTargetTipOnce)
{
    const int taskId = 101;
    // Quests are kept per club. This one is set before the form opens, so the step is the only
    // thing that differs between the two openings below.
    SettingExtension::SetCurrentTaskId(1, taskId);
    GameForm* form = OpenAtStep(4);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Active(form->BtnTask)) << "hidden before step 5";

    form = OpenAtStep(5);
    EXPECT_TRUE(Active(form->BtnTask));
    // The two markers exclude each other: TaskTip while the quest is running, TaskFinishedTip once
    // its target is reached.
    EXPECT_TRUE(Active(form->TaskTip));
    EXPECT_FALSE(Active(form->TaskFinishedTip));

    // Quest 101 asks for a wooden arena: building it reaches the target.
    ArenaInfo arena = ArenaInfo::Create(0, ArenaType::Wooden);
    GameController::Instance().GetClubInfo()->Arenas.push_back(arena);
    // The arena went straight into the record without an event, so the refresh is called by hand.
    // It updates the markers, stores the quest as reached and asks for the target tip, all within
    // this call.
    form->UpdateBtnTaskStatus(true);
    EXPECT_FALSE(Active(form->TaskTip));
    EXPECT_TRUE(Active(form->TaskFinishedTip));
    EXPECT_TRUE(SettingExtension::IsTaskTargetReached(taskId));
    EXPECT_TRUE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::TargetTipForm));
    // The tip has to be seen open before its closing is awaited. Otherwise the second wait would
    // succeed at once, while the tip was still loading.
    ASSERT_TRUE(
        FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TargetTipForm); }, 30));
    // Once tipped, refreshing again asks for no second tip.
    ASSERT_TRUE(
        FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::TargetTipForm); }, 150));
    form->UpdateBtnTaskStatus(true);
    EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::TargetTipForm));

    // Both 0 and -1 stand for "no current quest", and either must hide the button even though step
    // 5 allows it.
    for (int none : {0, -1})
    {
        SettingExtension::SetCurrentTaskId(1, none);
        form->UpdateBtnTaskStatus(false);
        EXPECT_FALSE(Active(form->BtnTask)) << none;
    }
}

TEST_F(GameFormTest, SculptureAdditionsRoundHalvesToEven)
{
    // Step 20 lies beyond the last unlocking step in the table above, 19, so no feature is locked
    // in this test.
    GameForm* form = OpenAtStep(20);
    ASSERT_NE(form, nullptr);
    const int cd = form->ExerciseCdTime();
    // With a base duration of 0 every addition would be 0, and the comparisons below would prove
    // nothing.
    ASSERT_GT(cd, 0);
    const DRSculptureUpgrade* exercise = GameEntry::DataTable->GetDataTable<DRSculptureUpgrade>()->GetDataRow(
        [](const DRSculptureUpgrade& r)
        { return r.Type() == DRSculptureUpgrade::UpgradeType::ExerciseTime; });
    ASSERT_NE(exercise, nullptr);

    struct Case
    {
        int Level;
        int Expected;
    };
    // Level 0 or no record gives nothing; level k gives Values[k - 1] x Sign x the duration.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}})
    {
        // Each pass builds a new record holding a single attribute of the exercise type, so the
        // level is all that varies.
        StatueInfo info = StatueInfo::Create(exercise->SculptureId(), {});
        info.Attributes.push_back(AttributeInfo::Create(static_cast<int>(exercise->Type()), c.Level));
        form->OnSculptureUpgrade(*exercise, &info);
        const float addition = exercise->GetSculptureAddtion(&info);
        // The expected value repeats the form's sum: the row's factor times the base seconds,
        // rounded once at the end.
        EXPECT_EQ(form->ExerciseCdTimeAddition(),
                  engine::Mathf::RoundToInt(addition * static_cast<float>(cd)))
            << c.Level;
    }
    // The form still holds the level 2 addition here. A null record must set it back to 0 and not
    // leave it standing, which returns the exercise to its base duration.
    form->OnSculptureUpgrade(*exercise, nullptr);
    EXPECT_EQ(form->ExerciseCdTimeAddition(), 0);
    EXPECT_EQ(form->ExerciseSeconds(), cd);

    // Halves go to the even neighbour: a fifth off 2.5 and 7.5 minutes of writing.
    const DRSculptureUpgrade* write = GameEntry::DataTable->GetDataTable<DRSculptureUpgrade>()->GetDataRow(
        [](const DRSculptureUpgrade& r) { return r.Type() == DRSculptureUpgrade::UpgradeType::WriteTime; });
    ASSERT_NE(write, nullptr);
    StatueInfo info = StatueInfo::Create(write->SculptureId(), {});
    info.Attributes.push_back(AttributeInfo::Create(static_cast<int>(write->Type()), 1));
    form->OnSculptureUpgrade(*write, &info);
    const float factor = write->GetSculptureAddtion(&info);
    // For writing the form keeps the bare factor, not seconds, because each desk has its own
    // duration and the rounding is done per desk.
    EXPECT_FLOAT_EQ(form->WriteDurationAddition(), factor);
    for (int desk = 0; desk < static_cast<int>(form->WriteDurations().size()); ++desk)
    {
        // Durations are listed in minutes, so they are turned into seconds before the factor is
        // applied. The addition is signed and always added, so a negative factor shortens the
        // time.
        const int d = form->WriteDurations()[static_cast<std::size_t>(desk)] * 60;
        EXPECT_EQ(form->WriteSeconds(desk), d + engine::Mathf::RoundToInt(factor * static_cast<float>(d)));
    }
    EXPECT_EQ(form->WriteSeconds(99), 0) << "a desk without a duration";

    // The rounding itself, on the values the screen multiplies.
    EXPECT_EQ(engine::Mathf::RoundToInt(-0.05f * 50.0f), -2);
    // The products are exactly -2.5 and -3.5, and go to -2 and -4. Rounding halves away from zero
    // would give -3 and -4, and rounding them up would give -2 and -3, so only the pair together
    // proves half-to-even.
    EXPECT_EQ(engine::Mathf::RoundToInt(-0.05f * 70.0f), -4);
}

TEST_F(GameFormTest, StatusItemsSlideOneAtATimeAndCloseTheGap)
{
    GameForm* form = OpenAtStep(20);
    ASSERT_NE(form, nullptr);
    engine::Button* exercise = form->ExerciseButton;
    engine::Button* book = form->BtnBookStatus;
    EXPECT_FLOAT_EQ(LocalX(exercise), GameForm::StatusItemOutX);
    // Without a club scene the screen's own checks would take the items out again: hold the
    // framework's update (the tweens and the slides still run).
    m_Launcher->GetComponent<framework::FrameworkDriver>()->SetEnabled(false);

    form->ShowStatusItem(exercise);
    // Refused, not queued: the book does not follow by itself once the first slide ends, and has
    // to be asked for again below.
    form->ShowStatusItem(book);
    ASSERT_EQ(form->StatusItems().size(), 1u) << "a second slide waits for the first";
    // Twenty frames are enough for one whole slide.
    Frames(20);
    EXPECT_FLOAT_EQ(LocalX(exercise), GameForm::StatusItemInX);
    EXPECT_FLOAT_EQ(LocalY(exercise), 0.0f);
    EXPECT_FALSE(form->IsSlidingStatusItem());

    // Asking for an item that is already in starts no slide, which is why the book can be asked
    // for right after it without a frame between.
    form->ShowStatusItem(exercise);
    EXPECT_EQ(form->StatusItems().size(), 1u) << "already in";
    form->ShowStatusItem(book);
    Frames(20);
    ASSERT_EQ(form->StatusItems().size(), 2u);
    // An item's height follows its place in the list: the first stands at y 0, the second one
    // StatusItemSpacing away.
    EXPECT_FLOAT_EQ(LocalY(book), GameForm::StatusItemSpacing);

    // The first leaves; while it slides the second cannot be asked to move; then it drops to y 0.
    form->HideStatusItem(exercise);
    // The button is disabled as soon as its slide out begins and is enabled again when the
    // movement is over, as checked below.
    EXPECT_FALSE(exercise->enabled());
    form->HideStatusItem(book);
    form->ShowStatusItem(exercise);
    // The one left is the book. The leaving item is off the list at once, and both requests made
    // during its slide are ignored.
    EXPECT_EQ(form->StatusItems().size(), 1u);
    // Twice the usual wait, because two movements follow each other: the exercise item slides out,
    // then the book drops into the gap.
    Frames(40);
    EXPECT_FLOAT_EQ(LocalX(exercise), GameForm::StatusItemOutX);
    EXPECT_FLOAT_EQ(LocalY(book), 0.0f);
    EXPECT_TRUE(exercise->enabled());
    EXPECT_FALSE(form->IsSlidingStatusItem());

    // Hiding an item that is not in does nothing; reopening puts an item that was in back out.
    form->HideStatusItem(exercise);
    EXPECT_FALSE(form->IsSlidingStatusItem());
    // The framework's update is needed again for the reopening. The book is still in at this
    // point, so there is an item for the new opening to put back.
    m_Launcher->GetComponent<framework::FrameworkDriver>()->SetEnabled(true);
    form = OpenAtStep(20);
    EXPECT_TRUE(form->StatusItems().empty());
    EXPECT_FLOAT_EQ(LocalX(book), GameForm::StatusItemOutX);
}

TEST_F(GameFormTest, TheStatusChecksKeepItemsOutWithoutAClubScene)
{
    GameForm* form = OpenAtStep(20);
    ASSERT_NE(form, nullptr);
    SettingExtension::SetExcerciseStartTime(0, engine::DateTime::MinValue().AddSeconds(1));
    SettingExtension::SetWriteStartTime(0, engine::DateTime::MinValue().AddSeconds(1));
    // The driver stays enabled here, unlike in the sliding test, so the form's own checks run.
    // Twenty frames would be enough for a full slide if they let an item in.
    Frames(20);
    EXPECT_TRUE(form->StatusItems().empty());
    EXPECT_FLOAT_EQ(LocalX(form->ExerciseButton), GameForm::StatusItemOutX);
}

TEST_F(GameFormTest, RobberAndChallengerPanelsReplaceEachOther)
{
    GameForm* form = OpenAtStep(20);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Active(form->BtnRobber));
    EXPECT_FALSE(Active(form->BtnKick));

    // The kick panel goes first, so that showing the robbers afterwards has something to replace.
    form->ShowKickPanel();
    EXPECT_TRUE(Active(form->BtnKick));
    EXPECT_TRUE(Active(form->TxtKickNameDT));
    // Club 1's challenger takes a fifth of the income.
    EXPECT_EQ(form->TxtKickDebuff->text(), "20%");
    EXPECT_TRUE(SoundPlaying("KickButtonAppear"));

    RobberInfo robbers;
    // Only the number of entries matters to the panel, so default robbers will do.
    robbers.Robbers.resize(3);
    form->OnShowRobbers(&robbers);
    EXPECT_FALSE(Active(form->BtnKick));
    EXPECT_TRUE(Active(form->BtnRobber));
    EXPECT_TRUE(form->IsRobberShown());
    EXPECT_EQ(form->TxtRobberCount->text(), "3");
    EXPECT_TRUE(SoundPlaying("RobberButtonAppear"));

    // A refresh with fewer robbers updates the count and stays in.
    robbers.Robbers.resize(1);
    form->UpdateBtnRobberStatus(&robbers);
    EXPECT_EQ(form->TxtRobberCount->text(), "1");
    EXPECT_TRUE(form->IsRobberShown());

    // A null record means there are no robbers, and the panel leaves within the call, with no
    // frame needed.
    form->UpdateBtnRobberStatus(nullptr);
    EXPECT_FALSE(Active(form->BtnRobber));
    EXPECT_FALSE(form->IsRobberShown());

    // A challenger saved as waiting in the club brings its panel in when the screen opens.
    SettingExtension::SetInChallenge(1, true);
    form = OpenAtStep(20);
    EXPECT_TRUE(Active(form->BtnKick));
    // Hiding takes the name label away together with the button, also within the call.
    form->HideKickPanel();
    EXPECT_FALSE(Active(form->BtnKick));
    EXPECT_FALSE(Active(form->TxtKickNameDT));
}

TEST_F(GameFormTest, InitialisingTheScreenReportsEnteringTheGameOnce)
{
    ASSERT_NE(OpenAtStep(0), nullptr);
    // This second call closes the form and opens it again. The count below must still be 1, so the
    // event belongs to initialising the screen and not to each opening.
    ASSERT_NE(OpenAtStep(0), nullptr);
    const std::vector<std::string> lines = AnalyticsLines();
    // The quotes are part of the search text, so a longer event name that merely contains this one
    // does not count.
    const auto count = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& line)
                                     { return line.find("\"QZ_EnterGame\"") != std::string::npos; });
    EXPECT_EQ(count, 1);
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line)
                                 { return line.find("\"QZ_EnterGame\"") != std::string::npos; });
    ASSERT_NE(it, lines.end());
    // The properties are compared as one piece of text, so their order and the lack of spaces
    // matter too. If no date were stored, "?" would stand in for it and the comparison would fail
    // instead of reading an empty value.
    EXPECT_NE(it->find("{\"QZ_status\":\"1\",\"QZ_regDate\":\"" +
                       SettingExtension::GetRegDate().value_or("?") + "\"}"),
              std::string::npos)
        << *it;
}

TEST_F(GameFormTest, PointingAnchorsSitBelowRightOfTheButtons)
{
    GameForm* form = OpenAtStep(20);
    ASSERT_NE(form, nullptr);
    const engine::Vector3 battle = form->BattleButton->GetSceneObject()->GetTransform()->position();
    const engine::Vector3 anchor = form->GetBtnBattlePosition();
    // With a button at (100, 200) the anchor is (150, 150): 50 to the right and, as y grows
    // upwards, 50 down.
    EXPECT_FLOAT_EQ(anchor.x, battle.x + 50.0f);
    EXPECT_FLOAT_EQ(anchor.y, battle.y - 50.0f);
}

// A drawn icon: shapes over the sprite, a figure, or a picture; a bare shape with a label is not one.
bool IsDrawnIcon(const engine::Sprite& sprite)
{
    return sprite.Source == engine::Sprite::Kind::ImageRegion || !sprite.Layers.empty() ||
           sprite.Shape == engine::SpriteShape::Person;
}

// The UI sprites the images of a template part and everything under it show.
void CollectSprites(const engine::JsonValue& node, std::vector<std::string>& out)
{
    // Both lists are read with an empty default, so a node without components or children just
    // ends the walk there.
    for (const engine::JsonValue& component : node.value("components", engine::JsonValue::array()))
    {
        const engine::JsonValue fields = component.value("fields", engine::JsonValue::object());
        // Sprites from other atlases are left out, since the names collected here are looked up in
        // the UI atlas alone.
        if (component.value("type", "") == "Image" && fields.value("atlas", "") == "UI")
        {
            out.push_back(fields.value("sprite", ""));
        }
    }
    for (const engine::JsonValue& child : node.value("children", engine::JsonValue::array()))
    {
        // Children add to the same list, so the caller gets one flat list for the whole subtree.
        CollectSprites(child, out);
    }
}

TEST(GameFormTemplateTest, EveryButtonAndOfferShowsADrawnIconOfWhatItOpens)
{
    const auto source = testsupport::SourceDir() / "Assets/Game";
    const engine::SpriteAtlas atlas = engine::SpriteAtlas::Load(source / "SpriteAtlas/UI.atlas.json");
    const engine::JsonValue form =
        engine::ParseJson(engine::ReadFileText(source / "UI/GameForm.json").value());
    // A name the atlas does not know counts as no icon, so a misspelt sprite fails in the same way
    // as a plain shape.
    auto icon = [&](const std::string& name)
    {
        const engine::Sprite* sprite = atlas.GetSprite(name);
        return sprite != nullptr && IsDrawnIcon(*sprite);
    };

    // Each button shows at least one icon: its own sprite or one on it.
    int buttons = 0;
    // A std::function is used because the visitor has to call itself by name, which a lambda held
    // in auto cannot do.
    std::function<void(const engine::JsonValue&)> visit = [&](const engine::JsonValue& node)
    {
        const engine::JsonValue components = node.value("components", engine::JsonValue::array());
        const bool isButton =
            std::any_of(components.begin(), components.end(),
                        [](const engine::JsonValue& c) { return c.value("type", "") == "Button"; });
        if (isButton)
        {
            ++buttons;
            std::vector<std::string> sprites;
            // Takes in the whole subtree, so an icon on a child satisfies the button. The walk
            // still goes on into the children, so a button nested in another is also counted and
            // checked by itself.
            CollectSprites(node, sprites);
            EXPECT_TRUE(std::any_of(sprites.begin(), sprites.end(), icon)) << node.value("name", "?");
        }
        for (const engine::JsonValue& child : node.value("children", engine::JsonValue::array()))
        {
            visit(child);
        }
    };
    visit(form);
    // Guards against an empty success: if the walk found no buttons, the check inside it would
    // never run.
    EXPECT_GE(buttons, 20);

    // The main buttons are their icons; so are the locked look and the windfall's two currencies.
    for (const char* name : {"U_MainMap", "U_MainBar", "U_MainBattle", "U_MainAdventure", "U_MainCombine",
                             "U_MainStory", "U_MainTask", "U_MainSetting"})
    {
        EXPECT_TRUE(icon(name)) << name;
    }
    const engine::JsonValue& components = form["components"];
    // The lock and currency sprites are fields of the root's GameForm component, which the walk
    // over Image components does not see, so they are read from there.
    const auto logic =
        std::find_if(components.begin(), components.end(),
                     [](const engine::JsonValue& c) { return c.value("type", "") == "GameForm"; });
    ASSERT_NE(logic, components.end());
    const engine::JsonValue fields = logic->value("fields", engine::JsonValue::object());
    for (const char* field : {"LockSpriteMap", "LockSpriteBar", "LockSpriteBattle", "LockSpriteAdventure",
                              "LockSpriteCombine", "LockSpriteStory", "SpriteCoin", "SpriteJadeCoin"})
    {
        EXPECT_TRUE(icon(fields.value(field, ""))) << field;
    }
}

} // namespace
} // namespace Pavondel2
