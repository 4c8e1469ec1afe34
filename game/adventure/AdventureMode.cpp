#include "game/adventure/AdventureMode.h"

#include "framework/base/BaseComponent.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

void AdventureMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    const auto* data = std::any_cast<AdventureModeData>(&userData);
    m_Data = data != nullptr ? *data : AdventureModeData{};
    // The run moves the camera by script and follow; the player's gestures would fight it.
    GameEntry::MoveCamera->SetDisableGesture(true);
    if (auto* params = GameEntry::DataTable->GetDataTable<DRParam>())
    {
        if (const DRParam* speed = DRParam::Find(*params, "GameSpeed"))
        {
            m_DefineAdventureGameSpeed = speed->FloatValue();
            m_GameSpeed = m_DefineAdventureGameSpeed;
        }
    }
    auto* entities = GameEntry::DataTable->GetDataTable<DRAdventureEntity>();
    if (m_Data.Chapter != nullptr && entities != nullptr)
    {
        m_AdventureEntity = entities->GetDataRow(m_Data.Chapter->AdventureEntityId());
        m_NonAdventureEntity = entities->GetDataRow(m_Data.Chapter->StartEntityId());
        m_DestinationEntity = entities->GetDataRow(m_Data.Chapter->DestinationEntityId());
    }
}

void AdventureMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    m_Adventuring = false;
    GameEntry::Base->ResetNormalGameSpeed();
}

int AdventureMode::CalDeadCount(int) const
{
    if (SettingExtension::GetStepId() < Constant::Configs::GuideStep::ClaimTreasure)
    {
        return 0;
    }
    // The loss draw comes with the adventure areas.
    return 0;
}

void AdventureMode::RemoveAdventurer(Adventurer*) {}

void AdventureMode::ShowNonAdventureArea() {}

void AdventureMode::StartAdventure()
{
    GameEntry::Base->SetGameSpeed(m_GameSpeed);
    m_Adventuring = true;
}

} // namespace Pavondel2
