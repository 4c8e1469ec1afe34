#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "game/club/areas/BaseArea.h"

#include <vector>

namespace Pavondel2
{

class Librarian;

// The library corner: the librarian walks a loop of points in it, and a tap opens the library.
// The club scene forwards every child it attaches or detaches here first; the corner picks out its
// librarian. The corner's object must hang directly under the club scene's root, since its name is
// the librarian's attach path.
//
// Template type "ExclusiveArea"; field "TrainerPositions": the paths of the walking points, the
// first being where the librarian is placed.
class ExclusiveArea : public BaseArea
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    void OnShow(GameScene* parent, const std::any& userData) override;
    void OnHide() override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnClick() override;

    const std::vector<engine::Transform*>& TrainerPositions() const { return m_TrainerPositions; }
    // The shown librarian, or null.
    Pavondel2::Librarian* Librarian() const { return m_Librarian; }
    // The walking points in the corner's own space (where the librarian's local position lives).
    std::vector<engine::Vector3> GetLocalTrainerPositions() const;

private:
    std::vector<engine::Transform*> m_TrainerPositions;
    Pavondel2::Librarian* m_Librarian = nullptr;
};

} // namespace Pavondel2
