/*
 * Checks that a form described in JSON becomes a working tree of controls. The tests parse a
 * template, instantiate it into the fixture's world, then look controls up by name or path and
 * compare their fields and their links to each other. A log capture set up before parsing shows
 * whether bad fields were reported. The last test covers images whose sprite size is known only
 * once an atlas has been delivered through a callback.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteAtlasProvider.h"
#include "engine/assets/Template.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FindInTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
using engine::SceneObject;
using engine::ui::FindComponentInTree;
using engine::ui::FindInTree;

class UiTemplateTest : public uitest::UiTest
{
};

// Links such as "targetGraphic", "group" and "content" are paths that start below the root, so
// "Panel/BtnClose" leaves out "SettingForm". Some name the object itself and some a child of the
// object holding them. The slider's value and the scroll view's deceleration rate lie outside
// their ranges on purpose, to show that they are clamped.
constexpr const char* s_Form = R"({
    "name": "SettingForm",
    "components": [
        { "type": "RectTransform" },
        { "type": "Canvas" },
        { "type": "CanvasGroup", "fields": { "alpha": 0.5, "interactable": false, "blocksRaycasts": false } },
        { "type": "EventSystem", "fields": { "dragThreshold": 24 } }
    ],
    "children": [
        { "name": "Panel", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [800, 1000] } } ],
          "children": [
            { "name": "BtnClose", "components": [
                { "type": "RectTransform" },
                { "type": "Image", "fields": { "atlas": "UI", "sprite": "U_Close", "type": "Filled",
                    "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.3,
                    "raycastTarget": false } },
                { "type": "Button", "fields": { "interactable": false, "targetGraphic": "Panel/BtnClose" } }
            ] },
            { "name": "Languages", "components": [ { "type": "RectTransform" },
                { "type": "ToggleGroup", "fields": { "allowSwitchOff": true } } ],
              "children": [
                { "name": "Simplified", "components": [ { "type": "RectTransform" },
                    { "type": "Toggle", "fields": { "isOn": true, "group": "Panel/Languages",
                                                     "graphic": "Panel/Languages/Simplified/Check" } } ],
                  "children": [ { "name": "Check", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] }
            ] },
            { "name": "Volume", "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [400, 40] } },
                { "type": "Slider", "fields": { "minValue": 0, "maxValue": 10, "value": 12, "wholeNumbers": true,
                                                "direction": "RightToLeft", "fillRect": "Panel/Volume/Fill" } } ],
              "children": [ { "name": "Fill", "components": [ { "type": "RectTransform",
                  "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ] } ] },
            { "name": "List", "components": [ { "type": "RectTransform" },
                { "type": "ScrollRect", "fields": { "content": "Panel/List/Content", "horizontal": false,
                                                    "movementType": "Unrestricted", "decelerationRate": 2 } } ],
              "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ],
                "children": [ { "name": "TxtTip", "components": [ { "type": "RectTransform" },
                    { "type": "Text", "fields": { "text": "提示", "lineSpacing": 1.25,
                      "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow" } } ] } ] } ] }
        ] }
    ]
})";

TEST_F(UiTemplateTest, FormTemplatesDescribeEveryControlAndItsLinks)
{
    // Templates name component types by string, so each name has to be registered before the form
    // can be built.
    for (const char* type : {"RectTransform", "Canvas", "CanvasGroup", "Button", "Toggle", "ToggleGroup",
                             "Slider", "ScrollRect", "EventSystem", "Image", "Text"})
    {
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(type)) << type;
    }

    // Has to exist before the template is parsed, or warnings from parsing or instantiating would
    // be missed.
    testsupport::LogCapture log;
    SceneObject* form = engine::Instantiate(engine::Template::Parse(s_Form, "SettingForm.json"), m_World);
    ASSERT_NE(form, nullptr);
    // Clamped values are accepted silently: neither the slider's 12 nor the rate of 2 causes a
    // warning.
    EXPECT_TRUE(log.At(engine::LogLevel::Warning).empty());

    auto* group = form->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FLOAT_EQ(form->GetComponent<engine::EventSystem>()->dragThreshold(), 24.0f);

    auto* close = FindComponentInTree<engine::Button>(*form, "BtnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->interactable());
    auto* image = close->GetSceneObject()->GetComponent<engine::Image>();
    // The link names an object, but what is stored is that object's Image component.
    EXPECT_EQ(close->targetGraphic(), image);
    EXPECT_EQ(image->type(), engine::Image::Type::Filled);
    EXPECT_EQ(image->fillMethod(), engine::Image::FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin(), 2);
    EXPECT_FALSE(image->fillClockwise());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
    EXPECT_FALSE(image->raycastTarget());

    auto* toggle = FindComponentInTree<engine::Toggle>(*form, "Simplified");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    ASSERT_NE(toggle->group(), nullptr);
    EXPECT_TRUE(toggle->group()->allowSwitchOff());
    // Being on from the template is not enough: the group must also know the toggle as one of its
    // own for this to return it.
    EXPECT_EQ(toggle->group()->GetFirstActiveToggle(), toggle);
    // The path does not start at the root. Its first name, "Simplified", is found further down the
    // tree.
    EXPECT_EQ(toggle->graphic(), FindComponentInTree<engine::Image>(*form, "Simplified/Check"));

    auto* slider = FindComponentInTree<engine::Slider>(*form, "Volume");
    ASSERT_NE(slider, nullptr);
    // The template asks for 12, which is cut to the maximum of 10.
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(slider->direction(), engine::Slider::Direction::RightToLeft);
    ASSERT_NE(slider->fillRect(), nullptr);
    // Full, filled from the right.
    EXPECT_EQ(slider->fillRect()->anchorMin().x, 0.0f);

    auto* scroll = FindComponentInTree<engine::ScrollRect>(*form, "List");
    ASSERT_NE(scroll, nullptr);
    // The link holds a transform and the lookup returns an object, hence the step through
    // GetTransform.
    EXPECT_EQ(scroll->content(), FindInTree(*form, "List/Content")->GetTransform());
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_EQ(scroll->movementType(), engine::ScrollRect::MovementType::Unrestricted);
    // The rate of 2 from the template is limited to 1.
    EXPECT_FLOAT_EQ(scroll->decelerationRate(), 1.0f);

    // TxtTip really sits at Panel/List/Content/TxtTip. A path may skip levels, as each name is
    // looked for at any depth below the one before it.
    auto* tip = FindComponentInTree<engine::Text>(*form, "Panel/TxtTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->lineSpacing(), 1.25f);
    EXPECT_EQ(tip->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
    EXPECT_EQ(tip->verticalOverflow(), engine::VerticalWrapMode::Overflow);
}

// One bad field must not cost the whole form: the rest is built and each problem is logged.
TEST_F(UiTemplateTest, BadFieldsAreReportedAndMissingPartsNotFound)
{
    testsupport::LogCapture log;
    SceneObject* form = engine::Instantiate(engine::Template::Parse(R"({
        "name": "Broken",
        "components": [ { "type": "RectTransform", "fields": { "pivot": "middle" } } ],
        "children": [ { "name": "Btn", "components": [ { "type": "RectTransform" },
            { "type": "Image", "fields": { "type": "Sliced" } },
            { "type": "Toggle", "fields": { "group": "Nowhere" } } ] } ]
    })",
                                                                    "Broken.json"),
                                            m_World);
    // The object is made in spite of a pivot that is a word where two numbers are needed, an image
    // type that is not accepted and a group that does not exist.
    ASSERT_NE(form, nullptr);
    const auto warnings = log.At(engine::LogLevel::Warning);
    // Checked with ASSERT because the lines below index into the list. Exactly three also means
    // that no problem is reported twice.
    ASSERT_EQ(warnings.size(), 3u);
    // The warnings come in a fixed order: the root's field, the child's field, then the link that
    // leads nowhere. Each names the field or value at fault, so the form can be corrected from the
    // log.
    EXPECT_NE(warnings[0].find("pivot"), std::string::npos);
    EXPECT_NE(warnings[1].find("Sliced"), std::string::npos);
    EXPECT_NE(warnings[2].find("Nowhere"), std::string::npos);
    EXPECT_EQ(FindInTree(*form, "Missing"), nullptr);
    // A trailing slash leaves an empty last name, which matches nothing and does not fall back to
    // the root.
    EXPECT_EQ(FindInTree(*form, "Broken/"), nullptr);
    // A path may begin with the root's own name or leave it out.
    EXPECT_EQ(FindInTree(*form, "Broken/Btn"), FindInTree(*form, "Btn"));
}

TEST_F(UiTemplateTest, NativeSizeComesFromTheSpriteEvenWhenItsAtlasArrivesLater)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* icon = MakeImage("Icon", canvas, {0, 0}, {10, 10});
    auto* image = icon->GetComponent<engine::Image>();
    auto* rect = static_cast<engine::RectTransform*>(icon->GetTransform());

    // Without a sprite there is no size to take, now or later, and the call says so.
    EXPECT_FALSE(image->SetNativeSize());
    auto atlas = std::make_shared<engine::SpriteAtlas>(engine::SpriteAtlas::Parse(
        R"({ "name": "UI", "sprites": [ { "name": "U_Coin", "shape": "circle", "size": [64, 48] } ] })",
        "UI.atlas.json"));
    // Holds the image's request so that the test decides when the atlas arrives.
    engine::SpriteAtlasProvider::AtlasCallback pending;
    // Only its address matters: it identifies the registration and has to be the same for
    // Unregister.
    int token = 0;
    // The provider captures pending by reference, so it must be unregistered before this function
    // returns.
    engine::SpriteAtlasProvider::Register(
        &token,
        [&](const std::string&, engine::SpriteAtlasProvider::AtlasCallback cb) { pending = std::move(cb); });
    image->SetSprite("UI", "U_Coin");
    // True means that the size is taken or will be. The atlas is still awaited, so the rectangle
    // keeps its 10 x 10 for now.
    EXPECT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(10, 10));
    pending(atlas);
    // The answer alone applies the size; SetNativeSize is not called again.
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(64, 48));

    // An answer for an image that is gone is ignored.
    image->SetNativeSize();
    // The image is destroyed and flushed before the answer comes, so the callback has to find out
    // that its target is gone and must not write to it.
    engine::World::DestroyImmediate(icon);
    m_World.FlushDestroyed();
    pending(atlas);
    engine::SpriteAtlasProvider::Unregister(&token);

    // The old pointer refers to the destroyed icon, so a new image takes its place. The provider
    // is unregistered by now, which leaves the sprite passed in directly as the source of the
    // size.
    image = MakeImage("Loaded", canvas, {0, 0}, {10, 10})->GetComponent<engine::Image>();
    image->SetSprite(engine::SpriteAtlas::ShareSprite(atlas, "U_Coin"));
    EXPECT_TRUE(image->SetNativeSize());
    // No callback is involved this time: the sprite is already loaded, so the size is set within
    // the call.
    EXPECT_EQ(image->rectTransform()->rect().size(), engine::Vector2(64, 48));
}

} // namespace
