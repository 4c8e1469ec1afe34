#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/arenas/ReceptionUpgradeForm.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRReception.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/GameController.h"
#include "game/frame/UIFormId.h"
#include "tests/game/ui/FormTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

using Type = DRUpgradeUI::UpgradeType;
constexpr int Speed = 1;

// Every desk takes 6 s a visitor at level 1, 4 s at level 2 and 3 s at level 3, the last.
std::string DeskLevels()
{
    std::string text;
    for (int desk = 1; desk <= 8; ++desk)
    {
        const char* levels[] = {"1\t1\t6\t20", "2\t1\t4\t40", "3\t1\t3\t"};
        for (int level = 1; level <= 3; ++level)
        {
            text += "\t" + std::to_string(desk * 100 + level) + "\t" + levels[level - 1] + "\t" +
                    std::to_string(desk) + "\n";
        }
    }
    return text;
}

bool Active(const engine::Component* part)
{
    return part != nullptr && part->GetSceneObject()->ActiveInHierarchy();
}

// The reception form over the shipped form, quest, upgrade-line and parameter tables, with desks
// of known speeds, for a player past the tutorial in club 1.
class ReceptionUpgradeFormTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        RegisterArenaComponents();
        LoadTable<DRUpgradeUI>("UpgradeUI");
        ASSERT_TRUE(clubtest::ParseTable<DRReception>(DeskLevels()));
        ASSERT_TRUE(clubtest::ParseTable<DRParam>(ParamText()));
        SettingExtension::SetStepId(20);
    }

    void TearDown() override
    {
        FormFixture::TearDown();
        GameController::DestroyInstance();
    }

    virtual std::string ParamText() const { return clubtest::ShippedTableText("Param"); }

    // Club 1 with one desk per level given.
    static ClubInfo* SetDesks(const std::vector<int>& levels)
    {
        auto club = std::make_unique<ClubInfo>(ClubInfo::Create(1));
        club->Receptions.clear();
        for (size_t i = 0; i < levels.size(); ++i)
        {
            club->Receptions.push_back(ReceptionInfo::Create(static_cast<int>(i)));
        }
        GameController::Instance().SetClubInfo(std::move(club));
        ClubInfo* info = GameController::Instance().GetClubInfo();
        for (size_t i = 0; i < levels.size(); ++i)
        {
            info->SaveReceptionAttribute(static_cast<int>(i), Speed, levels[i], true);
        }
        return info;
    }

    // Opens the form as the reception counter does (a quest row when given) and waits until every
    // cell in view shows its row.
    ReceptionUpgradeForm* OpenForm(const DRTask* task = nullptr)
    {
        auto* form = Open<ReceptionUpgradeForm>(
            UIFormId::ReceptionUpgradeForm, std::any(std::shared_ptr<TaskSourceData>(
                                                std::make_shared<UpgradeFormData>(Type::Reception, task))));
        if (form == nullptr || !FramesUntil([form] { return form->ShowCompleted(); }))
        {
            return nullptr;
        }
        // The opening animation ends and every cell has been answered.
        Frames(30);
        return form;
    }

    static std::string Shown(engine::Text* text) { return text != nullptr ? text->text() : "(none)"; }
};

TEST_F(ReceptionUpgradeFormTest, TheFiguresSumTheDesksRegistrationsAMinuteAndTheListEndsWithTheOffer)
{
    // 60/4 + 60/6 = 25 a minute.
    SetDesks({2, 1});
    ReceptionUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Shown(form->TxtStuffCount), "2");
    EXPECT_EQ(Shown(form->TxtEffiency), "每分钟25人");
    ASSERT_EQ(form->Receptions().size(), 3u);
    EXPECT_EQ(form->Receptions()[0]->Para(), 4.0f);
    EXPECT_EQ(form->Receptions()[2], nullptr);
    EXPECT_EQ(form->ScrollView()->ItemCount(), 3);
    // The offer is priced by the next desk's parameter.
    ASSERT_NE(form->ItemAt(2), nullptr);
    EXPECT_EQ(form->ItemAt(2)->Cost(), 2500.0);
    EXPECT_EQ(form->FirstItem()->UpgradeInfo()->Para(), 4.0f);
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    Frames(2);

    // A battle title's 10 % more: floor(25 × 1.1) = 27, while each desk's own time shrinks by 10 %.
    SettingExtension::SetReceptionIncomeAddition(0.1f);
    form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Shown(form->TxtEffiency), "每分钟27人");
    ASSERT_NE(form->ItemAt(1), nullptr);
    EXPECT_EQ(Shown(form->ItemAt(1)->NextValueText), "每人5.4秒");
}

TEST_F(ReceptionUpgradeFormTest, OpeningTheEighthDeskDropsTheOfferAnimatesItsRowAndScrollsToIt)
{
    SetDesks({1, 1, 1, 1, 1, 1, 1});
    const double price = 7812500.0;
    SettingExtension::SetCoinCount(1, price);
    ReceptionUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Receptions().size(), 8u);
    EXPECT_EQ(form->ItemAt(7), nullptr) << "four rows are in view";

    form->ScrollView()->ScrollToLastCell(0.0f);
    Frames(2);
    UpgradeItem* offer = form->ItemAt(7);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->UpgradeInfo(), nullptr);

    // A double tap pays once and never drives the coins below zero.
    offer->OnUpgradeButtonClicked();
    offer->OnUpgradeButtonClicked();
    EXPECT_EQ(SettingExtension::GetCoinCount(1), 0.0);
    EXPECT_EQ(SettingExtension::GetClubInfo(1)->Receptions.size(), 8u);

    // Back at the top before the form hears of it, so its glide has the whole list to cover.
    form->ScrollView()->ScrollToCell(0, 0.0f);
    // The list is rebuilt at the next update: eight desks and no offer.
    Frames(1);
    ASSERT_EQ(form->Receptions().size(), 8u);
    EXPECT_NE(form->Receptions().back(), nullptr);
    EXPECT_EQ(form->NewReceptionIndex(), 7);
    EXPECT_EQ(Shown(form->TxtStuffCount), "8");
    EXPECT_TRUE(form->ScrollView()->IsScrolling());
    ASSERT_TRUE(FramesUntil([form] { return !form->ScrollView()->IsScrolling(); }, 120));
    Frames(3);
    EXPECT_EQ(form->ScrollView()->VisibleIndices().back(), 7);
    UpgradeItem* desk = form->ItemAt(7);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(desk->UpgradeInfo(), nullptr);
    EXPECT_EQ(desk->Index(), 7);
    EXPECT_EQ(desk->UpgradeInfo()->Level(), 1);
    // The new desk shows its role, the others their icon.
    EXPECT_TRUE(Active(desk->ImgRole));
    EXPECT_FALSE(Active(desk->Icon));
    EXPECT_TRUE(Active(form->ItemAt(6)->Icon));
    EXPECT_FALSE(Active(form->ItemAt(6)->ImgRole));
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    Frames(2);

    // Opened again with eight desks: eight rows, no offer, nothing animated.
    form = OpenForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Receptions().size(), 8u);
    EXPECT_NE(form->Receptions().back(), nullptr);
    EXPECT_EQ(form->NewReceptionIndex(), -1);
}

TEST_F(ReceptionUpgradeFormTest, ADeskQuestPointsAtItsDeskOnceAndTheHandIsNotPlacedAgainAfterAnUpgrade)
{
    SetDesks({1, 1, 1});
    SettingExtension::SetCoinCount(1, 1000.0);
    // Quest 304: raise the second desk's speed.
    const DRTask* quest = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(304);
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->Type(), DRTask::TaskType::UpgradeReceptionSpeed);
    ASSERT_EQ(quest->SubType(), 2);
    ReceptionUpgradeForm* form = OpenForm(quest);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FramesUntil(
        [form] { return form->GuideHand() != nullptr && Active(form->GuideHand()->GetTransform()); }));
    EXPECT_EQ(form->GuideHand()->GetTransform()->Parent(), form->ItemAt(1)->UpgradeButton->GetTransform());

    // The hand goes (as when the quest's count is reached); the first desk is upgraded and every
    // row is shown again, but the hand stays away.
    form->HideGuideHand();
    form->FirstItem()->OnUpgradeButtonClicked();
    Frames(10);
    EXPECT_EQ(form->Receptions()[0]->Level(), 2);
    EXPECT_FALSE(Active(form->GuideHand()->GetTransform()));
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    Frames(2);

    // A quest to open a desk points at the offer.
    const DRTask* unlock = GameEntry::DataTable->GetDataTable<DRTask>()->GetDataRow(103);
    ASSERT_EQ(unlock->Type(), DRTask::TaskType::UnlockReceptionist);
    form = OpenForm(unlock);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(FramesUntil(
        [form] { return form->GuideHand() != nullptr && Active(form->GuideHand()->GetTransform()); }));
    EXPECT_EQ(form->GuideHand()->GetTransform()->Parent(), form->ItemAt(3)->UpgradeButton->GetTransform());
}

TEST_F(ReceptionUpgradeFormTest, UpgradesOfArenasAndRecruitingLeaveTheListAsItWas)
{
    ClubInfo* club = SetDesks({1, 1});
    ReceptionUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    // Changed behind the form's back: only a reception upgrade makes it read the desks again.
    club->SaveReceptionAttribute(0, Speed, 3, true);
    for (Type type : {Type::Arena, Type::Recruit})
    {
        GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(type == Type::Arena ? 0 : -1, type, 1, false));
        Frames(2);
        EXPECT_EQ(form->Receptions()[0]->Level(), 1);
        EXPECT_EQ(form->FirstItem()->UpgradeInfo()->Level(), 1);
        EXPECT_EQ(Shown(form->TxtEffiency), "每分钟20人");
    }
    GameEntry::Event->Fire(this, UpgradeEventArgs::Fill(0, Type::Reception, Speed, false));
    Frames(2);
    EXPECT_EQ(form->Receptions()[0]->Level(), 3);
    EXPECT_EQ(form->FirstItem()->UpgradeInfo()->Level(), 3);
    EXPECT_EQ(Shown(form->TxtEffiency), "每分钟30人");
    EXPECT_EQ(form->NewReceptionIndex(), -1);
}

TEST_F(ReceptionUpgradeFormTest, TheTutorialLeavesOneRowPressableAndFreezesTheList)
{
    SetDesks({1, 1, 1});
    ReceptionUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    form->EnableButtonsExcept(form->FirstItem(), false);
    form->EnableScroll(false);
    EXPECT_TRUE(form->FirstItem()->UpgradeButton->interactable());
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_FALSE(form->ItemAt(i)->UpgradeButton->interactable()) << "row " << i;
    }
    EXPECT_FALSE(form->BtnClose->interactable());
    EXPECT_FALSE(form->ScrollView()->IsVerticalScrollEnabled());

    // Closing gives everything back, and the next opening scrolls again.
    UIExtension::CloseUIForm(*GameEntry::UI, *form);
    Frames(2);
    EXPECT_TRUE(form->BtnClose->interactable());
    EXPECT_TRUE(form->ScrollView()->IsVerticalScrollEnabled());
}

// The parameter table without the third desk's price.
class MissingDeskPriceTest : public ReceptionUpgradeFormTest
{
protected:
    std::string ParamText() const override
    {
        std::string text;
        std::istringstream in(clubtest::ShippedTableText("Param"));
        for (std::string line; std::getline(in, line);)
        {
            if (line.find("Unlock_Reception3\t") == std::string::npos)
            {
                text += line + "\n";
            }
        }
        return text;
    }
};

TEST_F(MissingDeskPriceTest, TheOfferOfADeskWithoutAPriceStaysLocked)
{
    SetDesks({1, 1});
    SettingExtension::SetCoinCount(1, 1e9);
    ReceptionUpgradeForm* form = OpenForm();
    ASSERT_NE(form, nullptr);
    UpgradeItem* offer = form->ItemAt(2);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->UpgradeInfo(), nullptr);
    EXPECT_FALSE(offer->UpgradeButton->interactable());
    EXPECT_EQ(Shown(offer->CostText), "--");
    offer->OnUpgradeButtonClicked();
    Frames(2);
    EXPECT_EQ(SettingExtension::GetCoinCount(1), 1e9);
    EXPECT_EQ(GameController::Instance().GetClubInfo()->Receptions.size(), 2u);
    EXPECT_EQ(form->Receptions().size(), 3u);
    // The tutorial's release of every button does not open it either.
    form->EnableButtonsExcept(nullptr, true);
    offer->OnUpgradeButtonClicked();
    Frames(2);
    EXPECT_EQ(SettingExtension::GetCoinCount(1), 1e9);
    EXPECT_EQ(GameController::Instance().GetClubInfo()->Receptions.size(), 2u);
}

} // namespace
} // namespace Pavondel2
