/*
 * Checks the rules behind timed boosts, rotating offer buttons, video rewards and offline income,
 * first as plain OfferRules functions over tables of inputs, then through real forms. The form
 * tests share a fixture with a manual clock, loaded data tables, a club with one wooden arena and
 * 1000 coins, and a log of boost events. A test opens the main screen or an offer form, runs
 * frames or hands a video result to AdEvent, and compares saved settings, button positions and
 * coins. OpenScreen stores the step before it opens the main screen, and closes the one it opened
 * earlier.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/host/StandInHostActivity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/CountDownItem.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/OfferForms.h"
#include "game/club/business/OfferRules.h"
#include "game/club/business/OfflineForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/task/TaskComponent.h"
#include "game/ui/FormTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace Pavondel2
{
namespace
{

// ---- The rules on their own ----

TEST(OfferRulesTest, TheWeightedDrawLandsInEachCandidatesWindow)
{
    // The running sums of the weights give the windows 0-29, 30-49, 50-79 and 80-99, so a draw of
    // 30 is past the first candidate and takes index 1. The draw is passed in, which lets the
    // table hit the edges of each window.
    const std::vector<int> weights{30, 20, 30, 20};
    const std::vector<bool> all(4, true);
    // Robbers in the club: the more-recruits button is left out and the windows close up.
    const std::vector<bool> robbers{false, true, true, true};
    struct Case
    {
        const std::vector<bool>* Allowed;
        int R;
        std::optional<int> Chosen;
    };
    // Without index 0 the windows become 0-19, 20-49 and 50-69. The chosen index still counts from
    // the full list, so a draw of 0 gives 1. A draw outside the allowed total, such as 70 here,
    // chooses nothing.
    const Case cases[] = {
        {&all, 0, 0},      {&all, 29, 0},      {&all, 30, 1},     {&all, 49, 1},     {&all, 50, 2},
        {&all, 79, 2},     {&all, 80, 3},      {&all, 99, 3},     {&all, 100, {}},   {&all, -1, {}},
        {&robbers, 0, 1},  {&robbers, 19, 1},  {&robbers, 20, 2}, {&robbers, 49, 2}, {&robbers, 50, 3},
        {&robbers, 69, 3}, {&robbers, 70, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(OfferRules::PickWeighted(weights, *c.Allowed, c.R), c.Chosen) << "r " << c.R;
    }
}

TEST(OfferRulesTest, ZeroWeightsBringNothingAndOneCandidateLeftAlwaysComes)
{
    engine::Random random(5);
    const std::vector<int> weights{1, 0, 0, 1};
    // With robbers only the windfall weighs anything; once it is on screen nothing comes.
    for (int i = 0; i < 50; ++i)
    {
        // The allowed weights add up to 1, all of it at index 3, so the result must be 3 whatever
        // the generator gives.
        EXPECT_EQ(OfferRules::DrawWeighted(weights, {false, true, true, true}, random), 3);
    }
    // Candidates 1 and 2 weigh nothing, so the total is 0 and there is no range to draw from.
    // Empty lists must end the same way.
    EXPECT_EQ(OfferRules::DrawWeighted(weights, {false, true, true, false}, random), std::nullopt);
    EXPECT_EQ(OfferRules::DrawWeighted({}, {}, random), std::nullopt);
}

TEST(OfferRulesTest, DrawsNeverReachTheEndOfTheirRange)
{
    engine::Random random(9);
    std::set<int> gaps;
    std::set<int> recruits;
    // With 3000 draws over 30 possible gaps, missing one is practically impossible, so the sets
    // can be compared with the full range.
    for (int i = 0; i < 3000; ++i)
    {
        gaps.insert(OfferRules::DrawInterval(30, 60, random));
        recruits.insert(OfferRules::DrawRecruitCount(3, 6, random));
    }
    EXPECT_EQ(*gaps.begin(), 30);
    EXPECT_EQ(*gaps.rbegin(), 59);
    EXPECT_EQ(gaps.size(), 30u);
    EXPECT_EQ(recruits, (std::set<int>{3, 4, 5}));
    // An empty or reversed range draws its least value.
    EXPECT_EQ(OfferRules::DrawRecruitCount(4, 4, random), 4);
    // Reversed bounds give the first argument, 5, and not the smaller of the two.
    EXPECT_EQ(OfferRules::DrawRecruitCount(5, 3, random), 5);
    EXPECT_EQ(OfferRules::DrawInterval(10, 10, random), 10);
}

TEST(OfferRulesTest, AWindfallPaysJadeOnlyPastTheTreasureStepAndWithinTheRate)
{
    struct Case
    {
        int Step;
        float Rate;
        int Draw;
        bool Jade;
    };
    // Step 8 fails even at a rate of 1; step 9 can pay. The draw is compared with the rate times
    // 10000, edge included: 0.4 gives 4000, so 4000 pays and 4001 does not.
    const Case cases[] = {
        {8, 1.0f, 0, false},    {9, 0.4f, 0, true},      {9, 0.4f, 4000, true},
        {9, 0.4f, 4001, false}, {20, 0.4f, 9999, false}, {20, 1.0f, 9999, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(OfferRules::WindfallPaysJade(c.Step, c.Rate, c.Draw), c.Jade)
            << "step " << c.Step << " draw " << c.Draw;
    }
}

TEST(OfferRulesTest, OfflineIncomeCountsTheTimeAwayUpToTheCapAndNeverBelowZero)
{
    // NaN compares false with every number, so a plain test for less than zero would let it
    // through into the coins.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double Seconds;
        int Max;
        double Revenue;
        float Divisor;
        double Income;
    };
    // Income is the capped minutes times the revenue per minute, divided by the divisor. Three
    // hours are 180 minutes, cut to 120, and 120 * 800 / 8 = 12000.
    const Case cases[] = {
        {3 * 3600.0, 120, 800.0, 8.0f, 12000.0}, // three hours, capped at two
        {90.4 * 60.0, 120, 800.0, 8.0f, 9040.0}, // fractional minutes count
        {700.0, 240, 70.0, 4.0f, 700.0 / 60.0 * 70.0 / 4.0},
        {120 * 60.0, 120, 800.0, 8.0f, 12000.0}, // exactly the cap
        {0.0, 120, 800.0, 8.0f, 0.0},
        {-3600.0, 120, 800.0, 8.0f, 0.0}, // the clock was set back
        {nan, 120, 800.0, 8.0f, 0.0},
        {3600.0, 120, 800.0, 0.0f, 0.0}, // a broken divisor pays nothing rather than infinity
        {3600.0, 120, -5.0, 8.0f, 0.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(OfferRules::OfflineIncome(c.Seconds, c.Max, c.Revenue, c.Divisor), c.Income, 1e-6)
            << c.Seconds << " s";
    }
}

TEST(OfferRulesTest, TheOfflineSculptureRaisesTheCapWithHalvesToEven)
{
    // 100 minutes with 0.125 make 112.5, which goes down to the even 112, while 0.135 makes about
    // 113.5 and goes up to 114. Rounding halves up would give 113 for the first, so that row tells
    // the two ways apart.
    const std::tuple<int, float, int> cases[] = {
        {120, 0.0f, 120}, {120, 0.25f, 150}, {100, 0.125f, 112}, {100, 0.135f, 114}, {240, 1.0f, 480}};
    for (const auto& [max, addition, raised] : cases)
    {
        EXPECT_EQ(OfferRules::OfflineMaxMinutes(max, addition), raised) << max << " + " << addition;
    }
}

// ---- The main screen's boosts and rotation, and the offer forms ----

class OfferTest : public formtest::FormFixture
{
protected:
    void SetUp() override
    {
        engine::ComponentRegistry::Register<GameForm>("GameForm");
        RegisterCountDownItems();
        RegisterOfferForms();
        formtest::FormFixture::SetUp();
        // The clock is manual and starts in the morning, so a run near midnight cannot reset the
        // daily remedy count in the middle of a test.
        engine::Clock::Set(
            std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2026, 4, 1, 9, 0, 0)));
        LoadTable<DRParam>("Param");
        LoadTable<DRMap>("Map");
        LoadTable<DRRole>("Role");
        LoadTable<DRArena>("Arena");
        LoadTable<DRIncome>("Income");
        LoadTable<DRSculptureUpgrade>("SculptureUpgrade");
        engine::HostActivity::SetInstance(
            std::make_unique<engine::StandInHostActivity>(m_Folder.Path() / "analytics.jsonl"));
        GameEntry::MobileSDK = m_Launcher->AddComponent<MobileSDKComponent>();
        GameEntry::Task = m_Launcher->AddComponent<TaskComponent>();
        SettingExtension::SetCurrentClubId(1);
        auto club = std::make_unique<ClubInfo>(ClubInfo::Create(1));
        club->Arenas.push_back(ArenaInfo::Create(0, ArenaType::Wooden));
        GameController::Instance().SetClubInfo(std::move(club));
        SettingExtension::SetCoinCount(1, 1000.0);
        // One handler listens to all three boost events and stores the id next to the active flag,
        // so a test can check both the kind and the order of what was sent.
        for (int id : {DoubleIncomeEventArgs::EventId(), DoubleStudyEventArgs::EventId(),
                       FastReceptionEventArgs::EventId()})
        {
            GameEntry::Event->Subscribe(id, this,
                                        [this](const void*, const framework::GameEventArgs& e) {
                                            m_Heard.push_back({e.Id(), ActiveOf(e)});
                                        });
        }
        Frame();
    }

    void TearDown() override
    {
        // The component pointers are cleared before the base fixture takes its objects down, so
        // GameEntry does not keep them past that point. The clock is global too and has to be
        // given back, or later tests would run on the manual one.
        GameEntry::MobileSDK = nullptr;
        GameEntry::Task = nullptr;
        GameController::DestroyInstance();
        engine::HostActivity::SetInstance(nullptr);
        formtest::FormFixture::TearDown();
        engine::Clock::ResetToSystem();
    }

    // The first two classes are tried by pointer cast. The last is a reference cast, so an event
    // of some other class throws std::bad_cast instead of reading as inactive.
    static bool ActiveOf(const framework::GameEventArgs& e)
    {
        if (const auto* a = dynamic_cast<const DoubleIncomeEventArgs*>(&e))
        {
            return a->Active;
        }
        if (const auto* a = dynamic_cast<const DoubleStudyEventArgs*>(&e))
        {
            return a->Active;
        }
        return dynamic_cast<const FastReceptionEventArgs&>(e).Active;
    }

    // An earlier screen is closed and given one frame to go before the next is opened. Tests that
    // use the result check it for null first. The default step 5 lies below step 9, the first at
    // which the windfall cases pay jade.
    GameForm* OpenScreen(int step = 5)
    {
        SettingExtension::SetStepId(step);
        if (m_Form != nullptr)
        {
            m_Form->Close();
            Frame();
        }
        m_Form = Open<GameForm>(UIFormId::GameForm);
        return m_Form;
    }

    static float LocalX(const engine::SceneObject* object)
    {
        return object->GetTransform()->localPosition().x;
    }

    double Coins() const { return SettingExtension::GetCoinCount(1); }

    testsupport::TempFolder m_Folder;
    GameForm* m_Form = nullptr;
    // Event id and active flag in order of arrival. Entries pile up until a test clears them.
    std::vector<std::pair<int, bool>> m_Heard;
};

// Bundles the ways to reach one boost, so one loop can run the same checks on all three. Saved and
// Flag are functions because their values change while the countdown runs; Item takes the form
// because the countdowns belong to it.
struct Boost
{
    const char* Name;
    std::function<CountDownItem*(const GameForm&)> Item;
    std::function<float()> Saved;
    std::function<bool()> Flag;
    int EventId;
};

std::vector<Boost> Boosts()
{
    // Capturing this reference by reference binds the controller object itself, so the lambdas
    // stay usable after the function returns, up to DestroyInstance in TearDown.
    auto& controller = GameController::Instance();
    return {
        {"double income", [](const GameForm& f) { return f.IncomeCountDown(); },
         [] { return SettingExtension::GetDoubleIncomeDuration(); },
         [&controller] { return controller.InDoubleIncome; }, DoubleIncomeEventArgs::EventId()},
        {"double study", [](const GameForm& f) { return f.StudyCountDown(); },
         [] { return SettingExtension::GetDoubleStudyDuration(); },
         [&controller] { return controller.InDoubleStudy; }, DoubleStudyEventArgs::EventId()},
        {"fast reception", [](const GameForm& f) { return f.RegisteredCountDown(); },
         [] { return SettingExtension::GetFastRegisterDuration(); },
         [&controller] { return controller.InFastRegister; }, FastReceptionEventArgs::EventId()},
    };
}

TEST_F(OfferTest, EachBoostCountsDownSavingEveryFrameAndEndsWithItsEvent)
{
    GameForm* form = OpenScreen();
    ASSERT_NE(form, nullptr);
    for (const Boost& boost : Boosts())
    {
        SCOPED_TRACE(boost.Name);
        CountDownItem* item = boost.Item(*form);
        ASSERT_NE(item, nullptr);
        m_Heard.clear();
        item->StartCountDown(2.0f);
        EXPECT_TRUE(boost.Flag());
        EXPECT_FLOAT_EQ(boost.Saved(), 2.0f);
        EXPECT_EQ(item->TxtCountDown->text(), "00:02");
        // The tests count 30 frames to a second, so 15 frames take the boost from 2.0 to 1.5
        // seconds.
        Frames(15);
        EXPECT_NEAR(boost.Saved(), 1.5f, 0.01f) << "saved every frame";
        EXPECT_EQ(item->TxtCountDown->text(), "00:01") << "rounded down";
        // A counting item ignores its taps.
        item->GetSceneObject()->GetComponent<engine::Button>()->onClick().Invoke();
        Frames(2);
        for (UIFormId id :
             {UIFormId::DoubleIncomeForm, UIFormId::DoubleStudyForm, UIFormId::FastRegisterForm})
        {
            EXPECT_FALSE(UIExtension::IsLoadingUIForm(*GameEntry::UI, id) ||
                         UIExtension::HasUIForm(*GameEntry::UI, id));
        }
        // After 17 frames about 1.4 seconds are left, and 60 frames cover two seconds, enough to
        // pass zero.
        Frames(60);
        EXPECT_FALSE(item->Counting());
        EXPECT_FALSE(boost.Flag());
        EXPECT_EQ(boost.Saved(), 0.0f);
        ASSERT_EQ(m_Heard.size(), 2u);
        EXPECT_EQ(m_Heard[0], (std::pair<int, bool>{boost.EventId, true}));
        EXPECT_EQ(m_Heard[1], (std::pair<int, bool>{boost.EventId, false}));
    }
}

TEST_F(OfferTest, AClosedScreenPausesABoostAndTheNextOpeningResumesIt)
{
    GameForm* form = OpenScreen();
    ASSERT_NE(form, nullptr);
    form->IncomeCountDown()->StartCountDown(95.5f);
    form->Close();
    // Three seconds of frames pass with the screen closed; a countdown still running would leave
    // about 92.5 in the save.
    Frames(90);
    EXPECT_TRUE(GameController::Instance().InDoubleIncome) << "closing pauses, it does not end";
    EXPECT_FLOAT_EQ(SettingExtension::GetDoubleIncomeDuration(), 95.5f);

    form = OpenScreen();
    m_Form = form;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IncomeCountDown()->Counting());
    // Frames spent on opening already count, so up to 0.1 seconds may be gone. Even 95.4 seconds
    // still read 01:35, since the label rounds down.
    EXPECT_NEAR(form->IncomeCountDown()->Current(), 95.5f, 0.1f);
    EXPECT_EQ(form->IncomeCountDown()->TxtCountDown->text(), "01:35");

    // A save written by a run that was killed resumes the same way; a saved 0 shows no countdown.
    SettingExtension::SetDoubleIncomeDuration(0.0f);
    SettingExtension::SetDoubleStudyDuration(42.5f);
    GameController::Instance().InDoubleIncome = false;
    form = OpenScreen();
    EXPECT_FALSE(form->IncomeCountDown()->Counting());
    EXPECT_TRUE(form->StudyCountDown()->Counting());
    EXPECT_NEAR(form->StudyCountDown()->Current(), 42.5f, 0.1f);
    // These frames let the resumed button finish its slide before its place is checked.
    Frames(20);
    EXPECT_EQ(form->AdItems().size(), 1u) << "a resumed study boost has its button on screen";
    EXPECT_FLOAT_EQ(LocalX(form->StudyItem), GameForm::AdButtonInX);
}

TEST_F(OfferTest, AnOfferComesInWithinTheGapAndLeavesAfterItsStay)
{
    const auto [least, most] = std::pair<int, int>{30, 60};
    GameForm* form = OpenScreen();
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->AdInterval(), least);
    EXPECT_LT(form->AdInterval(), most);
    const int interval = form->AdInterval();
    // One frame short of the gap nothing has come; then one comes in.
    Frames(interval * 30 - 2);
    EXPECT_TRUE(form->AdItems().empty());
    EXPECT_FALSE(form->IsSlidingAdButton());
    ASSERT_TRUE(FramesUntil([form] { return form->IsSlidingAdButton(); }, 10));
    ASSERT_TRUE(FramesUntil([form] { return form->AdItems().size() == 1u; }, 30));
    engine::SceneObject* first = form->AdItems()[0];
    // The place is checked as soon as the list holds the button, so a button has to have arrived
    // by the time it is listed.
    EXPECT_FLOAT_EQ(LocalX(first), GameForm::AdButtonInX);
    // The stay of every rotating button is 30 s in the shipped table: it slides out by itself.
    ASSERT_TRUE(FramesUntil([form, first] { return LocalX(first) == GameForm::AdButtonOutX; }, 32 * 30));
}

TEST_F(OfferTest, HidingEveryButtonWhileOneSlidesInLeavesNoneBehind)
{
    GameForm* form = OpenScreen();
    ASSERT_NE(form, nullptr);
    // 61 seconds is longer than the longest gap, 59, so a slide must start within the wait.
    ASSERT_TRUE(FramesUntil([form] { return form->IsSlidingAdButton(); }, 61 * 30));
    // Three frames leave the button between its two resting places, the moment at which hiding
    // could most easily miss it.
    Frames(3);
    form->HideAllAdButtons();
    Frames(30);
    EXPECT_TRUE(form->AdItems().empty());
    // Which button was drawn is random, so all the rotating ones are checked.
    for (engine::SceneObject* button : {form->BtnMoreRecruit->GetSceneObject(), form->StudyItem,
                                        form->RegisteredItem, form->BtnWindfall->GetSceneObject()})
    {
        EXPECT_FLOAT_EQ(LocalX(button), GameForm::AdButtonOutX) << button->name();
    }
    EXPECT_FALSE(form->IsSlidingAdButton());
}

TEST_F(OfferTest, ACountingStudyBoostKeepsItsButtonUntilItEnds)
{
    GameForm* form = OpenScreen();
    ASSERT_NE(form, nullptr);
    form->StartDoubleStudy();
    ASSERT_TRUE(FramesUntil([form] { return form->AdItems().size() == 1u; }, 30));
    form->HideDoubleStudyItem();
    Frames(30);
    EXPECT_EQ(form->AdItems().size(), 1u) << "a counting item is not taken away";
    // The ended boost reaches the screen through the business mode, which this test has not.
    form->StudyCountDown()->StopCountDown();
    // The count is stopped first, because a counting item keeps its button, as the check above
    // shows.
    form->StopCountDownItem(form->StudyCountDown());
    Frames(30);
    EXPECT_TRUE(form->AdItems().empty());
    EXPECT_FLOAT_EQ(LocalX(form->StudyItem), GameForm::AdButtonOutX);
}

TEST_F(OfferTest, TheFirstOfferIsFreeAndTheNextNeedsAPlayedVideoOfItsOwnKind)
{
    OpenScreen();
    auto* offer = Open<DoubleIncomeForm>(UIFormId::DoubleIncomeForm);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsFree());
    EXPECT_TRUE(offer->TxtFreeTitle->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(offer->TxtAdTitle->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(offer->Duration(), ArenaTables::ParamInt("DoubleIncome_Time", 0));
    offer->BtnAd->onClick().Invoke();
    EXPECT_FALSE(SettingExtension::IsDoubleIncomeFree());
    EXPECT_TRUE(offer->Granted());
    EXPECT_FALSE(GameEntry::MobileSDK->HasPendingVideo()) << "the free use asks for no video";
    ASSERT_TRUE(
        FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::DoubleIncomeForm); }, 60));

    // A second form is needed, since the first has granted its boost and closed; this one finds
    // the free use spent.
    offer = Open<DoubleIncomeForm>(UIFormId::DoubleIncomeForm);
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->IsFree());
    EXPECT_TRUE(offer->TxtAdTitle->GetSceneObject()->ActiveSelf());
    offer->BtnAd->onClick().Invoke();
    EXPECT_TRUE(GameEntry::MobileSDK->HasPendingVideo());
    EXPECT_EQ(GameEntry::MobileSDK->PendingAdType(), AdType::DoubleIncome);
    // The results are handed to the form directly, without a video being played. The first has the
    // right kind but failed, the second succeeded but is of another kind, so each condition is
    // tested alone.
    offer->AdEvent(false, AdType::DoubleIncome);
    offer->AdEvent(true, AdType::DoubleStudy);
    EXPECT_FALSE(offer->Granted()) << "a failed video or another offer's video grants nothing";
    EXPECT_TRUE(UIExtension::HasUIForm(*GameEntry::UI, UIFormId::DoubleIncomeForm));
    offer->AdEvent(true, AdType::DoubleIncome);
    EXPECT_TRUE(offer->Granted());
}

TEST_F(OfferTest, ARemedyPaysOncePerVideoAndCountsTheDaysRemedies)
{
    OpenScreen();
    const double revenue = GameController::Instance().CalSingleMinuteRevenue();
    // With a revenue of 0 the payment checks would pass although nothing was paid.
    ASSERT_GT(revenue, 0.0);
    const float minutes = ArenaTables::ParamFloat("AD_Remedy", 0.0f);
    // The second round shows that the once-only limit belongs to the opened form and not to the
    // day: a new form pays again and the count goes to 2.
    for (int times = 1; times <= 2; ++times)
    {
        auto* remedy = Open<RemedyForm>(UIFormId::RemedyForm);
        ASSERT_NE(remedy, nullptr);
        EXPECT_DOUBLE_EQ(remedy->Coin(), revenue * minutes);
        const double before = Coins();
        remedy->AdEvent(true, AdType::Remedy);
        remedy->AdEvent(true, AdType::Remedy);
        EXPECT_DOUBLE_EQ(Coins(), before + revenue * minutes) << "one video pays once";
        EXPECT_EQ(SettingExtension::GetAdRemedyTimes(), times);
        ASSERT_TRUE(
            FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::RemedyForm); }, 60));
    }
    // The next day counts from 0 again.
    engine::Clock::Current()->Advance(24 * 3600.0);
    EXPECT_EQ(SettingExtension::GetAdRemedyTimes(), 0);
    auto* remedy = Open<RemedyForm>(UIFormId::RemedyForm);
    ASSERT_NE(remedy, nullptr);
    remedy->AdEvent(true, AdType::Remedy);
    // The new day's first remedy gives 1; carrying on from the day before would give 3.
    EXPECT_EQ(SettingExtension::GetAdRemedyTimes(), 1);
}

TEST_F(OfferTest, TimeAwayPaysOnceOrTwiceAfterAVideoAndNeverMore)
{
    OpenScreen();
    const double revenue = GameController::Instance().CalSingleMinuteRevenue();
    const float divisor = ArenaTables::ParamFloat("Offline_Multiple", 0.0f);
    const double expected = 700.0 / 60.0 * revenue / divisor;

    // The time away travels as a double inside std::any, which keeps the exact type: an int put in
    // here could not be read back as a double.
    auto* offline = Open<OfflineForm>(UIFormId::OfflineForm, std::any(700.0));
    ASSERT_NE(offline, nullptr);
    EXPECT_NEAR(offline->Income(), expected, 1e-9);
    double before = Coins();
    offline->AdEvent(false, AdType::ClaimOfflineReward);
    offline->AdEvent(true, AdType::Remedy);
    EXPECT_DOUBLE_EQ(Coins(), before) << "no played video of its own kind, no pay";
    offline->AdEvent(true, AdType::ClaimOfflineReward);
    // The video has already paid twice the income. If this claim and the repeated video result
    // also paid, the total would be five times the income instead of two.
    offline->Claim(1);
    offline->AdEvent(true, AdType::ClaimOfflineReward);
    // Coins are kept to the cent.
    EXPECT_NEAR(Coins(), before + 2 * expected, 0.01) << "the video pays twice, and only the once";
    EXPECT_FALSE(offline->BtnClaim->interactable());
    EXPECT_FALSE(offline->BtnAdClaim->interactable());
    ASSERT_TRUE(
        FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::OfflineForm); }, 60));

    // A clock set back reports a negative time away: the form pays nothing, never a loss.
    offline = Open<OfflineForm>(UIFormId::OfflineForm, std::any(-7200.0));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->Income(), 0.0);
    before = Coins();
    offline->Claim(1);
    EXPECT_EQ(Coins(), before);
    ASSERT_TRUE(
        FramesUntil([] { return !UIExtension::HasUIForm(*GameEntry::UI, UIFormId::OfflineForm); }, 60));

    // A day away counts the capped minutes only.
    offline = Open<OfflineForm>(UIFormId::OfflineForm, std::any(24 * 3600.0));
    ASSERT_NE(offline, nullptr);
    // A day is 1440 minutes, above the cap, so the expected sum takes its minutes from the form's
    // own MaxMinutes.
    EXPECT_NEAR(offline->Income(), offline->MaxMinutes() * revenue / divisor, 1e-6);
}

} // namespace
} // namespace Pavondel2
