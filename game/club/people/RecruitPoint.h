#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Pavondel2
{

// The tap target at the club's recruit point: a tap (not a pan) opens the recruit upgrade form.
// Needs a 2D collider on its object to be hit.
class RecruitPoint : public engine::Component, public engine::IPointerClickHandler
{
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

} // namespace Pavondel2
