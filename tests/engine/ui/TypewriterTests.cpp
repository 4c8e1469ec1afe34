/*
 * Checks the colour markup of text and the typewriter that reveals such text a character at a
 * time. The first tests parse markup into plain text with coloured spans, cut it after a number of
 * visible characters, and lay it out without its tags. The typewriter tests then play lines in a
 * running application and compare the text after each step with the prefix expected for the time
 * passed. Lengths count visible characters, so tags take no typing time and Chinese characters
 * count once each.
 */
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace enginetest;

namespace
{

// Kept apart so that expected strings can be put together from the same opening tag as the input.
const std::string s_Red = "<color=#FF0000>";

TEST(RichTextTest, ParseTakesColourTagsOutAndKeepsTheRest)
{
    struct Case
    {
        std::string text;
        std::string plain;
        // Number of coloured stretches, not of tags: in the nested case the outer colour is split
        // in two by the inner one, which makes three.
        size_t spans;
        // Characters left after the tags are taken out. Markup that is not recognised counts in
        // full, so the unfinished "<color=#FF0000" gives 14.
        size_t visible;
    };
    const std::vector<Case> cases = {
        {"plain", "plain", 0, 5},
        {"a" + s_Red + "bc</color>d", "abcd", 1, 4},
        {"你" + s_Red + "好</color>", "你好", 1, 2},
        // Nested: the inner colour wins inside it, the outer comes back after it.
        {s_Red + "a<color=#00FF0080>b</color>c</color>", "abc", 3, 3},
        // Not markup: shown as written.
        {"a < b > c", "a < b > c", 0, 9},
        {"x</color>y", "x</color>y", 0, 10},
        {"<color=red>x</color>", "<color=red>x</color>", 0, 20},
        {"<color=#FF0000", "<color=#FF0000", 0, 14},
        {"<b>x</b>", "<b>x</b>", 0, 8},
        // An unclosed colour runs to the end.
        {s_Red + "ab", "ab", 1, 2},
    };
    for (const Case& c : cases)
    {
        const RichTextParse parsed = RichText::Parse(c.text);
        EXPECT_EQ(parsed.plain, c.plain) << c.text;
        EXPECT_EQ(parsed.spans.size(), c.spans) << c.text;
        // Characters, not bytes.
        EXPECT_EQ(RichText::VisibleLength(c.text), c.visible) << c.text;
    }
    // The trailing "d" lies outside both tags, so the plain text is "abcd" while the spans cover
    // only the first three characters.
    const RichTextParse nested = RichText::Parse(s_Red + "a<color=#00FF0080>b</color>c</color>d");
    ASSERT_EQ(nested.spans.size(), 3u);
    EXPECT_EQ(nested.spans[0].begin, 0u);
    // The end is exclusive: "a" is 0 to 1 and "c" is 2 to 3.
    EXPECT_EQ(nested.spans[0].end, 1u);
    EXPECT_EQ(nested.spans[0].color, Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The last two of the eight hex digits are the alpha: 80 is 128 of 255. The six-digit colour
    // above gets an alpha of 1.
    EXPECT_NEAR(nested.spans[1].color.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(nested.spans[2].begin, 2u);
    EXPECT_EQ(nested.spans[2].end, 3u);
}

TEST(RichTextTest, VisiblePrefixKeepsTagsWholeAndClosesThem)
{
    const std::string line = "ab" + s_Red + "你好</color>c";
    ASSERT_EQ(RichText::VisibleLength(line), 5u);
    // Counts on the left are visible characters. One beyond the end, such as 99, returns the whole
    // line.
    const std::vector<std::pair<size_t, std::string>> cases = {
        {0, ""},
        {1, "a"},
        // The colour opens with its first character, not before.
        {2, "ab"},
        {3, "ab" + s_Red + "你</color>"},
        {4, "ab" + s_Red + "你好</color>"},
        {5, line},
        {99, line},
    };
    for (const auto& [count, expected] : cases)
    {
        const std::string prefix = RichText::VisiblePrefix(line, count);
        EXPECT_EQ(prefix, expected) << count;
        // Whatever the cut, what is shown is the start of the whole line, never a piece of a tag.
        const std::string shown = RichText::Parse(prefix).plain;
        // Both size and substr work in bytes here, so the comparison holds for the Chinese
        // characters too.
        EXPECT_EQ(shown, RichText::Parse(line).plain.substr(0, shown.size())) << count;
        EXPECT_EQ(RichText::VisibleLength(prefix), std::min<size_t>(count, 5)) << count;
    }
}

TEST(RichTextTest, TextLaysOutWithoutItsTags)
{
    World world;
    // This test has no fixture to provide a world. The local one is made current by address, so it
    // is cleared and unset again before it goes out of scope.
    World::SetCurrent(&world);
    SceneObject* object = world.CreateObject("Line");
    // Wide enough to keep even the raw markup on one line, since the last check compares the first
    // line with the entire text.
    object->AddComponent<RectTransform>()->SetSizeDelta({1000.0f, 100.0f});
    Text* text = object->AddComponent<Text>();
    text->SetText("a" + s_Red + "b</color>");
    EXPECT_EQ(text->ShownText(), "ab");
    ASSERT_EQ(text->Layout().lines.size(), 1u);
    EXPECT_EQ(text->Layout().lines[0].text, "ab");
    // With markup off, the same text must be laid out anew with its tags as ordinary characters.
    text->SetRichText(false);
    EXPECT_EQ(text->Layout().lines[0].text, text->text());
    world.Clear();
    World::SetCurrent(nullptr);
}

// Runs a typewriter beside a text on one object, inside a real application, so that typing
// advances through Step as it does in a game.
class TypewriterTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        app = std::make_unique<Application>();
        SceneObject* object = app->GetWorld().CreateObject("Line");
        text = object->AddComponent<Text>();
        // Something for Play to clear, so an empty text afterwards proves that it did.
        text->SetText("before");
        writer = object->AddComponent<Typewriter>();
    }
    void TearDown() override
    {
        // The application goes before the base fixture is torn down, the reverse of SetUp. Its
        // world holds the object, so text and writer must not be used after this.
        app.reset();
        EngineTest::TearDown();
    }
    // Each step is a full frame of delta seconds, before any time scale.
    void Frames(int count, float delta)
    {
        for (int i = 0; i < count; ++i)
        {
            app->Step(delta);
        }
    }

    std::unique_ptr<Application> app;
    Text* text = nullptr;
    Typewriter* writer = nullptr;
};

TEST_F(TypewriterTest, TypesEvenlyOverTheDurationWithTagsWhole)
{
    const std::string line = "ab" + s_Red + "cd</color>";
    writer->Play(line, 1.0f);
    EXPECT_EQ(text->text(), "");
    EXPECT_TRUE(writer->IsPlaying());
    EXPECT_FALSE(writer->IsComplete());
    // Four visible characters over one second make one per 0.25 s. A colour that is still open is
    // closed in each partial text.
    const std::vector<std::string> expected = {"a", "ab", "ab" + s_Red + "c</color>"};
    for (const std::string& shown : expected)
    {
        Frames(1, 0.25f);
        EXPECT_EQ(text->text(), shown);
        EXPECT_TRUE(writer->IsPlaying());
    }
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), line);
    EXPECT_FALSE(writer->IsPlaying());
    EXPECT_TRUE(writer->IsComplete());
    // Counts characters only; the two tags are not in it.
    EXPECT_EQ(writer->ShownCount(), 4u);
}

TEST_F(TypewriterTest, CompleteShowsTheWholeLineAtOnceAndStopsTyping)
{
    writer->Play("一二三四五", 1.0f);
    Frames(1, 0.2f);
    EXPECT_EQ(text->text(), "一");
    writer->Complete();
    EXPECT_EQ(text->text(), "一二三四五");
    EXPECT_TRUE(writer->IsComplete());
    EXPECT_FALSE(writer->IsPlaying());
    // Later frames leave it as it is, and a new line starts over from nothing.
    Frames(3, 0.2f);
    EXPECT_EQ(text->text(), "一二三四五");
    writer->Play("xy", 1.0f);
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(writer->IsComplete());
    // Half of the new line's second gives one of two characters, so the time spent on the first
    // line does not carry over.
    Frames(1, 0.5f);
    EXPECT_EQ(text->text(), "x");
}

TEST_F(TypewriterTest, TimingFollowsTheGameSpeedUnlessTold)
{
    Time::SetTimeScale(0.5f);
    writer->Play("abcd", 1.0f);
    // At half speed 0.5 s counts as 0.25 s, enough for one of four characters.
    Frames(1, 0.5f);
    EXPECT_EQ(text->text(), "a");
    writer->SetIgnoreTimeScale(true);
    // Now the full 0.25 s counts and the total is 0.5 s, two characters. Scaled, it would be 0.375
    // s and still show only "a". Switching midway keeps the time already played.
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "ab");
    // The scale is static state that outlives this test's objects.
    Time::SetTimeScale(1.0f);
}

TEST_F(TypewriterTest, NoDurationOrNothingToTypeIsCompleteAtOnce)
{
    // The last line has tags but no visible character, so it counts as nothing to type, yet its
    // text is still set with the tags in it.
    for (const auto& [line, duration] : std::vector<std::pair<std::string, float>>{
             {"abc", 0.0f}, {"abc", -1.0f}, {"", 1.0f}, {s_Red + "</color>", 1.0f}})
    {
        writer->Play(line, duration);
        EXPECT_EQ(text->text(), line);
        EXPECT_TRUE(writer->IsComplete());
        EXPECT_FALSE(writer->IsPlaying());
    }
}

TEST_F(TypewriterTest, StopLeavesTheLineHalfTyped)
{
    writer->Play("abcd", 1.0f);
    Frames(1, 0.5f);
    writer->Stop();
    // Two more seconds would be ample to finish the line, so nothing is typed after Stop.
    Frames(4, 0.5f);
    EXPECT_EQ(text->text(), "ab");
    EXPECT_FALSE(writer->IsPlaying());
    // Stopped is a state of its own, neither playing nor complete. Code that waits for completion
    // must not take the end of playing for it.
    EXPECT_FALSE(writer->IsComplete());
}

} // namespace
