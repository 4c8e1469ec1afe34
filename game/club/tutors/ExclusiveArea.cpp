/*
 * Places the librarian in the library corner and starts the walk. OnShow finds the librarian's
 * role, turns the walking points into local positions and requests the entity at the first of
 * them; it gets no pointer back. The librarian arrives through OnAttached, which stores it and
 * hands it the same points as its route. OnDetached and OnHide drop the pointer, and a tap opens
 * the library form.
 */
#include "game/club/tutors/ExclusiveArea.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/TrainerData.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void ExclusiveArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    BindPathList(fields, "TrainerPositions", m_TrainerPositions, refs);
}

std::vector<engine::Vector3> ExclusiveArea::GetLocalTrainerPositions() const
{
    // The librarian hangs under the corner's object, so its points live in the corner's space.
    std::vector<engine::Vector3> points;
    const engine::Transform* own = GetTransform();
    for (const engine::Transform* point : m_TrainerPositions)
    {
        if (point != nullptr)
        {
            // Turns a world position into the corner's space. A null point is skipped, so the
            // later ones move up an index.
            points.push_back(own->InverseTransformPoint(point->position()));
        }
    }
    return points;
}

void ExclusiveArea::OnShow(GameScene* parent, const std::any& userData)
{
    BaseArea::OnShow(parent, userData);
    // Cleared before the early returns, so a showing that gets no librarian does not keep the
    // pointer from before.
    m_Librarian = nullptr;
    if (parent == nullptr)
    {
        return;
    }
    // A missing table and a missing row both end as a null role, so one check covers both.
    const auto* roles = GameEntry::DataTable->GetDataTable<DRRole>();
    const DRRole* role =
        roles != nullptr
            ? roles->GetDataRow([](const DRRole& row) { return row.Type() == DRRole::RoleType::librarian; })
            : nullptr;
    if (role == nullptr)
    {
        framework::Log::Warning("No librarian role for the library corner.");
        return;
    }
    const std::vector<engine::Vector3> points = GetLocalTrainerPositions();
    if (points.empty())
    {
        framework::Log::Warning("The library corner '{0}' has no place for the librarian.",
                                GetSceneObject()->name());
        return;
    }
    auto data = std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), parent->Id(),
                                              GetSceneObject()->name(), role->Id(), role->Prefab());
    data->SetPosition(points.front());
    EntityExtension::ShowLibrarian(*GameEntry::Entity, data);
}

void ExclusiveArea::OnHide()
{
    BaseArea::OnHide();
    m_Librarian = nullptr;
}

void ExclusiveArea::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                               const std::any& userData)
{
    BaseArea::OnAttached(childEntity, parentTransform, userData);
    auto* librarian = dynamic_cast<Pavondel2::Librarian*>(childEntity);
    if (librarian == nullptr)
    {
        return;
    }
    m_Librarian = librarian;
    // The librarian is placed at point 0, so the walk heads for point 1. With a single point that
    // index is past the end, and Librarian::OnUpdate then leaves the position alone.
    m_Librarian->MoveTo(1, GetLocalTrainerPositions());
}

void ExclusiveArea::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    BaseArea::OnDetached(childEntity, userData);
    // Compared with the stored pointer, so another child leaving does not clear a librarian who is
    // still here.
    if (childEntity != nullptr && childEntity == m_Librarian)
    {
        m_Librarian = nullptr;
    }
}

void ExclusiveArea::OnClick()
{
    TutorRules::PlaySound(Constant::Sound::ButtonTap);
    TutorRules::OpenForm(UIFormId::LibraryForm);
}

} // namespace Pavondel2
