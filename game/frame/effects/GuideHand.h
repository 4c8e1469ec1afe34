#pragma once

#include "game/frame/entity/Entity.h"
#include "game/frame/entity/EntityData.h"

#include <memory>

namespace Pavondel2
{

// The pointing hand placed in world space over something to tap (a resting desk clerk, a visitor).
// Hidden by whoever showed it.
class GuideHand : public Entity
{
public:
    void OnShow(const std::any& userData) override;

protected:
    std::shared_ptr<EffectData> m_Data;
};

} // namespace Pavondel2
