#include "game/battle/BattleMode.h"

#include "framework/ui/UIComponent.h"
#include "game/frame/BICamera.h"
#include "game/frame/GameEntry.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

bool BattleMode::IsReady() const
{
    // The battle screen and its field come with the battle issue; until both exist the mode waits.
    return m_ContainerForm != nullptr && m_BattleField != nullptr;
}

void BattleMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    const auto* data = std::any_cast<BattleModeData>(&userData);
    m_Data = data != nullptr ? *data : BattleModeData{};
    // The battle is framed by the screen alone: no panning, no zoom.
    GameEntry::MoveCamera->SetDisableGesture(true);
    GameEntry::MoveCamera->ResetCamera();
    m_ContainerFormSerialId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BattleContainerForm, m_Data);
}

void BattleMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    if (m_ContainerFormSerialId && GameEntry::UI->HasUIForm(*m_ContainerFormSerialId))
    {
        GameEntry::UI->CloseUIForm(*m_ContainerFormSerialId);
    }
    m_ContainerFormSerialId.reset();
    m_ContainerForm = nullptr;
    m_BattleField = nullptr;
}

} // namespace Pavondel2
