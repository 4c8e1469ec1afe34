#include "game/club/tutors/TutorRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/StatueInfo.h"
#include "tests/game/tutors/TutorSupport.h"

#include <vector>

namespace Pavondel2::TutorTests
{
namespace
{

using S = SettingExtension;
using Upgrade = DRSculptureUpgrade::UpgradeType;

class TutorRulesTest : public TutorFixture
{
protected:
    static void SetSculptureLevel(int sculptureId, Upgrade type, int level)
    {
        const std::vector<AttributeInfo> attributes = {AttributeInfo::Create(static_cast<int>(type), level)};
        const StatueInfo info = StatueInfo::Create(sculptureId, attributes);
        S::SetSculptureInfo(sculptureId, &info);
    }
};

TEST_F(TutorRulesTest, ExerciseAndWritingTimesTakeTheSculptureBonus)
{
    EXPECT_EQ(TutorRules::GetExerciseCdTime(), 1800);
    EXPECT_EQ(TutorRules::GetExerciseTimeAddition(), 0) << "no statue won yet";
    EXPECT_EQ(TutorRules::GetWriteCdTime(1), 7200);

    SetSculptureLevel(3, Upgrade::ExerciseTime, 1);
    SetSculptureLevel(4, Upgrade::WriteTime, 2);
    EXPECT_EQ(TutorRules::GetExerciseTimeAddition(), -90);
    // Desk 1: 7200 s and a bonus of -0.1 gives 6480 s.
    EXPECT_EQ(TutorRules::GetWriteCdTime(1) + TutorRules::GetWriteTimeAddition(1), 6480);

    // The bonus is rounded to whole seconds, halves to the even neighbour.
    EXPECT_EQ(TutorRules::CalcTimeAddition(5, -0.5f), -2);
    EXPECT_EQ(TutorRules::CalcTimeAddition(7, 0.5f), 4);
}

TEST_F(TutorRulesTest, ADeskWithoutAWritingTimeReportsItInsteadOfFailing)
{
    testsupport::LogCapture log;
    EXPECT_EQ(TutorRules::GetWriteCdTime(4), 0);
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
}

TEST_F(TutorRulesTest, ExercisePlacesOpenWithTheNumberOfBoughtTutors)
{
    for (int id = 1; id <= 3; ++id)
    {
        S::SetTutorLevel(id, 1);
    }
    const std::vector<bool> open = {true, true, true, false, false};
    for (int place = 0; place < 5; ++place)
    {
        EXPECT_EQ(TutorRules::IsExercisePlaceUnlocked(place), open[place]) << "place " << place;
    }
    EXPECT_EQ(TutorRules::GetPlaceUnlockCount(3), 4);
    EXPECT_FALSE(TutorRules::IsExercisePlaceUnlocked(5)) << "a place the parameter does not list";
}

TEST_F(TutorRulesTest, WritingDesksOpenOnceTheirBattleIsWon)
{
    struct Case
    {
        int CurBattle;
        std::vector<bool> Open;
    };
    // Desk i copies book i + 1, opened by battles 1, 3, 4 and 5.
    for (const Case& c : std::vector<Case>{{1, {false, false, false, false}},
                                           {4, {true, true, false, false}},
                                           {5, {true, true, true, false}},
                                           {-1, {true, true, true, true}}})
    {
        S::SetCurBattle(c.CurBattle);
        for (int desk = 0; desk < 4; ++desk)
        {
            EXPECT_EQ(TutorRules::IsWriteDeskUnlocked(desk), c.Open[desk])
                << "CurBattleId " << c.CurBattle << ", desk " << desk;
        }
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(TutorRules::IsWriteDeskUnlocked(7)) << "no book to copy";
    EXPECT_FALSE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(TutorRulesTest, AFreeTutorIsBoughtAndHoldsNoJob)
{
    EXPECT_FALSE(TutorRules::HasFreeTutor());
    S::SetTutorLevel(2, 1);
    EXPECT_TRUE(TutorRules::IsTutorFree(2));
    S::SetTutorExcercisePosition(2, 0);
    EXPECT_FALSE(TutorRules::IsTutorFree(2));
    EXPECT_FALSE(TutorRules::HasFreeTutor());
    S::SetTutorExcercisePosition(2, -1);
    S::SetTutorWritePosition(2, 1);
    EXPECT_FALSE(TutorRules::IsTutorFree(2));
    EXPECT_TRUE(TutorRules::HasWritingTutor());
    EXPECT_EQ(TutorRules::GetTutorRole(2)->Id(), 12);
    EXPECT_EQ(TutorRules::GetCurrentTutorRow(2)->Id(), 201);
}

} // namespace
} // namespace Pavondel2::TutorTests
