/*
 * Tests how forms are layered, opened by id and faded, and how a long-press button repeats. The
 * depth tests open a small template in several groups and compare canvas sort orders, which
 * combine the group's depth, the form's place in the group and the order written in the template.
 * The opening tests go through UIExtension and the form table, where loading is spread over
 * frames, so they step frames before looking for a form. The button and fade tests pass their own
 * frame lengths, because their results depend on the exact time steps.
 */
#include "FormTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "game/frame/ui/LoadingForm.h"
#include "game/frame/ui/LongPressButton.h"
#include "game/frame/ui/MessageForm.h"
#include "game/frame/ui/UGuiForm.h"
#include "game/frame/ui/UGuiGroupHelper.h"

#include <vector>

namespace Pavondel2::formtest
{
namespace
{

// A form authored at sort order 5 with a nested canvas at 8, beside the shipped templates.
class DepthTest : public TestTemplateFixture
{
protected:
    static constexpr const char* kDepthForm = "Assets/Game/UI/Test_DepthForm.json";

    void SetUp() override
    {
        engine::ComponentRegistry::Register<UGuiForm>("UGuiForm");
        // The orders 5 and 8 differ from each other and from round hundreds, so the parts of a
        // computed depth can be read off: 1108 is 1000 + 100 + 8.
        WriteTemplate("Test_DepthForm", R"({"name": "DepthForm", "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "UGuiForm"}],
            "children": [{"name": "Nested", "components": [{"type": "Canvas", "fields": {"sortingOrder": 8}}]}]})");
        TestTemplateFixture::SetUp();
    }

    // Null when the form is not there after the default 300 frames or its logic is not a UGuiForm.
    UGuiForm* OpenDepthForm(const std::string& group)
    {
        const std::optional<int> serial = GameEntry::UI->OpenUIForm(kDepthForm, group);
        EXPECT_TRUE(serial);
        FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); });
        framework::UIForm* form = GameEntry::UI->GetUIForm(*serial);
        return form != nullptr ? dynamic_cast<UGuiForm*>(form->Logic()) : nullptr;
    }

    static int NestedOrder(UGuiForm& form) { return Part<engine::Canvas>(form, "Nested")->sortingOrder(); }
};

TEST_F(DepthTest, FormsSortByGroupAndPlaceAndNestedCanvasesKeepTheirOffset)
{
    // "Default" is the group of depth 1.
    UGuiForm* first = OpenDepthForm("Default");
    UGuiForm* second = OpenDepthForm("Default");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->OriginalDepth(), 5);
    // Depth is group depth * 1000 + place * 100 + authored order: 1000 + 0 + 5 for the first form
    // and 1000 + 100 + 5 for the second. The nested canvas keeps its lead of 3.
    EXPECT_EQ(first->Depth(), 1005);
    EXPECT_EQ(NestedOrder(*first), 1008);
    EXPECT_EQ(second->Depth(), 1105);
    EXPECT_EQ(NestedOrder(*second), 1108);

    // The group's own canvas sits at depth x 1000.
    auto* helper = first->GetTransform()->Parent()->GetSceneObject()->GetComponent<UGuiGroupHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetSceneObject()->GetComponent<engine::Canvas>()->sortingOrder(), 1000);

    // Reordering: the first goes to the top, then the second closes.
    GameEntry::UI->RefocusUIForm(first->GetUIForm());
    EXPECT_EQ(first->Depth(), 1105);
    EXPECT_EQ(NestedOrder(*first), 1108);
    EXPECT_EQ(second->Depth(), 1005);
    second->Close();
    EXPECT_EQ(first->Depth(), 1005);
    EXPECT_EQ(NestedOrder(*first), 1008);

    // Group 0 puts the form at its authored order plus its place.
    UGuiForm* background = OpenDepthForm("Background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Depth(), 5);
}

TEST_F(DepthTest, TheLoadingFormSortsAtItsAuthoredOrderPlus2999WhateverItsGroupAndPlace)
{
    for (const char* group : {"Top", "Default"})
    {
        // Puts a form below, so the loading form does not get the first place of its group.
        const std::optional<int> below = GameEntry::UI->OpenUIForm(kDepthForm, group);
        const std::optional<int> serial = GameEntry::UI->OpenUIForm("Assets/Game/UI/LoadingForm.json", group);
        ASSERT_TRUE(below && serial);
        ASSERT_TRUE(FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); }));
        auto* loading = dynamic_cast<LoadingForm*>(GameEntry::UI->GetUIForm(*serial)->Logic());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->Depth(), loading->OriginalDepth() + 2999) << group;
        // Another form opening above it in the group does not move it.
        const std::optional<int> above = GameEntry::UI->OpenUIForm(kDepthForm, group);
        ASSERT_TRUE(FramesUntil([&] { return GameEntry::UI->HasUIForm(*above); }));
        EXPECT_EQ(loading->Depth(), loading->OriginalDepth() + 2999) << group;
        // Closes this pass's forms before the next group is tried.
        GameEntry::UI->CloseAllLoadedUIForms();
    }
}

TEST_F(DepthTest, HoldingTheBackKeyChangesNothingOnAForm)
{
    UGuiForm* form = OpenDepthForm("Default");
    ASSERT_NE(form, nullptr);
    engine::Input::Writer().SetKey(engine::Key::Back, true);
    Frames(3);
    // Input state is global; the key is let go so that later tests do not see it held.
    engine::Input::Writer().SetKey(engine::Key::Back, false);
    EXPECT_TRUE(GameEntry::UI->HasUIForm(form->GetUIForm()->SerialId()));
    EXPECT_EQ(form->Depth(), 1005);
}

using FormOpenTest = FormFixture;

TEST_F(FormOpenTest, ASingleInstanceFormOpensOnceEvenWhenAskedTwiceInOneFrame)
{
    // Both calls come before any frame, so the second one meets a form that is still loading and
    // must be refused for that.
    const std::optional<int> first = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::SettingForm);
    const std::optional<int> second = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::SettingForm);
    ASSERT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(UIExtension::IsLoadingUIForm(*GameEntry::UI, UIFormId::SettingForm));
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::SettingForm));

    ASSERT_TRUE(FramesUntil([] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::SettingForm); }));
    // Open now: still refused, and found by id, in its group or anywhere.
    EXPECT_FALSE(UIExtension::OpenUIForm(*GameEntry::UI, 22));
    EXPECT_EQ(GameEntry::UI->GetUIForms("Assets/Game/UI/SettingForm.json").size(), 1u);
    EXPECT_NE(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::SettingForm), nullptr);
    EXPECT_NE(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::SettingForm, "Popup"), nullptr);
    EXPECT_EQ(UIExtension::GetUIForm(*GameEntry::UI, UIFormId::SettingForm, "Top"), nullptr);
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::SettingForm, "NoSuchGroup"));
}

TEST_F(FormOpenTest, AMultiInstanceFormOpensANewInstanceOnEveryCall)
{
    std::vector<int> serials;
    for (int i = 0; i < 3; ++i)
    {
        // The coin amounts 10, 20 and 30 tell the three instances apart.
        const std::optional<int> serial = UIExtension::ShowMessageForm(*GameEntry::UI, 10.0 * (i + 1), 0.0);
        ASSERT_TRUE(serial);
        serials.push_back(*serial);
    }
    EXPECT_NE(serials[0], serials[1]);
    EXPECT_NE(serials[1], serials[2]);
    // Waits for the last request; the count below then fails if an earlier one has not opened.
    ASSERT_TRUE(FramesUntil([&] { return GameEntry::UI->HasUIForm(serials[2]); }));
    const auto forms = GameEntry::UI->GetUIForms("Assets/Game/UI/MessageForm.json");
    ASSERT_EQ(forms.size(), 3u);
    // Each shows its own data.
    for (int i = 0; i < 3; ++i)
    {
        auto* form =
            dynamic_cast<MessageForm*>(GameEntry::UI->GetUIForm(serials[static_cast<size_t>(i)])->Logic());
        ASSERT_NE(form, nullptr);
        EXPECT_DOUBLE_EQ(form->Data().Coin(), 10.0 * (i + 1));
    }
}

TEST_F(FormOpenTest, AnIdWithoutARowIsLoggedAndOpensNothing)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(UIExtension::OpenUIForm(*GameEntry::UI, 7));
    EXPECT_TRUE(log.HasWarning("Can not load UI form '7' from data table."));
    EXPECT_FALSE(UIExtension::HasUIForm(*GameEntry::UI, static_cast<UIFormId>(7)));
    EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, static_cast<UIFormId>(7)));
    EXPECT_EQ(UIExtension::GetUIForm(*GameEntry::UI, static_cast<UIFormId>(7)), nullptr);
    // Gives a load started by mistake the time to show up in the list.
    Frames(2);
    EXPECT_TRUE(GameEntry::UI->GetAllLoadedUIForms().empty());
}

// Steps a LongPressButton with frames of 0.04 s (so the timer crosses the 0.1 s interval in the third
// frame and fires in the fourth) and counts its firings.
class LongPressTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        m_Button = m_App->GetWorld().CreateObject("Held")->AddComponent<LongPressButton>();
        m_Button->onLongPress.AddListener([this] { ++m_Fired; });
    }

    void Down() { m_Button->OnPointerDown(m_Pointer); }
    void Hold(int frames) { Frames(frames, 0.04f); }

    LongPressButton* m_Button = nullptr;
    engine::PointerEventData m_Pointer;
    int m_Fired = 0;
};

TEST_F(LongPressTest, AHeldPressFiresAtOnceThenEveryIntervalPlusOneFrameUntilReleased)
{
    Down();
    EXPECT_EQ(m_Fired, 1);
    Hold(3);
    EXPECT_EQ(m_Fired, 1);
    Hold(1);
    EXPECT_EQ(m_Fired, 2);
    // Held 0.36 s in all: fired at the press, and in the 4th and 8th frames.
    Hold(5);
    EXPECT_EQ(m_Fired, 3);

    m_Button->OnPointerUp(m_Pointer);
    // Ten frames would hold two more firings, in the 4th and 8th, if the release were missed.
    Hold(10);
    EXPECT_EQ(m_Fired, 3);
}

TEST_F(LongPressTest, LeavingTheButtonOrDisablingItStopsTheRepeatsAtOnce)
{
    Down();
    m_Button->OnPointerExit(m_Pointer);
    Hold(10);
    EXPECT_EQ(m_Fired, 1);

    Down();
    // Off and on again with no frame between: the repeats must end in the disabling itself, since
    // a check made once a frame would miss it.
    m_Button->SetEnabled(false);
    m_Button->SetEnabled(true);
    Hold(10);
    EXPECT_EQ(m_Fired, 2);
}

TEST_F(LongPressTest, WithoutFirstPressTheFirstFiringWaitsAndANonInteractableButtonNeverFires)
{
    m_Button->CallEventFirstPress = false;
    Down();
    EXPECT_EQ(m_Fired, 0);
    Hold(4);
    EXPECT_EQ(m_Fired, 1);
    m_Button->OnPointerUp(m_Pointer);

    m_Button->Interactable = false;
    Down();
    Hold(10);
    EXPECT_EQ(m_Fired, 1);
    // Switched off while held: the repeats stop too.
    m_Button->Interactable = true;
    // CallEventFirstPress is still false, so this press adds nothing and the count stays at 1
    // unless a repeat gets through.
    Down();
    m_Button->Interactable = false;
    Hold(10);
    EXPECT_EQ(m_Fired, 1);
}

using FadeTest = FormFixture;

TEST_F(FadeTest, FadeToAlphaEndsExactlyAtTheTargetWhenTheLastFrameOvershoots)
{
    engine::SceneObject* object = m_App->GetWorld().CreateObject("Faded");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.3f);
    // The button's only job here is to run the sequence.
    auto* owner = object->AddComponent<LongPressButton>();
    // From 0.3 to 0.9 in 0.3 s. After the first frame the alpha is 0.3 + 0.6 * 0.07 / 0.3 = 0.44,
    // and after the fourth (0.28 s) about 0.86.
    const engine::SequenceHandle fade = owner->StartSequence(UIExtension::FadeToAlpha(*group, 0.9f, 0.3f));

    // Frames of 0.07 s: the fifth reaches 0.35 s, past the duration.
    std::vector<float> seen;
    for (int i = 0; i < 6 && fade.IsRunning(); ++i)
    {
        Frame(0.07f);
        seen.push_back(group->alpha());
    }
    EXPECT_FALSE(fade.IsRunning());
    // An exact comparison: the end value has to be the target itself, not the result of a last
    // interpolation.
    EXPECT_EQ(group->alpha(), 0.9f);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 0.3f + 0.6f * (0.07f / 0.3f), 1e-5f);
    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_GE(seen[i], seen[i - 1]);
    }

    // A duration of 0 writes the target as the sequence starts.
    owner->StartSequence(UIExtension::FadeToAlpha(*group, 0.25f, 0.0f));
    EXPECT_EQ(group->alpha(), 0.25f);
}

TEST_F(FadeTest, AFadedCloseFadesTheFormOutThenClosesIt)
{
    auto* form = Open<LoadingForm>(UIFormId::LoadingForm);
    ASSERT_NE(form, nullptr);
    auto* group = form->GetSceneObject()->GetComponent<engine::CanvasGroup>();
    const int serial = form->GetUIForm()->SerialId();
    // Passing false asks for the fade. After four frames (about 0.13 s) the form is still open and
    // partly transparent.
    form->Close(false);
    Frames(4);
    EXPECT_TRUE(GameEntry::UI->HasUIForm(serial));
    EXPECT_LT(group->alpha(), 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return !GameEntry::UI->HasUIForm(serial); }, 15));
    // The canvas group can be read after the close because the closed form object is kept; it
    // shows that the fade ran to its end.
    EXPECT_EQ(group->alpha(), 0.0f);
}

} // namespace
} // namespace Pavondel2::formtest
