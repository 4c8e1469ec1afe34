#pragma once

#include "game/frame/entity/Entity.h"

#include <any>

namespace engine
{
class Animation;
}

namespace Pavondel2
{

// The club's chief: stands at the scene's chief anchor and works while shown. Shown by the club
// scene with a ChildEntityData (entity type 25) naming the scene and the anchor.
class Chief : public Entity
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    engine::Animation* CachedAnimation() const { return m_CachedAnimation; }

private:
    void Play(const char* clipName);

    engine::Animation* m_CachedAnimation = nullptr;
};

} // namespace Pavondel2
