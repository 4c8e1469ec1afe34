#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRMainStory.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/guide/MainStoryForm.h"
#include "game/ui/FormTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

class MainStoryFormTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Save.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        // The sink captures this fixture, so TearDown resets it first; a message logged after that
        // must not write into a list that is gone.
        engine::Log::SetSink(
            [this](engine::LogLevel level, std::string_view text)
            {
                // Levels are compared by rank, so anything above a warning is kept too and also
                // fails a test that expects an empty list.
                if (level >= engine::LogLevel::Warning)
                {
                    // The text arrives as a view, so it is copied into a string that lives on
                    // after the call.
                    m_Warnings.emplace_back(text);
                }
            });
    }
    void TearDown() override
    {
        engine::Log::ResetSink();
        GameEntry::MobileSDK = nullptr;
        engine::HostActivity::SetInstance(nullptr);
        FormFixture::TearDown();
    }

    // A failed assertion here returns from this helper only. The failure is recorded, but the
    // calling test goes on to its next line.
    void LoadStory(const std::string& text = clubtest::ShippedTableText("MainStory"))
    {
        ASSERT_TRUE(clubtest::ParseTable<DRMainStory>(text));
    }

    MainStoryForm* OpenStory(int clubId) { return Open<MainStoryForm>(UIFormId::MainStoryForm, clubId); }

    bool IsOpen() const { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::MainStoryForm); }

    // A finger on the board: the tap reaches the form's full-screen button.
    void Tap(MainStoryForm& form)
    {
        engine::PointerEventData pointer;
        // No press comes before this click, so the flag is set by hand.
        pointer.eligibleForClick = true;
        // A null result means that no object took the click, so a tap that reaches nothing fails
        // here and not later at some line that did not advance.
        ASSERT_NE(
            engine::ui::ExecuteHierarchy<engine::IPointerClickHandler>(
                form.ImgBoard->GetSceneObject(), pointer, &engine::IPointerClickHandler::OnPointerClick),
            nullptr);
    }

    // Steps until the line is under way or whole; false when it never came.
    bool UntilLine(MainStoryForm& form, int line)
    {
        // The line number alone would not do: the text may still be empty when the number changes,
        // and the tests go on to compare it or tap on it.
        return FramesUntil([&] { return form.CurrentLine() == line && !form.TxtContent->text().empty(); },
                           120);
    }
    bool UntilTyped(MainStoryForm& form)
    {
        // Tells only that nothing is being typed, not which line is up, so the tests call it after
        // UntilLine.
        return FramesUntil([&] { return !form.Typing(); }, 120);
    }

    size_t TalkEvents() const
    {
        // The file is read from its start on each call, so the result is the total since the test
        // began and not the number since the last call.
        size_t n = 0;
        for (const std::string& line : clubtest::AnalyticsLines(m_Save.Path()))
        {
            n += line.find(MobileSDKComponent::kEvent_GuideTalk) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> m_Warnings;
};

// Each line but the last takes two taps, one to complete its text and one to go on. On the last
// line the second tap closes the form.
TEST_F(MainStoryFormTest, LinesPlayInOrderATapFinishesALineAndTheNextGoesOn)
{
    LoadStory();
    MainStoryForm* form = OpenStory(1);
    ASSERT_NE(form, nullptr);
    // The expected lines are picked from the table the form was given, so a line added to club 1's
    // story needs no change here.
    const std::vector<const DRMainStory*> rows =
        GameEntry::DataTable->GetDataTable<DRMainStory>()->GetDataRows([](const DRMainStory& row)
                                                                       { return row.Scene() == 1; });
    ASSERT_EQ(form->LineCount(), static_cast<int>(rows.size()));
    // rows[1] is read below to tell which icon belongs to the second portrait.
    ASSERT_GE(rows.size(), 2u);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string line = LocalizationExtension::Translate(rows[i]->DialogKey());
        ASSERT_TRUE(UntilLine(*form, static_cast<int>(i))) << i;
        EXPECT_EQ(form->TxtRole->text(), LocalizationExtension::Translate(rows[i]->RoleName())) << i;
        // The speaker is lit, the other dimmed, once both have spoken.
        engine::Image* speaker = rows[i]->RoleIcon() == rows[1]->RoleIcon() ? form->ImgRole2 : form->ImgRole1;
        engine::Image* listener = speaker == form->ImgRole1 ? form->ImgRole2 : form->ImgRole1;
        EXPECT_EQ(speaker->color(), engine::Color::White()) << i;
        if (i > 0)
        {
            EXPECT_NE(listener->color(), engine::Color::White()) << i;
        }

        // Mid-line: a tap shows the whole line and stays on it.
        ASSERT_TRUE(form->Typing()) << i;
        EXPECT_NE(form->TxtContent->text(), line) << i;
        Tap(*form);
        EXPECT_EQ(form->TxtContent->text(), line) << i;
        // Frames pass without a tap to show that a completed line waits for the player and does
        // not run on by itself.
        Frames(45);
        EXPECT_EQ(form->CurrentLine(), static_cast<int>(i)) << i;
        EXPECT_EQ(form->TxtContent->text(), line) << i;

        if (i + 1 < rows.size())
        {
            EXPECT_FALSE(form->Finished());
            Tap(*form);
        }
    }
    // The last line needs no tap to be finished; the next tap saves and closes.
    EXPECT_TRUE(form->Finished());
    // Showing the last line saves nothing yet; the mark comes with the closing tap, and for club 1
    // alone.
    EXPECT_FALSE(SettingExtension::IsStoryFinished(1));
    Tap(*form);
    EXPECT_TRUE(SettingExtension::IsStoryFinished(1));
    EXPECT_FALSE(SettingExtension::IsStoryFinished(2));
    EXPECT_TRUE(FramesUntil([&] { return !IsOpen(); }, 30));
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(m_Warnings.empty()) << m_Warnings.front();
}

TEST_F(MainStoryFormTest, ALineTypesInASecondAndBtnSkipActsAsATap)
{
    LoadStory();
    MainStoryForm* form = OpenStory(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(UntilLine(*form, 0));
    // Typed in about a second of game time (the engine's tests pin the exact timing).
    int frames = 0;
    // The cap ends the loop if typing never stops; the count is then 100 and fails the upper bound
    // below.
    while (form->Typing() && frames < 100)
    {
        Frame();
        ++frames;
    }
    // Counting starts when the first characters are already on screen, so it may fall a little
    // short of the full typing time.
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(form->TxtContent->text(), LocalizationExtension::Translate("MainStory_1_1"));
    form->BtnSkip->onClick().Invoke();
    EXPECT_TRUE(UntilLine(*form, 1));
}

TEST_F(MainStoryFormTest, TheFirstTalkIsReportedOnceThePlayerTapsPastIt)
{
    LoadStory();
    MainStoryForm* form = OpenStory(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(UntilLine(*form, 0));
    ASSERT_TRUE(UntilTyped(*form));
    // Idle frames on a completed line show that typing it out does not send the report; moving on
    // does.
    Frames(10);
    EXPECT_EQ(TalkEvents(), 0u);
    Tap(*form);
    ASSERT_TRUE(UntilLine(*form, 1));
    EXPECT_EQ(TalkEvents(), 1u);
    ASSERT_TRUE(UntilTyped(*form));
    Tap(*form);
    ASSERT_TRUE(UntilLine(*form, 2));
    // Passing the second line leaves the total at 1, so the report belongs to the first line and
    // is not sent per line.
    EXPECT_EQ(TalkEvents(), 1u);
}

TEST_F(MainStoryFormTest, ClosedBeforeTheEndItIsNotSavedAndPlaysAgainFromTheStart)
{
    LoadStory();
    MainStoryForm* form = OpenStory(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(UntilLine(*form, 0));
    Tap(*form);
    Frames(2);
    Tap(*form);
    ASSERT_TRUE(UntilLine(*form, 1));
    form->Close();
    Frames(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(SettingExtension::IsStoryFinished(1));

    form = OpenStory(1);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(UntilLine(*form, 0));
    EXPECT_EQ(form->MapId(), 1);
    EXPECT_FALSE(form->Finished());
    // The show animations were rewound and played again: the speaker and the board are seen.
    EXPECT_GT(form->ImgRole1->GetSceneObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.99f);
    EXPECT_GT(form->ImgBoard->GetSceneObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.99f);
    EXPECT_EQ(form->ImgRole2->GetSceneObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(MainStoryFormTest, AClubOfTwoLinesLoadsBothPortraitsAndEachSpeaksOnce)
{
    // After an empty first column come the row's id and club 7, and further on the text key, the
    // portrait and the role's name key. No shipped row is loaded beside these two.
    LoadStory("\t1\t7\t1\tMainStory_2_1\t1\tPortrait_Rival\tMainStory_Role_Rival\n"
              "\t2\t7\t2\tMainStory_2_2\t2\tPortrait_Chief\tMainStory_Role_Chief\n");
    MainStoryForm* form = OpenStory(7);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ImgRole1->spriteName(), "Portrait_Rival");
    EXPECT_EQ(form->ImgRole2->spriteName(), "Portrait_Chief");
    ASSERT_TRUE(UntilLine(*form, 0));
    ASSERT_TRUE(UntilTyped(*form));
    Tap(*form);
    ASSERT_TRUE(UntilLine(*form, 1));
    EXPECT_EQ(form->TxtRole->text(), LocalizationExtension::Translate("MainStory_Role_Chief"));
    ASSERT_TRUE(UntilTyped(*form));
    // Line 1 was also the last but one: its report went out when the player moved on.
    EXPECT_EQ(TalkEvents(), 1u);
    EXPECT_TRUE(form->Finished());
    Tap(*form);
    EXPECT_TRUE(SettingExtension::IsStoryFinished(7));
}

TEST_F(MainStoryFormTest, AClubOfOneLineShowsOnePortraitAndEndsOnIt)
{
    LoadStory("\t1\t7\t1\tMainStory_2_1\t1\tPortrait_Rival\tMainStory_Role_Rival\n");
    MainStoryForm* form = OpenStory(7);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(UntilLine(*form, 0));
    ASSERT_TRUE(UntilTyped(*form));
    EXPECT_TRUE(form->Finished());
    // The second portrait never appears: there is nobody to show in it.
    EXPECT_EQ(form->ImgRole2->GetSceneObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_GT(form->ImgRole1->GetSceneObject()->GetComponent<engine::CanvasGroup>()->alpha(), 0.99f);
    // The only line is also the first talk: reported as soon as it is typed.
    EXPECT_EQ(TalkEvents(), 1u);
    Tap(*form);
    EXPECT_TRUE(SettingExtension::IsStoryFinished(7));
    EXPECT_TRUE(FramesUntil([&] { return !IsOpen(); }, 30));
}

TEST_F(MainStoryFormTest, AClubWithoutLinesClosesItselfWithAWarning)
{
    LoadStory();
    // A form that is still loading is not open either, so the wait below asks for both; IsOpen
    // alone could end it before the form had appeared.
    ASSERT_TRUE(UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::MainStoryForm, 99));
    // Open for a moment at most: the player is never held behind an empty board.
    EXPECT_TRUE(FramesUntil(
        [&] { return !IsOpen() && !UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::MainStoryForm); },
        60));
    // A few more frames would catch a form that came back or a second warning.
    Frames(5);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(SettingExtension::IsStoryFinished(99));
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_NE(m_Warnings[0].find("99"), std::string::npos) << m_Warnings[0];
}

// The portraits are fetched from the UI atlas by the rows' names; a misspelt one would show nothing.
TEST_F(MainStoryFormTest, EveryShippedSpeakerHasAPortraitInTheUIAtlas)
{
    LoadStory();
    // The atlas is read from the source tree, so the shipped table is held against the shipped
    // atlas without opening the form.
    const engine::SpriteAtlas atlas =
        engine::SpriteAtlas::Load(testsupport::SourceDir() / "Assets/Game/SpriteAtlas/UI.atlas.json");
    for (const DRMainStory* row : GameEntry::DataTable->GetDataTable<DRMainStory>()->GetAllDataRows())
    {
        EXPECT_NE(atlas.GetSprite(row->RoleIcon()), nullptr)
            << "line " << row->Id() << ": " << row->RoleIcon();
    }
}

} // namespace
} // namespace Pavondel2
