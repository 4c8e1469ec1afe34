#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using engine::ApproximateFontMetrics;
using engine::TextAnchor;
using engine::TextLayout;
using Lines = std::vector<std::string>;

// At size 20 the approximation makes a Chinese character 20 px wide and anything else 11 px.
TEST(TextLayoutTest, ApproximateMetricsGiveChineseAFullEm)
{
    ApproximateFontMetrics& metrics = ApproximateFontMetrics::Instance();
    EXPECT_FLOAT_EQ(metrics.Measure("ab中", 20), 42.0f);
    EXPECT_FLOAT_EQ(metrics.Measure("，。", 20), 40.0f);
    EXPECT_FLOAT_EQ(metrics.LineHeight(20), 24.0f);
    // A damaged byte counts as one narrow character instead of swallowing what follows.
    EXPECT_FLOAT_EQ(metrics.Measure("\xff中", 20), 31.0f);
    EXPECT_EQ(&engine::IFontMetrics::Current(), &metrics);
}

TEST(TextLayoutTest, LinesBreakBetweenChineseCharactersAndAtLatinSpaces)
{
    struct Case
    {
        const char* text;
        float width;
        Lines expected;
    };
    const Case cases[] = {
        {"你好世界你好", 50, {"你好", "世界", "你好"}},
        {"hello world", 70, {"hello", "world"}},
        {"a  b", 15, {"a", "b"}},
        // A Latin run stays whole between Chinese characters.
        {"金币+1.5k到账", 100, {"金币+1.5k", "到账"}},
        {"金币+1.5k到账", 60, {"金币", "+1.5k", "到账"}},
        // Closing punctuation does not start a line; opening punctuation does not end one.
        {"你好，世界", 50, {"你", "好，", "世界"}},
        {"你「好」", 60, {"你", "「好」"}},
        // A word longer than the line is cut between characters.
        {"abcdefghij", 50, {"abcd", "efgh", "ij"}},
        // A character wider than the line still gets one of its own.
        {"中中", 5, {"中", "中"}},
        {"第一行\r\n\nline two", 0, {"第一行", "", "line two"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextLayout::BreakLines(c.text, 20, c.width, ApproximateFontMetrics::Instance()), c.expected)
            << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, LinesAreAlignedAndCutToTheRectangle)
{
    engine::TextLayoutSettings settings;
    settings.fontSize = 20;
    settings.size = {45, 50};
    settings.alignment = TextAnchor::MiddleCenter;
    engine::TextLayoutResult result =
        TextLayout::Layout("一二三四五六", settings, ApproximateFontMetrics::Instance());
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_TRUE(result.truncated);
    EXPECT_FLOAT_EQ(result.height, 48.0f);
    EXPECT_FLOAT_EQ(result.lines[0].x, 2.5f);
    EXPECT_FLOAT_EQ(result.lines[0].top, 1.0f);
    EXPECT_FLOAT_EQ(result.lines[1].top, 25.0f);
    EXPECT_EQ(result.lines[1].text, "三四");

    settings.truncate = false;
    settings.lineSpacing = 1.5f;
    settings.alignment = TextAnchor::LowerRight;
    result = TextLayout::Layout("一二三四五六", settings, ApproximateFontMetrics::Instance());
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_FLOAT_EQ(result.height, 96.0f);
    EXPECT_FLOAT_EQ(result.lines[0].top, -46.0f);
    EXPECT_FLOAT_EQ(result.lines[2].top, 26.0f);
    EXPECT_FLOAT_EQ(result.lines[2].x, 5.0f);

    // Even a rectangle too low for one line keeps the first.
    settings.truncate = true;
    settings.size = {45, 5};
    EXPECT_EQ(TextLayout::Layout("一二三四五六", settings, ApproximateFontMetrics::Instance()).lines.size(),
              1u);
}

class TextComponentTest : public uitest::UiTest
{
};

TEST_F(TextComponentTest, ATextWrapsInItsRectangleUnlessItOverflows)
{
    engine::SceneObject* canvas = MakeCanvas("Canvas");
    engine::RectTransform* rect = MakeRect("TxtMessage", canvas, {0, 0}, {100, 100});
    auto* text = rect->GetSceneObject()->AddComponent<engine::Text>();
    text->SetFontSize(20);
    text->SetText("获得金币+1.5k");
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    EXPECT_FLOAT_EQ(text->PreferredSize().x, 135.0f);
    EXPECT_FLOAT_EQ(text->PreferredSize().y, 24.0f);
}

} // namespace
