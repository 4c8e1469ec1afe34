/*
 * Checks how animated forms open, close and point a guide hand at a button, mostly with a small
 * popup template written for the purpose. The fixture registers the popup's class and writes its
 * template before the base SetUp, then counts close-complete events. A test opens the popup
 * through OpenGuided, steps frames until a tween or a loaded hand reaches the wanted state, and
 * reads the result from the form. Closed forms are kept and reopened, so several tests look for
 * state left over from the previous opening.
 */
#include "FormTestSupport.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/data/SettingExtension.h"
#include "game/frame/ui/HasTaskForm.h"
#include "game/frame/ui/SettingForm.h"

namespace Pavondel2::formtest
{
namespace
{

// A quest-guided popup that points at its "BtnTarget" when it opens.
class GuidedTestForm : public HasTaskAnimateForm
{
public:
    // The base class receives userData, which may carry the quest, so it runs before ShowGuideHand
    // needs one. BtnTarget lies under Frame and is found by its name alone.
    void OnOpen(const std::any& userData) override
    {
        HasTaskAnimateForm::OnOpen(userData);
        AnimateOpen();
        ShowGuideHand(*engine::ui::FindInTree(*GetSceneObject(), "BtnTarget")->GetTransform());
    }
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
    {
        ReadFields(fields, refs);
    }
};

constexpr const char* kGuidedForm = "Assets/Game/UI/Test_GuidedForm.json";

class AnimatedFormTest : public TestTemplateFixture
{
protected:
    void SetUp() override
    {
        engine::ComponentRegistry::Register<GuidedTestForm>("GuidedTestForm");
        // The tweens form two chains. Opening runs BG_In (0.1 s), whose completion restarts
        // Frame_In (0.2 s); closing runs Frame_Out (0.2 s) and then BG_Out (0.1 s). Either way
        // takes about 0.3 s, or nine frames of 1/30 s.
        WriteTemplate("Test_GuidedForm", R"({"name": "GuidedForm", "components": [
            {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GuidedTestForm", "fields": {"BtnClose": "Frame/BtnClose"}}],
          "children": [
            {"name": "Background", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "TweenAnimation", "fields": {"id": "BG_In", "type": "Fade", "from": 0, "to": 1, "duration": 0.1,
                "autoPlay": false, "onCompleteRestart": "Frame_In"}},
              {"type": "TweenAnimation", "fields": {"id": "BG_Out", "type": "Fade", "to": 0, "duration": 0.1, "autoPlay": false}}]},
            {"name": "Frame", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "TweenAnimation", "fields": {"id": "Frame_In", "type": "Scale", "from": 0.5, "to": 1, "duration": 0.2,
                "autoPlay": false}},
              {"type": "TweenAnimation", "fields": {"id": "Frame_Out", "type": "Scale", "to": 0, "duration": 0.2,
                "autoPlay": false, "onCompleteRestart": "BG_Out"}}],
             "children": [
               {"name": "BtnClose", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
               {"name": "BtnTarget", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
        TestTemplateFixture::SetUp();
        // The base SetUp creates the event service, so subscribing has to come after it. The count
        // covers any form that closes, not just the popup.
        GameEntry::Event->Subscribe(framework::CloseUIFormCompleteEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&) { ++m_Closed; });
    }

    // Returns null when the open is refused, when the form is not there after 300 frames, or when
    // its logic has another class.
    GuidedTestForm* OpenGuided(const std::any& userData = {})
    {
        const std::optional<int> serial = GameEntry::UI->OpenUIForm(kGuidedForm, "Popup", 0, false, userData);
        if (!serial || !FramesUntil([&] { return GameEntry::UI->HasUIForm(*serial); }))
        {
            return nullptr;
        }
        return dynamic_cast<GuidedTestForm*>(GameEntry::UI->GetUIForm(*serial)->Logic());
    }

    static std::shared_ptr<TaskSourceData> Quest(int taskId)
    {
        return std::make_shared<TaskSourceData>(
            GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(taskId));
    }

    // Tells opened from still opening: Frame_In is the last tween of the popup's opening chain.
    static bool FrameInDone(engine::Component& form)
    {
        return engine::TweenAnimation::Find(*form.GetSceneObject(), "Frame_In")->IsComplete();
    }

    int m_Closed = 0;
};

TEST_F(AnimatedFormTest, AnOpeningWithoutACompletionActionDoesNotRunAnEarlierOpeningsAction)
{
    SettingForm* form = Open<SettingForm>(UIFormId::SettingForm);
    ASSERT_NE(form, nullptr);
    int completed = 0;
    form->AnimateOpen([&completed] { ++completed; });
    ASSERT_TRUE(FramesUntil([&] { return completed > 0; }, 60));
    EXPECT_EQ(completed, 1);

    form->Close();
    Frame();
    // The pooled form opens again and animates without an action of its own.
    form = Open<SettingForm>(UIFormId::SettingForm);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(FrameInDone(*form));
    ASSERT_TRUE(FramesUntil([&] { return FrameInDone(*form); }, 60));
    // Gives a callback kept from the first opening time to run; it would raise the count to 2.
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatedFormTest, TappingCloseTwiceClosesOnceWhenTheBackdropHasGone)
{
    GuidedTestForm* form = OpenGuided();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return FrameInDone(*form); }, 60));
    const int serial = form->GetUIForm()->SerialId();

    form->BtnClose->onClick().Invoke();
    // Two frames are about 0.07 s, so the second tap lands while Frame_Out (0.2 s) is still
    // running.
    Frames(2);
    form->BtnClose->onClick().Invoke();
    // Frame_Out restarted (0.2 s), then BG_Out (0.1 s): still open after 0.25 s.
    Frames(7);
    EXPECT_TRUE(GameEntry::UI->HasUIForm(serial));
    ASSERT_TRUE(FramesUntil([&] { return !GameEntry::UI->HasUIForm(serial); }, 30));
    // Ten more frames leave room for a second close event, which would make the count 2.
    Frames(10);
    EXPECT_EQ(m_Closed, 1);
}

TEST_F(AnimatedFormTest, TheCloseButtonWorksAgainAfterAReopenAndItsPositionIsBelowRightOfIt)
{
    GuidedTestForm* form = OpenGuided();
    ASSERT_NE(form, nullptr);
    form->EnableCloseButton(false);
    EXPECT_FALSE(form->CloseButton()->interactable());
    const engine::Vector3 button = form->BtnClose->GetTransform()->position();
    const engine::Vector3 pointer = form->GetCloseButtonPosition();
    EXPECT_FLOAT_EQ(pointer.x, button.x + 50.0f);
    EXPECT_FLOAT_EQ(pointer.y, button.y - 50.0f);
    // Closed with the button still disabled, so the check after reopening shows that opening
    // enables it again.
    form->Close();
    Frame();
    form = OpenGuided();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->CloseButton()->interactable());
}

TEST_F(AnimatedFormTest, AQuestPointsTheHandAtItsButtonUntilTheTargetIsReached)
{
    GuidedTestForm* form = OpenGuided(Quest(101));
    ASSERT_NE(form, nullptr);
    engine::SceneObject* target = Object(*form, "BtnTarget");
    // The hand's template loads first.
    ASSERT_TRUE(FramesUntil([&] { return form->GuideHand() != nullptr; }, 30));
    engine::SceneObject* hand = form->GuideHand();
    Frame();
    EXPECT_TRUE(hand->ActiveInHierarchy());
    EXPECT_EQ(hand->GetTransform()->Parent(), target->GetTransform());
    auto* rect = dynamic_cast<engine::RectTransform*>(hand->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -50.0f);

    // Nothing is called on the form: it has to pick up the changed setting by itself within two
    // frames.
    SettingExtension::SetIsTaskTargetReached(101, true);
    Frames(2);
    EXPECT_FALSE(hand->ActiveSelf());
    // The hand is hidden and moved back under the form, not destroyed, so this pointer stays
    // usable for the later openings.
    EXPECT_EQ(hand->GetTransform()->Parent(), form->GetTransform());

    // Reopened from the main screen: no quest, no hand; from the quest again: the same hand.
    SettingExtension::SetIsTaskTargetReached(101, false);
    form->Close();
    Frame();
    // User data that is not a TaskSourceData counts as no quest.
    form = OpenGuided(std::string("main screen"));
    ASSERT_NE(form, nullptr);
    Frames(3);
    EXPECT_EQ(form->Task(), nullptr);
    EXPECT_FALSE(hand->ActiveSelf());
    form->Close();
    Frame();
    form = OpenGuided(Quest(101));
    ASSERT_NE(form, nullptr);
    Frame();
    EXPECT_EQ(form->GuideHand(), hand);
    EXPECT_TRUE(hand->ActiveInHierarchy());
}

TEST_F(AnimatedFormTest, AFinishedQuestShowsNoHandAndClosingWhileTheHandLoadsStopsIt)
{
    SettingExtension::SetIsTaskFinished(102, true);
    GuidedTestForm* form = OpenGuided(Quest(102));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->IsTaskValid());
    Frames(5);
    EXPECT_EQ(form->GuideHand(), nullptr);
    form->Close();
    Frame();

    form = OpenGuided(Quest(101));
    ASSERT_NE(form, nullptr);
    // Closes with no frame stepped since OpenGuided returned, while the hand's template is still
    // loading. The form can be read afterwards because it stays in the pool.
    form->Close();
    Frames(5);
    EXPECT_EQ(form->GuideHand(), nullptr);
    // A later opening makes it.
    form = OpenGuided(Quest(101));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(FramesUntil([&] { return form->GuideHand() != nullptr; }, 30));
}

} // namespace
} // namespace Pavondel2::formtest
