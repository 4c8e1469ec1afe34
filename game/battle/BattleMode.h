#pragma once

#include "game/frame/BaseGameMode.h"

#include <optional>

namespace Pavondel2
{

class BattleContainerForm;
class BattleField;
class DRBattle;
class DRBattleChap;

// The battle and the chapter chosen in the battle chooser.
struct BattleModeData
{
    const DRBattle* BattleData = nullptr;
    const DRBattleChap* BattleChap = nullptr;
};

// The mode of one battle: it opens the battle screen with its data; the screen and the field it shows
// referee the rounds.
class BattleMode : public BaseGameMode
{
public:
    // The field template is laid out 12.5 units wide; the screen shows 5.6.
    static constexpr float FieldScale = 0.45f;

    bool IsReady() const override;
    void OnEnter(const std::any& userData) override;
    void OnLeave(bool isShutDown) override;
    void OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e) override;
    void OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e) override;

    const BattleModeData& Data() const { return m_Data; }
    BattleField* Field() const { return m_BattleField; }
    // The open battle screen, or null while the chooser stands in for it.
    BattleContainerForm* GetBattleContainerForm() const;

private:
    BattleModeData m_Data;
    BattleContainerForm* m_ContainerForm = nullptr;
    BattleField* m_BattleField = nullptr;
    std::optional<int> m_ContainerFormSerialId;
    bool m_FieldAsked = false;
};

} // namespace Pavondel2
