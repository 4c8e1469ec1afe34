/*
 * Forwards progress to the ProgressBar component found on its own object in OnInit; without one,
 * reads give 0 and updates do nothing.
 */
#include "game/frame/effects/ProgressBarEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "game/frame/effects/EffectPlacement.h"
#include "game/frame/effects/ProgressBar.h"

namespace Pavondel2
{

float ProgressBarEntity::Progress() const
{
    return m_ProgressBar != nullptr ? m_ProgressBar->Progress() : 0.0f;
}

void ProgressBarEntity::UpdateProgress(float progress)
{
    if (m_ProgressBar != nullptr)
    {
        m_ProgressBar->UpdateProgress(progress);
    }
}

void ProgressBarEntity::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_ProgressBar = GetSceneObject()->GetComponent<ProgressBar>();
}

void ProgressBarEntity::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    GetSceneObject()->SetName(engine::Format("ProgressBar [{0}]", Id()));
    m_Data = GetEntityDataAs<ProgressBarData>();
    if (m_Data == nullptr)
    {
        return;
    }
    // Entity::OnShow has already run, so the data is known here; the bar is attached before its
    // first value is set.
    AttachChildEntity(*this, *m_Data, true);
    // A pooled bar still has the fill of its last showing until this overwrites it.
    UpdateProgress(m_Data->Progress());
}

} // namespace Pavondel2
