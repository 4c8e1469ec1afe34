#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/club/arenas/BaseUpgradeForm.h"

#include <any>
#include <optional>

namespace engine
{
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

// Recruiting: one upgrade row for the club's recruiting level and the visitors a minute it brings,
// with the battle titles' speed addition and, while robbers are in the club, their debuff.
//
// Template type "RecruitUpgradeForm"; fields "ItemContainer" (where the row is made), "BtnClose",
// "SpeedText" (text with an "Int" parameter), "PanelDebuff", "TxtDebuff".
class RecruitUpgradeForm : public BaseUpgradeForm
{
public:
    engine::Text* SpeedText = nullptr;
    engine::SceneObject* PanelDebuff = nullptr;
    engine::Text* TxtDebuff = nullptr;

    bool ShowCompleted() const { return m_ShowCompleted; }
    // The one row (the tutorial leaves only it pressable); null before the first opening made it.
    UpgradeItem* Item() const { return m_UpgradeItem; }

    // Visitors a minute at a level's rate: the rate rounded (halves to even), plus the addition
    // rounded up, minus the debuff rounded up but never below 1.
    static int RecruitSpeed(float para, float addition, std::optional<float> debuff);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnItemUpgraded(const void* sender, const framework::GameEventArgs& e) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnBtnCloseClicked() override;

private:
    engine::Sequence LoadCo();
    void UpdateUI(bool handleTask);

    UpgradeItem* m_UpgradeItem = nullptr;
    bool m_ShowCompleted = false;
    engine::Color m_SpeedColor;
    engine::Color m_ReduceSpeedColor;
};

} // namespace Pavondel2
