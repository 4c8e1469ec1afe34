#pragma once

#include "framework/datatable/DataRowBase.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One speech-bubble line: when (Type) and where (Position) it may be said, and the face shown with it.
class DRDialog final : public framework::DataRowBase
{
public:
    enum class ConditionType : std::int32_t
    {
        ReceptionFailed = 1,
        ReceptionTimeOut = 2,
        ArenaFull = 3,
        GoToInner = 4,
        InnerFull = 5,
        ReceptionFailedByRobber = 6,
        ComplaintAfterReceptionRest = 7,
        ComplaintAfterTraineeRest = 8,
        ExtraTraineeReward = 9,
        ReceptionResumeWork = 10,
        TraineeResumeTraining = 11,
    };

    enum class TriggerPosition : std::int32_t
    {
        Reception = 0,
        AllArena = 1,
        SpecificArena = 2,
        Inner = 3,
        SpecificArenas = 4,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    ConditionType Type() const { return m_Type; }
    TriggerPosition Position() const { return m_Position; }
    // The arena's building id for lines said at one arena; 0 for any.
    int BuildingId() const { return m_BuildingId; }
    Pavondel2::Emotion Emotion() const { return m_Emotion; }
    const std::string& Text() const { return m_Text; }

private:
    int m_Id = 0;
    ConditionType m_Type = ConditionType::ReceptionFailed;
    TriggerPosition m_Position = TriggerPosition::Reception;
    int m_BuildingId = 0;
    Pavondel2::Emotion m_Emotion = Pavondel2::Emotion::None;
    std::string m_Text;
};

} // namespace Pavondel2
