#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/club/areas/BaseArea.h"

#include <vector>

namespace Pavondel2
{

class DRSculptureUpgrade;
class StatueInfo;
class WriteAreaItem;

// The club's writing corner: one desk per copyable book. The club scene steps it every frame; it
// runs the writing speed-up down (only while the club is played) and steps its desks. Tapping it
// opens the writing form.
//
// Template type "WriteArea"; field "WriteAreaItems": the paths of the desks, desk 0 first.
class WriteArea : public BaseArea
{
public:
    // Seconds of frame time between two checks of the speed-up.
    static constexpr float SpeedCheckInterval = 0.5f;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    void OnInit() override;
    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnHide() override;
    void OnClick() override;

    const std::vector<WriteAreaItem*>& WriteAreaItems() const { return m_WriteAreaItems; }
    // The desk of that place, or null.
    WriteAreaItem* GetWriteAreaItem(int position) const;
    // A writing-time sculpture upgrade, handed to every desk.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue);

private:
    // Runs "WriteSpeedUpTime" down and sets the global writing factor from it.
    void CheckWriteSpeed(float elapseSeconds);

    std::vector<WriteAreaItem*> m_WriteAreaItems;
    float m_CheckInterval = 0.0f;
};

} // namespace Pavondel2
