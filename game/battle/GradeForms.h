#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"
#include "game/frame/ui/UGuiForm.h"

#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class DRBattleChap;

// The summed bonuses of the titles reached: the chapters up to the last one passed.
struct GradeTotals
{
    int LastPassedChapter = 0;
    float RecruitSpeed = 0.0f;
    float ApprenticeEarning = 0.0f;
};
GradeTotals ReachedGrades();

// Announces a newly reached grade title and flies it onto the club's grade board.
//
// Template type "NewGradeForm"; fields "TitleText", "GradeIcon", "DescText", "ConfirmButton", "ItemObject".
class NewGradeForm : public UGuiForm
{
public:
    static constexpr float FlightSeconds = 1.16f;

    engine::Text* TitleText = nullptr;
    engine::Image* GradeIcon = nullptr;
    engine::Text* DescText = nullptr;
    engine::Button* ConfirmButton = nullptr;
    engine::SceneObject* ItemObject = nullptr;
    const DRBattleChap* BattleChapData = nullptr;
    engine::Vector3 ItemOrgPos{};
    engine::TweenAnimation* shrinkAnimation = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    engine::Sequence Flight();
    bool m_Flying = false;
    engine::TweenAnimation* m_BgIn = nullptr;
    engine::TweenAnimation* m_ItemShow = nullptr;
};

// Every grade title, the reached ones lit, with the summed bonuses.
//
// Template type "GradeCollectForm"; fields "Grade1" ... "Grade6", "SpeedText", "EarningText" and the
// animated base's.
class GradeCollectForm : public BaseAnimateForm
{
public:
    std::vector<engine::Image*> Grades;
    engine::Text* SpeedText = nullptr;
    engine::Text* EarningText = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnOpen(const std::any& userData) override;
};

// The rules popup of the battle screen.
class BattleInfoForm : public BaseAnimateForm
{
public:
    void OnOpen(const std::any& userData) override;
};

} // namespace Pavondel2
