#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// One chapter (SubChapter 0) or sub-chapter of an adventure map. A layout cell and its row share
// Chapter and Type; a sub-cell's row has the main cell's Chapter and the sub-cell's number as
// SubChapter.
class DRChapter final : public framework::DataRowBase
{
public:
    enum class ConditionType : std::int32_t
    {
        InnerTrainee = 1,
        Resources = 2,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int AdventureMapId() const { return m_AdventureMapId; }
    int Chapter() const { return m_Chapter; }
    int SubChapter() const { return m_SubChapter; }
    ChapterType Type() const { return m_Type; }
    bool ShowRate() const { return m_ShowRate; }
    ConditionType Condition() const { return m_Condition; }
    // Normal: the adventurers the chapter needs. Obstacle: the DRAdventureMapInfo id of the obstacle.
    // Reward: the DRAdventureMapInfo id of what the chest gives.
    int ConditionValue() const { return m_ConditionValue; }
    const std::vector<int>& MapInfoIds() const { return m_MapInfoIds; }
    double Coin() const { return m_Coin; }
    double JadeCoin() const { return m_JadeCoin; }
    int BookId() const { return m_BookId; }
    int BookCount() const { return m_BookCount; }
    int AdventureEntityId() const { return m_AdventureEntityId; }
    // Win rates by how many times the adventurers sent cover ConditionValue.
    const std::vector<float>& WinRates() const { return m_WinRates; }
    int StartEntityId() const { return m_StartEntityId; }
    int DestinationEntityId() const { return m_DestinationEntityId; }

    // "3" for a chapter, "3-2" for a sub-chapter.
    std::string GetChapterDesc() const;

    // A chapter: the last main row of the map in table order with a lower id. A sub-chapter: the
    // last row of the same map and chapter (the chapter's own row or an earlier sub-chapter) with a
    // lower id. Null when there is none.
    const DRChapter* GetPreviosChapter(const framework::DataTable<DRChapter>& table) const;
    const DRChapter* GetPreviosChapter() const;
    // A chapter: the first main row of the map in table order with a higher Chapter. A sub-chapter:
    // the first row of the same map and chapter with a higher SubChapter. Null when there is none.
    const DRChapter* GetNextChapter(const framework::DataTable<DRChapter>& table) const;
    const DRChapter* GetNextChapter() const;

private:
    int m_Id = 0;
    int m_AdventureMapId = 0;
    int m_Chapter = 0;
    int m_SubChapter = 0;
    ChapterType m_Type = ChapterType::Empty;
    bool m_ShowRate = false;
    ConditionType m_Condition = ConditionType::InnerTrainee;
    int m_ConditionValue = 0;
    std::vector<int> m_MapInfoIds;
    double m_Coin = 0.0;
    double m_JadeCoin = 0.0;
    int m_BookId = 0;
    int m_BookCount = 0;
    int m_AdventureEntityId = 0;
    std::vector<float> m_WinRates;
    int m_StartEntityId = 0;
    int m_DestinationEntityId = 0;
};

} // namespace Pavondel2
