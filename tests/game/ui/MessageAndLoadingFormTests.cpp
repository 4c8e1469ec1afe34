/*
 * Opens the message popup and the loading form in a running game and reads back what they show and
 * how long they stay. A popup is requested by serial number, waited for over some frames, then
 * looked at through its panels and text lines. The kind of data passed decides which part of it
 * appears: amounts, a worded message or experience. The timing tests compare real time read before
 * and after a wait, so they depend on the clock being read as soon as the form is there.
 */
#include "FormTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/frame/ui/LoadingForm.h"
#include "game/frame/ui/MessageForm.h"

#include <string>

namespace Pavondel2::formtest
{
namespace
{

// Adds to the shared fixture a way from a popup's serial to its logic object, and a reading of one
// line that treats a hidden text as the word "hidden".
class MessageFormTest : public FormFixture
{
protected:
    // Waits until the UI system holds the form under this serial, because a request may not be
    // finished when it returns. Gives null when no serial was given, the wait runs out or the
    // form's logic is of another type, so callers assert on the result before using it.
    MessageForm* Show(std::optional<int> serial)
    {
        EXPECT_TRUE(serial);
        if (!serial || !FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); }))
        {
            return nullptr;
        }
        return dynamic_cast<MessageForm*>(GameEntry::UI->GetUIForm(*serial)->Logic());
    }

    // What a line shows, or "hidden".
    static std::string Line(engine::Text* text)
    {
        // Looks at the whole chain of parents, so a text that is itself active but sits in a
        // hidden panel also counts as hidden.
        return text->GetSceneObject()->ActiveInHierarchy() ? text->text() : "hidden";
    }
};

TEST_F(MessageFormTest, GainsShowOneLinePerAmountAboveZero)
{
    struct Case
    {
        double Coin;
        double Jade;
        int BookCount;
        const char* CoinLine;
        const char* JadeLine;
        const char* BookLine;
    };
    // An amount of zero hides its line, and the lines do not depend on each other. 1500 is
    // shortened to "+1.5k" while 0.5 keeps its fraction; with three zeros the resource panel is
    // still up but has no line in it.
    const Case cases[] = {
        {1500.0, 0.0, 0, "+1.5k", "hidden", "hidden"},
        {0.0, 5.0, 0, "hidden", "+5", "hidden"},
        {0.0, 0.0, 0, "hidden", "hidden", "hidden"},
        {0.5, 12.0, 2, "+0.5", "+12", "+2"},
    };
    for (const Case& c : cases)
    {
        // The book type is 1 when there are books to show and 0 otherwise, so the type and the
        // count agree in each case.
        MessageForm* form = Show(UIExtension::ShowMessageForm(*GameEntry::UI, c.Coin, c.Jade,
                                                              c.BookCount > 0 ? 1 : 0, c.BookCount));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->PanelResources->ActiveInHierarchy());
        EXPECT_FALSE(form->TxtMessage->GetSceneObject()->ActiveInHierarchy());
        EXPECT_FALSE(form->PanelExp->ActiveInHierarchy());
        EXPECT_EQ(Line(form->TxtCoin), c.CoinLine) << c.Coin;
        EXPECT_EQ(Line(form->TxtJadeCoin), c.JadeLine) << c.Jade;
        EXPECT_EQ(Line(form->TxtBookCount), c.BookLine) << c.BookCount;
        // Closed and given a frame so that the next case starts without this popup on screen.
        form->Close();
        Frame();
    }
}

TEST_F(MessageFormTest, ATermGetsBothItsIntegerAndItsTextParameter)
{
    // The number and the name travel as separate arguments, and the wording in the dictionary
    // decides where each goes: here the name comes first and the 3 after it.
    MessageForm* form =
        Show(UIExtension::ShowMessageForm(*GameEntry::UI, "RobberRole_Killed", 3, std::string("小毛贼")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->TxtMessage->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(form->PanelResources->ActiveInHierarchy());
    EXPECT_EQ(form->TxtMessage->text(), "击退了小毛贼，还剩3个");

    MessageForm* plain = Show(UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoMoney"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->TxtMessage->text(), "金币不足");
}

TEST_F(MessageFormTest, ExperienceShowsOnlyTheExperienceLine)
{
    // A lone integer passed to ShowMessageForm means experience. The same kind of value passed
    // straight to OpenUIForm, as in the next test, is not message data.
    MessageForm* form = Show(UIExtension::ShowMessageForm(*GameEntry::UI, 30));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PanelExp->ActiveInHierarchy());
    EXPECT_FALSE(form->PanelResources->ActiveInHierarchy());
    EXPECT_EQ(form->ExpText->text(), "+30");
}

TEST_F(MessageFormTest, OtherUserDataShowsNothing)
{
    // The capture starts before the form opens, since the warning is logged during opening.
    testsupport::LogCapture log;
    const std::optional<int> serial = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::MessageForm, 42);
    MessageForm* form = Show(serial);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->TxtMessage->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(form->PanelResources->ActiveInHierarchy());
    EXPECT_FALSE(form->PanelExp->ActiveInHierarchy());
    EXPECT_TRUE(log.HasWarning("Message form opened without message data."));
}

// The template's tweens set the time on screen: "Show" 0.2 s, then "Close" after 1.2 s more for
// 0.3 s; closing rewinds them, so a pooled popup stays just as long the next time.
TEST_F(MessageFormTest, ThePopupClosesItselfWhenItsClosingTweenEndsEveryTimeItIsShown)
{
    // The second pass shows the popup again after it has closed itself once; a tween left at its
    // end would make that showing shorter.
    for (int showing = 0; showing < 2; ++showing)
    {
        MessageForm* form = Show(UIExtension::ShowMessageForm(*GameEntry::UI, 100.0, 0.0));
        ASSERT_NE(form, nullptr);
        // Kept aside because the wait below outlasts the form's showing, and the serial tells this
        // showing apart from a later one.
        const int serial = form->GetUIForm()->SerialId();
        const double opened = engine::Time::realtimeSinceStartup();
        ASSERT_TRUE(FramesUntil([&] { return !GameEntry::UI->HasUIForm(serial); }, 120));
        const double shown = engine::Time::realtimeSinceStartup() - opened;
        // The tweens add up to 0.2 + 1.2 + 0.3 = 1.7 s; the bounds leave a little room because
        // opening and closing fall on whole frames.
        EXPECT_GT(shown, 1.65) << showing;
        EXPECT_LT(shown, 1.85) << showing;
    }
    // One instance after two showings means the second reused what the first had left in the pool.
    EXPECT_EQ(GameEntry::UI->PooledInstanceCount(), 1);
}

using LoadingFormTest = FormFixture;

TEST_F(LoadingFormTest, DelayCloseKeepsTheFormUpForOneAndAHalfSecondsOfRealTime)
{
    struct Case
    {
        double AskedAfter;
        double ClosedAfterAtLeast;
        double ClosedAfterAtMost;
    };
    // Asked early: closes once 1.5 s have passed; asked late: in the next frame.
    const Case cases[] = {{0.2, 1.5, 1.5 + 2.0 / 30.0}, {3.0, 3.0, 3.0 + 2.0 / 30.0}};
    // Asked after 0.2 s, the form must stay until 1.5 s and be gone by about 1.57 s. Asked after 3
    // s, the minimum has long passed, so it must be gone by about 3.07 s.
    for (const Case& c : cases)
    {
        auto* form = Open<LoadingForm>(UIFormId::LoadingForm);
        ASSERT_NE(form, nullptr);
        const double opened = engine::Time::realtimeSinceStartup();
        // Game speed does not count.
        engine::Time::SetTimeScale(0.25f);
        FramesUntil([&] { return engine::Time::realtimeSinceStartup() - opened >= c.AskedAfter; }, 200);
        int calls = 0;
        form->DelayClose([&calls] { ++calls; });
        ASSERT_TRUE(
            FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::LoadingForm); }, 200));
        const double closedAfter = engine::Time::realtimeSinceStartup() - opened;
        EXPECT_GE(closedAfter, c.ClosedAfterAtLeast) << c.AskedAfter;
        EXPECT_LE(closedAfter, c.ClosedAfterAtMost) << c.AskedAfter;
        EXPECT_EQ(calls, 1);
        // The time scale is global, so it is put back before the next case opens its form.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(LoadingFormTest, ClosingTheFormOtherwiseDropsAPendingDelayedClose)
{
    auto* form = Open<LoadingForm>(UIFormId::LoadingForm);
    ASSERT_NE(form, nullptr);
    int calls = 0;
    form->DelayClose([&calls] { ++calls; });
    form->Close();
    // At thirty frames a second this is 2 s, past the 1.5 s after which the delayed close would
    // have called back.
    Frames(60);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace Pavondel2::formtest
