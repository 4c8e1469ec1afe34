/*
 * Names the shown hand after its entity id, so hands can be told apart in the scene, and moves it
 * to its data's world position.
 */
#include "game/frame/effects/GuideHand.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "game/frame/effects/EffectPlacement.h"

namespace Pavondel2
{

void GuideHand::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<EffectData>();
    GetSceneObject()->SetName(engine::Format("GuideHand [{0}]", Id()));
    if (m_Data != nullptr)
    {
        PlaceInWorld(*this, *m_Data);
    }
}

} // namespace Pavondel2
