#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/club/areas/BaseArea.h"

#include <vector>

namespace Pavondel2
{

class DRSculptureUpgrade;
class ExcerciseTutorItem;
class StatueInfo;

// The club's exercise corner: up to five spots where tutors exercise. Tapping it opens the exercise
// form. The club scene shows and hides it but does not step it: the tutors check their own time.
//
// Template type "ExcerciseArea"; field "TutorItems": the paths of the spots, place 0 first.
class ExcerciseArea : public BaseArea
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    void OnInit() override;
    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnHide() override;
    void OnClick() override;

    const std::vector<ExcerciseTutorItem*>& TutorItems() const { return m_TutorItems; }
    // The spot of that place, or null.
    ExcerciseTutorItem* FindTutorItem(int position) const;
    // An exercise-time sculpture upgrade, handed to every spot.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue);

private:
    std::vector<ExcerciseTutorItem*> m_TutorItems;
};

} // namespace Pavondel2
