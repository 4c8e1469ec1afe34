/*
 * Parses quest rows and works out how far the current club has come with each quest.
 * GetTaskProgress switches on the quest's type and asks the club record, the saved settings or
 * another data table for a number that IsReached compares with Target. Quests that count something
 * return the count or level itself, while yes-or-no quests return the whole Target when done and 0
 * otherwise, so one comparison serves both. A missing club, or a record or table that a quest
 * looks up here and does not find, gives 0 rather than an error.
 */
#include "game/data/rows/DRTask.h"

#include "engine/core/Mathf.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRTreasure.h"
#include "game/data/rows/DRTutor.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/GameController.h"

namespace Pavondel2
{

bool DRTask::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/)
{
    const DataRowCells cells(dataRowString);
    m_Id = cells.Int(1);
    m_Type = cells.Enum<TaskType>(2);
    m_SubType = cells.Int(3);
    m_Des = cells.String(4);
    m_Target = cells.Int(5);
    m_RewardType = cells.Enum<Currency>(6);
    m_Reward = cells.Int(7);
    m_SceneId = cells.Int(8);
    return true;
}

namespace
{

// Lets the callers pass a lookup result straight in: an attribute that was not found counts as
// level 0.
int LevelOf(const AttributeInfo* attribute)
{
    return attribute != nullptr ? attribute->Level : 0;
}

// Every adventure map of the club has a record and the record is wholly passed; false for a club
// without maps.
bool AllAdventuresPassed(int clubId)
{
    const auto* maps = LoadedTable<DRAdventureMap>();
    if (maps == nullptr)
    {
        return false;
    }
    const auto rows =
        maps->GetDataRows([clubId](const DRAdventureMap& row) { return row.MapId() == clubId; });
    // Without this check the loop below would run zero times and report a club with no maps as
    // finished.
    if (rows.empty())
    {
        return false;
    }
    for (const DRAdventureMap* row : rows)
    {
        const auto info = SettingExtension::GetAdventureInfo(row->Id());
        // A map that has no saved record counts as not passed, so one such map is enough to make
        // the whole answer false.
        if (info == nullptr || !info->IsPassed())
        {
            return false;
        }
    }
    return true;
}

// Goes from the chapter's row to the record of the adventure map it belongs to, and from there to
// the chapter's own entry. A break anywhere in that chain means not passed.
bool ChapterPassed(int chapterId)
{
    const auto* chapters = LoadedTable<DRChapter>();
    const DRChapter* chapter = chapters != nullptr ? chapters->GetDataRow(chapterId) : nullptr;
    if (chapter == nullptr)
    {
        return false;
    }
    auto info = SettingExtension::GetAdventureInfo(chapter->AdventureMapId());
    const ChapterInfo* node = info != nullptr ? info->GetChapterInfo(*chapter) : nullptr;
    return node != nullptr && node->Passed;
}

} // namespace

// Each step runs only if the one before found something, so callers need a single null check for a
// missing club, arena or attribute.
const AttributeInfo* DRTask::GetArenaAttribute(ArenaType type, int attribute)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* arena = club != nullptr ? club->GetArena(type) : nullptr;
    return arena != nullptr ? arena->GetAttributeInfo(attribute) : nullptr;
}

int DRTask::GetTaskProgress() const
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr)
    {
        return 0;
    }
    // The same number is read in both ways up front, but each case uses only the reading that fits
    // its quest type; desk, chapter and map quests use the plain SubType.
    const auto kind = static_cast<ArenaType>(m_SubType);
    const auto pool = static_cast<AdventureType>(m_SubType);
    switch (m_Type)
    {
    case TaskType::BuildArena:
        return club->HasArena(kind) ? m_Target : 0;
    case TaskType::UpgradeArena:
        return LevelOf(GetArenaAttribute(kind, 3));
    case TaskType::UpgradeArenaCapacity:
    {
        // The quest's target is a capacity, not a level, so the level is translated through the
        // arena table. At level 3, the row of this kind with attribute 1 and level 3 is found, and
        // a Para of 8 there gives progress 8.
        const AttributeInfo* places = GetArenaAttribute(kind, 1);
        const auto* arenas = LoadedTable<DRArena>();
        if (places == nullptr || arenas == nullptr)
        {
            return 0;
        }
        const DRArena* row = arenas->GetDataRow(
            [&](const DRArena& r)
            { return r.Type() == kind && r.Attribute() == 1 && r.Level() == places->Level; });
        return row != nullptr ? engine::Mathf::RoundToInt(row->Para()) : 0;
    }
    case TaskType::UpgradeArenaTeachingTime:
        return LevelOf(GetArenaAttribute(kind, 2));
    case TaskType::UpgradeReceptionSpeed:
    {
        // SubType numbers the desks from 1 and GetReception is asked with one less, so desk 1 is
        // looked up as 0.
        const ReceptionInfo* desk = club->GetReception(m_SubType - 1);
        return desk != nullptr ? LevelOf(desk->GetAttributeInfo(1)) : 0;
    }
    case TaskType::UnlockReceptionist:
        return club->GetReception(m_SubType - 1) != nullptr ? m_Target : 0;
    case TaskType::UpgradeRecruit:
        return LevelOf(club->Recruit.GetAttributeInfo(1));
    case TaskType::UpgradeTreasure:
        return DRTreasure::CurrentLevel();
    case TaskType::UpgradeInnerCapacity:
        return SettingExtension::GetInnerCapacity(club->Id, pool);
    case TaskType::TransformInnnerTrainee:
        return SettingExtension::GetTransformTraineeCount(club->Id, pool);
    case TaskType::Adventure:
        return ChapterPassed(m_SubType) ? m_Target : 0;
    case TaskType::UnlockMap:
        return SettingExtension::IsMapUnlocked(m_SubType) ? m_Target : 0;
    case TaskType::UpgradeLibrary:
    {
        // The study level counts from 1, the quest's target from 2.
        const ArenaInfo* arena = club->GetArena(kind);
        // With a Target of 3, an arena at level 2 returns 3 and counts as reached, while level 1
        // returns 0.
        return arena != nullptr && arena->Level >= m_Target - 1 ? m_Target : 0;
    }
    case TaskType::TutorExercise:
        return SettingExtension::GetExcerciseTimes();
    case TaskType::TutorCount:
        return DRTutor::GetTutorCount();
    case TaskType::BattleTimes:
        // A negative saved battle means there is nothing left to fight, so the quest is granted in
        // full instead of waiting for a count that could no longer grow.
        return SettingExtension::GetCurBattle() < 0 ? m_Target : SettingExtension::GetTaskBattleTimes();
    case TaskType::PassBattleChapter:
    {
        // The saved battle is the next one to fight; below 0 every battle is won.
        const int next = SettingExtension::GetCurBattle();
        // A saved battle of 5 means 4 are won; 1 and 0 both give 0.
        return next < 0 ? m_Target : next >= 1 ? next - 1 : 0;
    }
    case TaskType::PassAdventureTimes:
        // Once every map is passed the quest counts as met even if the saved count is below
        // Target.
        return AllAdventuresPassed(club->Id) ? m_Target : SettingExtension::GetPassAdventureTimes(club->Id);
    }
    return 0;
}

} // namespace Pavondel2
