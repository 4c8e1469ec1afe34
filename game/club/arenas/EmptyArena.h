#pragma once

#include "game/club/arenas/ArenaData.h"
#include "game/frame/entity/Entity.h"

#include <any>
#include <memory>

namespace engine
{
class SceneObject;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// The entity of an unbuilt plot: scrap stones and a build sign, hung under the club scene at the
// plot. The build clears it away.
class EmptyArena : public Entity
{
public:
    // The plot index; -1 while not shown.
    int Index() const;
    const std::shared_ptr<EmptyAreaData>& Data() const { return m_Data; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    void HideBuildSign();
    // The scrap stones fade as the ground is cleared.
    void PlayAnimationFade();

protected:
    std::shared_ptr<EmptyAreaData> m_Data;
    engine::TweenAnimation* m_AnimationFade = nullptr;
    engine::SceneObject* m_BuildPoint = nullptr;
};

} // namespace Pavondel2
