/*
 * Draws a run by copying the state of AdventureArea and Adventurer objects onto pooled scene
 * entities, without deciding anything about the run itself. When shown, an area entity collects
 * the lanes, swirls and clouds of its template; Geometry then reports the world positions of those
 * points, and Sync later paints doors and swirls back by the same lane and point indices. Figures
 * work the same way, with Sync applying place and pose from one adventurer. The ghost and spike
 * effects run on their own tweens and hide themselves at the end. Because entities are reused,
 * show and hide have to reset whatever the last use changed.
 */
#include "game/adventure/AdventureScene.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/club/people/RoleConfigs.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/entity/EntityExtension.h"

#include <cmath>

namespace Pavondel2
{

namespace
{

// A prefix test: rfind starting at 0 can match only at the front, so "Up2" gives 1 and "LineUp"
// gives 0. Case matters.
int WaypointKind(const std::string& name)
{
    if (name.rfind("Up", 0) == 0)
    {
        return 1;
    }
    if (name.rfind("Down", 0) == 0)
    {
        return 2;
    }
    return 0;
}

engine::Vector2 Flat(const engine::Vector3& v)
{
    return {v.x, v.y};
}

// The sprite of a pose the body parts cannot make; null for the standing ones.
const char* PoseSprite(AdventurerPose pose)
{
    switch (pose)
    {
    case AdventurerPose::Crawl:
    case AdventurerPose::Fall:
        return "Adventurer_Crawl";
    case AdventurerPose::Die:
        return "Adventurer_Down";
    default:
        return nullptr;
    }
}

} // namespace

// ---- AdventureAreaEntity ----

void AdventureAreaEntity::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    const auto data = GetEntityDataAs<AdventureAreaData>();
    m_Type = data != nullptr ? data->Type : AdventureType::None;
    engine::Transform* root = GetTransform();
    if (engine::Transform* ground = root->Find("Ground"))
    {
        if (auto* renderer = ground->GetSceneObject()->GetComponent<engine::SpriteRenderer>())
        {
            const engine::Vector2 drawn = renderer->drawSize();
            const engine::Vector3 scale = ground->localScale();
            // The absolute scale keeps the size positive for a ground mirrored by a negative
            // scale. Without a Ground or its renderer, m_Size keeps the value it had.
            m_Size = {drawn.x * std::abs(scale.x), drawn.y * std::abs(scale.y)};
        }
    }
    else
    {
        framework::Log::Warning("The adventure area '{0}' has no Ground; it takes a screen's width.", Name());
    }
    m_Lanes.clear();
    m_Swirls.clear();
    // Lanes are looked up by number and the search ends at the first gap, so a template with
    // Line1, Line2 and Line4 yields two lanes.
    for (int i = 1; i <= 6; ++i)
    {
        engine::Transform* line = root->Find("Line" + std::to_string(i));
        if (line == nullptr)
        {
            break;
        }
        std::vector<engine::Transform*> points;
        std::vector<engine::Transform*> swirls;
        for (int32_t k = 0; k < line->ChildCount(); ++k)
        {
            engine::Transform* point = line->GetChild(k);
            points.push_back(point);
            // A null goes in for a point without a swirl, so that m_Swirls[lane][k] and
            // m_Lanes[lane][k] stay about the same point.
            swirls.push_back(point->Find("Swirl"));
        }
        // A line without points is left out of both lists together, and later lines move down one
        // index. Lane indices are therefore places in m_Lanes, not the numbers in the template's
        // names.
        if (!points.empty())
        {
            m_Lanes.push_back(std::move(points));
            m_Swirls.push_back(std::move(swirls));
        }
    }
    m_Clouds.clear();
    m_CloudsHalfWidth = 0.0f;
    if (engine::Transform* clouds = root->Find("Clouds"))
    {
        // Uses the size measured from the ground above, so this step has to come after it.
        m_CloudsHalfWidth = m_Size.x / 2.0f;
        for (int32_t k = 0; k < clouds->ChildCount(); ++k)
        {
            Cloud cloud;
            cloud.Transform = clouds->GetChild(k);
            if (auto* renderer = cloud.Transform->GetSceneObject()->GetComponent<engine::SpriteRenderer>())
            {
                cloud.Width = renderer->drawSize().x * std::abs(cloud.Transform->localScale().x);
            }
            // Speeds cycle through 0.2, 0.3 and 0.4 and directions alternate, which keeps
            // neighbouring clouds from drifting in step.
            cloud.Speed = 0.2f + 0.1f * static_cast<float>(k % 3);
            cloud.Direction = k % 2 == 0 ? 1 : -1;
            m_Clouds.push_back(cloud);
        }
    }
}

void AdventureAreaEntity::OnHide(bool isShutdown, const std::any& userData)
{
    // Every door whole and every whirlpool still for the next run that takes this area from the pool.
    for (auto& lane : m_Lanes)
    {
        for (engine::Transform* point : lane)
        {
            // Only the Force kind has doors; on the other kinds a point's renderer may show
            // something else, which this sprite would replace. The test needs m_Type as OnShow set
            // it.
            if (auto* renderer = point->GetSceneObject()->GetComponent<engine::SpriteRenderer>();
                renderer != nullptr && m_Type == AdventureType::Force)
            {
                renderer->SetSprite("Adventure", "StoneDoor");
            }
        }
    }
    for (auto& lane : m_Swirls)
    {
        for (engine::Transform* swirl : lane)
        {
            if (swirl != nullptr)
            {
                swirl->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            }
        }
    }
    Entity::OnHide(isShutdown, userData);
}

void AdventureAreaEntity::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    // Clouds drift to and fro across the area, turning at its edges.
    for (Cloud& cloud : m_Clouds)
    {
        engine::Vector3 p = cloud.Transform->localPosition();
        // The cloud's edge counts, not its centre: with a half width of 10, a cloud 2 wide turns
        // once x passes 9. Testing the direction as well stops a cloud that is still beyond the
        // edge from flipping back on the next frame.
        if (cloud.Direction > 0 && p.x + cloud.Width / 2.0f > m_CloudsHalfWidth)
        {
            cloud.Direction = -1;
        }
        else if (cloud.Direction < 0 && p.x - cloud.Width / 2.0f < -m_CloudsHalfWidth)
        {
            cloud.Direction = 1;
        }
        p.x += elapseSeconds * cloud.Speed * static_cast<float>(cloud.Direction);
        cloud.Transform->SetLocalPosition(p);
    }
}

engine::Vector2 AdventureAreaEntity::Offset() const
{
    // Half the width to the right for the None kind, so a width of 12 gives {6, 0}; the other
    // kinds get no offset.
    return m_Type == AdventureType::None ? engine::Vector2{m_Size.x / 2.0f, 0.0f} : engine::Vector2{};
}

// Starts from the default geometry and overwrites it with whatever points the template has, so a
// template may leave some out. The positions are world positions, which means the entity must
// already stand in its final place when this is called.
AreaGeometry AdventureAreaEntity::Geometry() const
{
    engine::Transform* root = GetTransform();
    const engine::Vector2 centre = Flat(root->position());
    // The default geometry takes the left edge, while the root sits at the centre: a centre of 20
    // and a width of 12 give 14.
    AreaGeometry g = AdventureArea::DefaultGeometry(m_Type, centre.x - m_Size.x / 2.0f, m_Size.x);
    if (!m_Lanes.empty())
    {
        // The template's lanes replace the default ones as a whole; the two are not mixed.
        g.Lanes.clear();
        for (const auto& lane : m_Lanes)
        {
            std::vector<LanePoint> points;
            for (size_t k = 0; k < lane.size(); ++k)
            {
                const engine::Vector3 p = lane[k]->position();
                int kind = 0;
                if (m_Type == AdventureType::Agility)
                {
                    // The loop variable is a reference into m_Lanes, so subtracting the start of
                    // the array gives the lane's index. Iterating by copy would break this.
                    kind = m_Swirls[&lane - m_Lanes.data()][k] != nullptr ? 1 : 0;
                }
                else if (m_Type == AdventureType::Skill)
                {
                    // For the Skill kind the point's name carries its kind, so renaming a template
                    // child can change how the lane is crossed.
                    kind = WaypointKind(lane[k]->GetSceneObject()->name());
                }
                points.push_back({p.x, p.y, kind});
            }
            g.Lanes.push_back(std::move(points));
        }
    }
    if (engine::Transform* end = root->Find("EndPosition"))
    {
        g.EndCentre = Flat(end->position());
    }
    if (m_Type == AdventureType::None)
    {
        if (engine::Transform* wait = root->Find("WaitPosition"))
        {
            // For the None kind a WaitPosition wins over an EndPosition read just above.
            g.EndCentre = Flat(wait->position());
        }
        if (engine::Transform* destination = root->Find("Destination"))
        {
            g.MarchToX = destination->position().x;
        }
    }
    if (m_Type == AdventureType::Destination)
    {
        // This size applies whether or not the template has a Waypoint.
        g.EndSize = {2.5f, 2.0f};
        if (engine::Transform* waypoint = root->Find("Waypoint"))
        {
            g.Waypoint = Flat(waypoint->position());
        }
    }
    return g;
}

// The indices passed to the area are those of m_Lanes, so the area has to be built on the lanes
// that Geometry returned for this entity.
void AdventureAreaEntity::Sync(const AdventureArea& area)
{
    for (size_t lane = 0; lane < m_Lanes.size(); ++lane)
    {
        for (size_t k = 0; k < m_Lanes[lane].size(); ++k)
        {
            if (m_Type == AdventureType::Force)
            {
                if (auto* renderer =
                        m_Lanes[lane][k]->GetSceneObject()->GetComponent<engine::SpriteRenderer>())
                {
                    const bool broken = area.DoorBroken(lane, k);
                    const char* sprite = broken ? "StoneDoor_Broken" : "StoneDoor";
                    // The sprite is set only when the name differs, so a door that has not changed
                    // costs no new assignment on each call.
                    if (renderer->sprite() == nullptr || renderer->sprite()->Name != sprite)
                    {
                        renderer->SetSprite("Adventure", sprite);
                    }
                }
            }
            else if (engine::Transform* swirl = m_Swirls[lane][k]; swirl != nullptr)
            {
                // A spinning whirlpool turns a full circle every half second of game time.
                const float angle = area.SwirlSpinning(lane, k) ? swirl->localEulerAngles().z - 12.0f : 0.0f;
                // Each call turns a spinning swirl by 12 degrees, so 30 calls make a circle, and
                // fmod keeps the angle from growing. One that stops goes straight back to angle 0
                // and normal scale.
                swirl->SetLocalEulerAngles({0.0f, 0.0f, std::fmod(angle, 360.0f)});
                const float scale = area.SwirlSpinning(lane, k) ? 1.3f : 1.0f;
                swirl->SetLocalScale({scale, scale, 1.0f});
            }
        }
    }
}

// ---- AdventurerEntity ----

void AdventurerEntity::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_RoleConfigs = GetSceneObject()->GetComponent<RoleConfigs>();
    engine::Transform* root = GetTransform();
    engine::Transform* figure = root->Find("Figure");
    m_Figure = figure != nullptr ? figure->GetSceneObject() : nullptr;
    engine::Transform* pose = root->Find("Pose");
    m_Pose = pose != nullptr ? pose->GetSceneObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    m_Renderers = GetSceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true);
}

void AdventurerEntity::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    // The count moves on at each show and hide, and the loader below receives the counter itself.
    // A count noted when the sprites were requested therefore no longer matches once the figure
    // has been hidden or reused.
    ++*m_Showing;
    GetSceneObject()->SetName("Adventurer [" + std::to_string(Id()) + "]");
    m_Shown = AdventurerPose::Wait;
    // A reused figure may still lie in its last pose. Since m_Shown is already Wait, a waiting
    // adventurer would look unchanged to Sync; this flag forces the pose to be applied once.
    m_FirstSync = true;
    const auto data = GetEntityDataAs<AdventurerData>();
    auto* roles = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRRole>() : nullptr;
    const DRRole* role = data != nullptr && roles != nullptr ? roles->GetDataRow(data->RoleId) : nullptr;
    // With an unknown role, no RoleConfigs or an icon name under four characters nothing is
    // loaded, and the figure keeps the sprites it has.
    if (role != nullptr && m_RoleConfigs != nullptr && role->Icon().size() >= 4)
    {
        m_RoleConfigs->LoadRoleSprites(role->Icon(), m_Showing);
    }
}

void AdventurerEntity::OnHide(bool isShutdown, const std::any& userData)
{
    ++*m_Showing;
    Entity::OnHide(isShutdown, userData);
}

void AdventurerEntity::Sync(const Adventurer& adventurer)
{
    // The object is switched back on here too, so a figure whose adventurer is no longer Gone
    // reappears. For a gone one the rest is skipped.
    GetSceneObject()->SetActive(!adventurer.Gone);
    if (adventurer.Gone)
    {
        return;
    }
    engine::Transform* t = GetTransform();
    // Dividing by the root makes the width shrink less than the height grows: a Scale of 1.44
    // gives a width of about 0.83. Scale has to stay above 0.
    t->SetPosition({adventurer.X, adventurer.Y, 0.0f});
    // A hop stretches the figure up and thins it a little.
    t->SetLocalScale({1.0f / std::sqrt(adventurer.Scale), adventurer.Scale, 1.0f});
    t->SetLocalEulerAngles({0.0f, 0.0f, adventurer.Rotation});
    // Lower figures stand nearer and draw in front; a figure's parts keep their order among
    // themselves by the template's order.
    const int order = -static_cast<int>(adventurer.Y * 10.0f);
    for (engine::SpriteRenderer* renderer : m_Renderers)
    {
        renderer->SetSortingOrder(order);
    }
    // Place, scale, rotation and order are updated on each call; the work below is needed only
    // when the pose changes.
    if (adventurer.Pose == m_Shown && !m_FirstSync)
    {
        return;
    }
    m_FirstSync = false;
    m_Shown = adventurer.Pose;
    const char* pose = PoseSprite(m_Shown);
    const bool lying = pose != nullptr;
    // Exactly one of the two looks is shown: the jointed figure for standing poses, or the single
    // pose sprite for lying ones.
    engine::SetActiveIfPresent(m_Figure, !lying);
    if (m_Pose != nullptr)
    {
        m_Pose->GetSceneObject()->SetActive(lying);
        if (lying)
        {
            m_Pose->SetSprite("Adventure", pose);
        }
    }
    if (m_RoleConfigs == nullptr)
    {
        return;
    }
    // The arms tell what it does: a strike thrusts one, a cheer raises both, a stone spreads them.
    float left = 0.0f;
    float right = 0.0f;
    switch (m_Shown)
    {
    case AdventurerPose::Strike:
        right = 80.0f;
        break;
    case AdventurerPose::Win:
        left = -150.0f;
        right = 150.0f;
        break;
    case AdventurerPose::OnStone:
    case AdventurerPose::Hop:
        left = -80.0f;
        right = 80.0f;
        break;
    // Poses not listed leave both angles at 0, and writing those zeros below is what lowers arms
    // raised by the previous pose.
    default:
        break;
    }
    if (m_RoleConfigs->ImgArmLeft != nullptr)
    {
        m_RoleConfigs->ImgArmLeft->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, left});
    }
    if (m_RoleConfigs->ImgArmRight != nullptr)
    {
        m_RoleConfigs->ImgArmRight->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, right});
    }
}

// ---- GhostEffect ----

void GhostEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Done = false;
    SoundExtension::PlaySound(Constant::Sound::AdventureDead);
    engine::Transform* t = GetTransform();
    if (auto* renderer = GetSceneObject()->GetComponent<engine::SpriteRenderer>())
    {
        // A reused ghost ended its last fade at alpha 0, so the colour has to be restored before
        // the new fade starts.
        renderer->SetColor({1.0f, 1.0f, 1.0f, 0.9f});
        engine::DOFade(renderer, 0.0f, AdventureArea::GhostSeconds).SetEase(engine::Ease::InQuad);
    }
    // Up in a sway, left and right, as a wisp of smoke would go.
    m_Path = engine::DOLocalPath(
                 t, {{0.3f, 0.5f, 0.0f}, {-0.3f, 1.0f, 0.0f}, {0.3f, 1.5f, 0.0f}, {0.0f, 2.0f, 0.0f}},
                 AdventureArea::GhostSeconds)
                 .SetRelative()
                 .SetEase(engine::Ease::Linear)
                 .OnComplete(
                     [this]
                     {
                         m_Done = true;
                         EntityExtension::HideEntity(*GameEntry::Entity, *this);
                     });
}

void GhostEffect::OnHide(bool isShutdown, const std::any& userData)
{
    // An early hide can come while tweens still run. They are killed first so that their
    // callbacks, which hold this entity, cannot fire on it after it has been put to another use.
    engine::DOKill(GetSceneObject());
    Entity::OnHide(isShutdown, userData);
}

// ---- SpikeEffect ----

void SpikeEffect::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    engine::Transform* t = GetTransform();
    // Starts almost flat, which also undoes the height of 0 a reused spike ended with.
    t->SetLocalScale({1.0f, 0.1f, 1.0f});
    m_Rise = engine::DOScale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, AdventureArea::StrikeSeconds)
                 .SetEase(engine::Ease::OutBack)
                 .OnComplete(
                     [this]
                     {
                         // The sinking starts from the callback of the rise, so the two tweens
                         // never drive the scale at once. An undisturbed spike lasts StrikeSeconds
                         // plus SpikeSeconds before it hides itself.
                         engine::DOScale(GetTransform(), engine::Vector3{1.0f, 0.0f, 1.0f},
                                         AdventureArea::SpikeSeconds)
                             .SetEase(engine::Ease::InQuad)
                             .OnComplete([this] { EntityExtension::HideEntity(*GameEntry::Entity, *this); });
                     });
}

void SpikeEffect::OnHide(bool isShutdown, const std::any& userData)
{
    // Stops whichever of the two tweens is running, so a spike hidden early does not start sinking
    // or hide itself a second time.
    engine::DOKill(GetSceneObject());
    Entity::OnHide(isShutdown, userData);
}

// ---- AdventureBg ----

void AdventureBg::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (GameEntry::MoveCamera != nullptr)
    {
        engine::Transform* t = GetTransform();
        const engine::Vector3 p = t->position();
        // Only x follows the camera, which keeps the backdrop behind the view during the march
        // while its height and depth stay as placed.
        t->SetPosition({GameEntry::MoveCamera->GetTransform()->position().x, p.y, p.z});
    }
}

} // namespace Pavondel2
