#pragma once

#include "game/club/people/TrainerData.h"
#include "game/frame/entity/Entity.h"

#include <any>
#include <memory>

namespace engine
{
class Animation;
}

namespace Pavondel2
{

class DRRole;
class RoleConfigs;

// A member of staff standing at a fixed place: shown from the template its TrainerData names, hung
// under its parent entity at the data's transform path, dressed in the sprites of a role row and
// playing its idle clip. Base of the clerks, the recruiter, the coaches, builders, tutors and so on.
class Trainer : public Entity
{
public:
    // The spawn data of the current showing (null when it was of another kind).
    virtual TrainerDataPtr Data() const { return m_Data; }
    int Index() const;
    int RoleId() const;
    engine::Animation* CachedAnimation() const { return m_CachedAnimation; }
    // The role row of the current showing, or null (role id -1).
    const DRRole* Role() const { return m_Role; }
    // Null when the template has none.
    Pavondel2::RoleConfigs* GetRoleConfigs() const { return m_RoleConfigs; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;

    // Head, body, both arms, both legs from the role's four sprite names in the Role atlas. Each part
    // is set when its sprite arrives; a sprite the atlas lacks leaves that part without one.
    void ChangeImages(const DRRole& role);

    // Subclasses that keep their template's own sprites answer false.
    virtual bool ShouldChangeImage() { return true; }
    virtual void PlayAnimationWait();
    void PlayAnimationWalk();
    void PlayAnimationWalk2();

protected:
    // Plays the clip when the figure has an animation player and that clip.
    void PlayClip(const char* clipName);

    TrainerDataPtr m_Data;
    engine::Animation* m_CachedAnimation = nullptr;
    Pavondel2::RoleConfigs* m_RoleConfigs = nullptr;
    const DRRole* m_Role = nullptr;

private:
    // Bumped at every showing and hiding; sprite loads of an earlier showing find it changed and
    // leave the figure alone. Shared so a load answered after the figure is gone finds it expired.
    std::shared_ptr<int> m_Showing = std::make_shared<int>(0);
};

} // namespace Pavondel2
