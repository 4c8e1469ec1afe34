/*
 * Checks the recruit rate first as bare arithmetic and then as the recruiting form shows it inside
 * a launched game. The fixture saves a recruit level and an addition for club 1. Each form test
 * then opens the form, changes the debuff or buys a level, and reads the widgets back. Opening,
 * closing and upgrading take effect over several frames, so the helpers run frames before anything
 * is read.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/RecruitUpgradeForm.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"
#include "tests/game/support/StartUpFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace Pavondel2
{
namespace
{

using Type = DRUpgradeUI::UpgradeType;

// The debuff is taken from the rate after the addition, not from the base. For 10 with 0.15 and
// 0.3 the raised rate is 12, the cut is ceiling(3.6) = 4 and the result is 8; cutting the base
// instead would give 10 + 2 - 3 = 9.
TEST(RecruitSpeedTest, TheRateIsRoundedHalvesToEvenRaisedByTheAdditionAndCutByTheDebuffToNoLessThanOne)
{
    struct Case
    {
        float para;
        float addition;
        std::optional<float> debuff;
        int expected;
    };
    // The rows 2.5 and 3.5 pin the rounding rule together: half to even gives 2 and 4, while
    // rounding halves upwards would give 3 and 4.
    const Case cases[] = {
        {10.0f, 0.15f, std::nullopt, 12}, // 10 + ceiling(1.5)
        {10.0f, 0.15f, 0.3f, 8},          // 12 - ceiling(3.6)
        {2.0f, 0.0f, 0.5f, 1},            // 2 - 1
        {2.0f, 0.0f, 0.3f, 1},            // 2 - ceiling(0.6) = 1
        {1.0f, 0.0f, 0.3f, 1},            // would be 0
        {1.0f, 0.0f, 0.9f, 1},
        {3.0f, 0.0f, 0.3f, 2}, // 3 - 1, the first that is not floored
        {2.5f, 0.0f, std::nullopt, 2},
        {3.5f, 0.0f, std::nullopt, 4},
        {6.0f, 0.0f, std::nullopt, 6},
        {6.0f, -0.5f, std::nullopt, 6}, // a negative addition is no addition
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RecruitUpgradeForm::RecruitSpeed(c.para, c.addition, c.debuff), c.expected)
            << c.para << " + " << c.addition << " - " << c.debuff.value_or(0.0f);
    }
}

// The recruiting form in a running club 1, past the tutorial, recruiting at level 5 (10 a minute).
class RecruitUpgradeFormTest : public clubtest::StartUpTest
{
protected:
    void SetUp() override
    {
        clubtest::RegisterClubComponents();
        // The save is written before the launch so that the game starts from it.
        Seed(1, 20, {}, [](engine::PreferenceStore& store) { store.SetInt("HasGuidedStory", 1); });
        m_App = clubtest::LaunchGame(m_Save.Path(), testsupport::SourceDir());
        ASSERT_TRUE(FramesUntil(clubtest::MainProcedureReached));
        ASSERT_TRUE(FramesUntil([] { return Mode() != nullptr && Mode()->IsReady(); }));
        // The upgrade test relies on this starting level, as it expects 6 after one purchase.
        GameController::Instance().GetClubInfo()->SaveRecruitAttribute(1, 5, true);
        // With the base of 10 this makes the undisturbed rate 10 + ceiling(1.5) = 12, the number
        // the form shows when there is no debuff.
        SettingExtension::SetRecruitSpeedAddition(0.15f);
    }

    // Gives the form once its showing has completed, or null if it never got there, so callers
    // assert on the result before using it.
    RecruitUpgradeForm* OpenForm(const DRTask* task = nullptr)
    {
        // std::any hands back only the exact type stored in it, so the pointer is converted to the
        // base type TaskSourceData before it is wrapped.
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm,
                                std::any(std::shared_ptr<TaskSourceData>(
                                    std::make_shared<UpgradeFormData>(Type::Recruit, task))));
        RecruitUpgradeForm* form = nullptr;
        // The form is looked up again on each pass because it does not exist until its loading has
        // finished.
        FramesUntil(
            [&form]
            {
                form = dynamic_cast<RecruitUpgradeForm*>(
                    UIExtension::GetUIForm(*GameEntry::UI, UIFormId::RecruitUpgradeForm));
                return form != nullptr && form->ShowCompleted();
            });
        Frames(20);
        // The result of the wait above is not kept, so the condition is tested again here; a wait
        // that ran out ends in null.
        return form != nullptr && form->ShowCompleted() ? form : nullptr;
    }

    void Close(RecruitUpgradeForm* form)
    {
        UIExtension::CloseUIForm(*GameEntry::UI, *form);
        Frames(2);
    }

    // Null counts as inactive, so a negative check also passes for an object that was never
    // created, while a positive one needs a real object.
    static bool Active(const engine::SceneObject* object)
    {
        return object != nullptr && object->ActiveInHierarchy();
    }
};

TEST_F(RecruitUpgradeFormTest, TheSpeedShowsTheAdditionAndTheRobbersDebuffInItsColourWithItsPercentage)
{
    RecruitUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    // Taken while no debuff is set, as the reference for the last part of the test.
    const engine::Color authored = form->SpeedText->color();
    EXPECT_EQ(form->SpeedText->text(), "每分钟12人");
    EXPECT_FALSE(Active(form->PanelDebuff));
    ASSERT_NE(form->Item(), nullptr);
    EXPECT_EQ(form->Item()->UpgradeInfo()->Level(), 5);
    Close(form);

    // The debuff changes while the form is closed, so the next opening has to pick it up: 12 -
    // ceiling(3.6) = 8.
    Mode()->SetDebuffReduceRecruitSpeed(0.3f);
    form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SpeedText->text(), "每分钟8人");
    EXPECT_TRUE(Active(form->PanelDebuff));
    EXPECT_EQ(form->TxtDebuff->text(), "30%");
    EXPECT_EQ(form->SpeedText->color(), Utilities::ParseColor("#AD4444"));
    Close(form);

    // The robbers gone: the authored colour again, and the same row kept for the form's life.
    Mode()->SetDebuffReduceRecruitSpeed(std::nullopt);
    UpgradeItem* row = nullptr;
    form = OpenForm();
    ASSERT_NE(form, nullptr);
    row = form->Item();
    EXPECT_EQ(form->SpeedText->color(), authored);
    EXPECT_FALSE(Active(form->PanelDebuff));
    Close(form);
    form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Item(), row);
}

TEST_F(RecruitUpgradeFormTest, AnUpgradeRefreshesTheRowTheSpeedAndTheIntervalButPlacesNoNewHand)
{
    SettingExtension::SetCoinCount(1, 1e6);
    const DRTask* quest = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(104);
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->Type(), DRTask::TaskType::UpgradeRecruit);
    RecruitUpgradeForm* form = OpenForm(quest);
    ASSERT_NE(form, nullptr);
    // The hand appears some time after the form is open, and it has to be there before the test
    // can show that an upgrade does not bring it back.
    ASSERT_TRUE(FramesUntil([form] { return form->GuideHand() != nullptr && Active(form->GuideHand()); }));
    EXPECT_EQ(form->GuideHand()->GetTransform()->Parent(), form->Item()->UpgradeButton->GetTransform());

    // Hidden before the purchase, so that a hand visible at the end could only have been placed by
    // the refresh.
    form->HideGuideHand();
    form->Item()->OnUpgradeButtonClicked();
    Frames(10);
    EXPECT_EQ(SettingExtension::GetClubInfo(1)->Recruit.GetAttributeInfo(1)->Level, 6);
    EXPECT_EQ(form->Item()->UpgradeInfo()->Level(), 6);
    // 11 + ceiling(1.65) = 13 a minute.
    EXPECT_EQ(form->SpeedText->text(), "每分钟13人");
    // Thirteen visitors a minute leave 60 / 13, about 4.6 seconds, between two of them.
    EXPECT_FLOAT_EQ(Mode()->SpawnInterval(), 60.0f / 13.0f);
    EXPECT_FALSE(Active(form->GuideHand()));
}

} // namespace
} // namespace Pavondel2
