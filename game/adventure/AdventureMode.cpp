/*
 * Runs one adventure: a group of trainees crosses a start area, an obstacle area and a destination
 * while their figures, the camera and the form follow. OnEnter reads the chapter's rows and opens
 * the form, ShowNonAdventureArea builds the models and requests the first area entity, and each
 * placed area requests the next one to its right. OnUpdate waits until the scene is ready, and
 * StartAdventure then lets it move the group from area to area. The models hold the truth and
 * SyncScene copies them to the entities. Deaths come back through RemoveAdventurer, and every
 * ending goes through StopAdventure, which on success stores the pass.
 */
#include "game/adventure/AdventureMode.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/base/BaseComponent.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEventArgs.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEventArgs.h"
#include "game/adventure/AdventureForm.h"
#include "game/adventure/AdventureRules.h"
#include "game/adventure/AdventureScene.h"
#include "game/adventure/SamplingAlgorithm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{

// The waiting box of the start area, centred where the group gathers before it marches.
constexpr engine::Vector2 WaitBoundsSize{2.5f, 6.0f};
// Measured from the start area's left edge. With a box 2.5 wide, the group waits between 2.75 and
// 5.25 units from that edge.
constexpr float WaitCentreX = 4.0f;

} // namespace

// Gives empty text when the table or the row is missing, so a caller can't tell a missing
// parameter from an empty one.
std::string AdventureMode::ParamText(const char* name)
{
    auto* params = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRParam>() : nullptr;
    const DRParam* row = params != nullptr ? DRParam::Find(*params, name) : nullptr;
    return row != nullptr ? row->Value() : std::string{};
}

AdventureMode::AdventureMode() = default;
AdventureMode::~AdventureMode() = default;

void AdventureMode::OnEnter(const std::any& userData)
{
    BaseGameMode::OnEnter(userData);
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so entering
    // with other user data leaves a default AdventureModeData.
    const auto* data = std::any_cast<AdventureModeData>(&userData);
    m_Data = data != nullptr ? *data : AdventureModeData{};
    // The run moves the camera itself; the player's gestures would fight it.
    if (GameEntry::MoveCamera != nullptr)
    {
        GameEntry::MoveCamera->SetDisableGesture(true);
    }
    const std::string speed = ParamText("GameSpeed");
    if (!speed.empty())
    {
        // strtof gives 0 for text that isn't a number, and the floor of 0.1 turns that, like zero
        // or a negative speed, into a slow run instead of a frozen one.
        m_DefineAdventureGameSpeed = std::max(0.1f, std::strtof(speed.c_str(), nullptr));
        m_GameSpeed = m_DefineAdventureGameSpeed;
    }
    auto* entities = GameEntry::DataTable->GetDataTable<DRAdventureEntity>();
    auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
    if (m_Data.Chapter != nullptr && entities != nullptr)
    {
        // The three rows depend on the chapter. Without one they aren't looked up, and
        // ShowNonAdventureArea builds nothing while the obstacle row is null.
        m_AdventureEntity = entities->GetDataRow(m_Data.Chapter->AdventureEntityId());
        m_NonAdventureEntity = entities->GetDataRow(m_Data.Chapter->StartEntityId());
        m_DestinationEntity = entities->GetDataRow(m_Data.Chapter->DestinationEntityId());
    }
    if (m_Data.Chapter != nullptr && chapters != nullptr)
    {
        // Finds the highest chapter number on this chapter's map. PassChapter compares against it
        // to tell whether the map is finished.
        for (const DRChapter* row : chapters->GetAllDataRows())
        {
            if (row->AdventureMapId() == m_Data.Chapter->AdventureMapId())
            {
                m_MaxChapter = std::max(m_MaxChapter, row->Chapter());
            }
        }
    }
    // The form receives this mode as its user data. The serial id is kept because Form and OnLeave
    // use it to ask whether the form still exists.
    m_FormSerialId = UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::AdventureForm, this);
}

void AdventureMode::OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnOpenUIFormSuccess(sender, e);
    const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
    // The event arrives for other forms too; the cast lets through just the adventure form and
    // leaves both members alone otherwise.
    if (auto* form = args.Form != nullptr ? dynamic_cast<AdventureForm*>(args.Form->Logic()) : nullptr)
    {
        m_AdventureForm = form;
        m_FormSerialId = args.Form->SerialId();
    }
}

// The stored pointer can outlive the form it points to, so the UI component is asked by serial id
// before the pointer is handed out. The result is null before the form has opened and after it has
// closed, and callers must test it.
AdventureForm* AdventureMode::Form() const
{
    const bool open = m_FormSerialId && GameEntry::UI != nullptr && GameEntry::UI->HasUIForm(*m_FormSerialId);
    return open ? m_AdventureForm : nullptr;
}

// Returns the areas in walking order, left to right, leaving out those not built.
const std::vector<AdventureArea*> AdventureMode::Areas() const
{
    std::vector<AdventureArea*> areas;
    for (AdventureArea* area : {m_NonAdventureArea.get(), m_AdventureArea.get(), m_DestinationArea.get()})
    {
        if (area != nullptr)
        {
            areas.push_back(area);
        }
    }
    return areas;
}

// Works once per visit: a second call finds the start area and returns. Without an obstacle row it
// also returns early, and the run then doesn't become ready here.
void AdventureMode::ShowNonAdventureArea()
{
    if (m_NonAdventureArea != nullptr || m_AdventureEntity == nullptr)
    {
        return;
    }
    // Left to right: the start area (centred on the cursor), the obstacle area, the destination,
    // each on the previous one's right edge. The scene's templates give the real sizes once shown.
    m_NonAdventureArea = std::make_unique<AdventureArea>(AdventureType::None, 10.8f);
    m_AdventureArea = std::make_unique<AdventureArea>(m_AdventureEntity->Type(), 16.0f);
    m_DestinationArea = std::make_unique<AdventureArea>(AdventureType::Destination, 10.8f);
    // With the cursor at x 0 the start area spans -5.4 to 5.4, the obstacle area 5.4 to 21.4 and
    // the destination 21.4 to 32.2. PlaceArea replaces these figures with the templates' sizes.
    m_NonAdventureArea->SetLeft(m_AdventureAreaPosition.x - m_NonAdventureArea->Width() / 2.0f);
    m_AdventureArea->SetLeft(m_NonAdventureArea->Left() + m_NonAdventureArea->Width());
    m_DestinationArea->SetLeft(m_AdventureArea->Left() + m_AdventureArea->Width());
    m_CurrentAdventureArea = m_NonAdventureArea.get();
    // Must follow SetLeft on the start area, because the adventurers are positioned from its left
    // edge.
    ShowAdventurers(m_AdventureEntity->Type(), m_Data.AdventurerCount);
    // Without entities to show there is nothing to wait for, so the run is ready at once and plays
    // on the models with their provisional sizes.
    if (GameEntry::Entity == nullptr || m_NonAdventureEntity == nullptr || m_DestinationEntity == nullptr)
    {
        m_IsReady = true;
        return;
    }
    if (GameEntry::MoveCamera != nullptr)
    {
        // The start area fills the screen's width.
        GameEntry::MoveCamera->ResetCameraToWidth(10.8f);
    }
    auto bg =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::AdventureBG);
    EntityExtension::ShowEntity(*GameEntry::Entity, framework::EntityLogicType::Of<AdventureBg>(),
                                Constant::Configs::EntityGroupName_Background, EntityExtension::PriorityHigh,
                                bg);
    // Just the start area is requested here. The others need the width of the area before them,
    // which is known once that one is shown, so PlaceArea requests them in turn.
    ShowArea(*m_NonAdventureEntity, AdventureType::None);
}

// The entity appears at the cursor's value at the time of the call, so the cursor must already
// have been moved past the previous area.
void AdventureMode::ShowArea(const DRAdventureEntity& row, AdventureType type)
{
    auto data =
        std::make_shared<AdventureAreaData>(EntityExtension::GenerateSerialId(), row.AssetName(), type);
    data->SetPosition(m_AdventureAreaPosition);
    EntityExtension::ShowByAssetName(
        *GameEntry::Entity, framework::EntityLogicType::Of<AdventureAreaEntity>(), row.AssetName(),
        Constant::Configs::EntityGroupName_Background, EntityExtension::PriorityHigh, data);
}

// Collects the entities as they load and declares the run ready once the three areas and the
// requested figures are there. Entities of other kinds, such as the background and the effects,
// fail both casts and don't count.
void AdventureMode::OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e)
{
    BaseGameMode::OnShowEntitySuccess(sender, e);
    const auto& args = static_cast<const framework::ShowEntitySuccessEventArgs&>(e);
    if (auto* area = dynamic_cast<AdventureAreaEntity*>(args.Entity))
    {
        PlaceArea(*area);
    }
    else if (auto* figure = dynamic_cast<AdventurerEntity*>(args.Entity))
    {
        // Keyed by entity id, the same id the Adventurer carries, which is how SyncScene pairs a
        // model with its figure.
        m_Figures[figure->Id()] = figure;
    }
    // The figures are requested while the start area is placed, so by the third area the number
    // asked is final. An empty group asks for none and is ready with the last area.
    if (!m_IsReady && m_AreasShown == 3 && static_cast<int>(m_Figures.size()) >= m_FiguresAsked)
    {
        m_IsReady = true;
        // Zero elapsed time puts the figures and areas into place without moving the camera, whose
        // step is then zero.
        SyncScene(0.0f);
    }
}

// Replaces an area's provisional model with the shown template's size and geometry, then requests
// the next area. The chain runs start, obstacle, destination.
void AdventureMode::PlaceArea(AdventureAreaEntity& entity)
{
    const AdventureType type = entity.Type();
    const engine::Vector2 size = entity.Size();
    engine::Transform* t = entity.GetTransform();
    // Read before the entity is shifted further down, since the model's left edge is derived from
    // the spawn point.
    const engine::Vector3 spawn = t->position();
    // For the start area this is its right edge: spawned at x 0 with width 10.8 and offset 5.4,
    // its left edge is -5.4 and the cursor moves to 5.4. It has to happen before the ShowArea
    // calls below, which spawn at the cursor.
    m_AdventureAreaPosition.x += size.x - entity.Offset().x;
    if (type == AdventureType::None)
    {
        *m_NonAdventureArea = AdventureArea(type, size.x);
        // The assignment above writes into the existing object, so m_CurrentAdventureArea still
        // points at a live area. The left edge and the geometry belong to the new contents and are
        // set after it.
        m_NonAdventureArea->SetLeft(spawn.x - entity.Offset().x);
        m_NonAdventureArea->SetGeometry(entity.Geometry());
        m_AreaEntities[0] = &entity;
        // The group gathers in the template's waiting box, nearest its middle first.
        const AreaGeometry& g = m_NonAdventureArea->Geometry();
        std::vector<engine::Vector3> cache;
        for (size_t i = 0; i < m_AllAdventurers.size(); ++i)
        {
            Adventurer& a = *m_AllAdventurers[i];
            // When no place is returned, the adventurer keeps the position ShowAdventurers gave
            // it.
            if (const auto place = SamplingAlgorithm::CachedPlace(cache, i, g.EndCentre, WaitBoundsSize,
                                                                  SamplingAlgorithm::Pivot::MiddleCenter))
            {
                a.X = place->x;
                a.Y = place->y;
            }
            auto data = std::make_shared<AdventurerData>(a.EntityId, a.RoleId);
            data->SetPosition({a.X, a.Y, 0.0f});
            // Counted before the request, so a figure that shows up is already included in the
            // number awaited.
            ++m_FiguresAsked;
            EntityExtension::ShowByAssetName(
                *GameEntry::Entity, framework::EntityLogicType::Of<AdventurerEntity>(), "Adventurer",
                Constant::Configs::EntityGroupName_Trainees, EntityExtension::PriorityTrainee, data);
        }
        ShowArea(*m_AdventureEntity, m_AdventureEntity->Type());
    }
    else
    {
        // Shifts the entity right by half its width while the model's left edge stays at the spawn
        // point. An area 16 wide spawned at 5.4 moves to 13.4 and covers 5.4 to 21.4.
        t->SetPosition({spawn.x + size.x / 2.0f, spawn.y, spawn.z});
        AdventureArea& model = type == AdventureType::Destination ? *m_DestinationArea : *m_AdventureArea;
        model = AdventureArea(type, size.x);
        model.SetLeft(spawn.x);
        model.SetGeometry(entity.Geometry());
        // The slots follow walking order, 0 start, 1 obstacle, 2 destination. SyncScene and
        // ResetCameraBounds rely on the same order.
        m_AreaEntities[type == AdventureType::Destination ? 2 : 1] = &entity;
        if (type != AdventureType::Destination)
        {
            ShowArea(*m_DestinationEntity, AdventureType::Destination);
        }
    }
    ++m_AreasShown;
    ResetCameraBounds();
}

// Called after each placed area, so the camera's range grows with the scene. A start area from
// -5.4 to 5.4 gives centre 0 and width 10.8; adding an obstacle area up to 21.4 gives centre 8 and
// width 26.8. The vertical range is left as it was.
void AdventureMode::ResetCameraBounds()
{
    BICamera* camera = GameEntry::MoveCamera;
    if (camera == nullptr || m_NonAdventureArea == nullptr)
    {
        return;
    }
    // From the start area's left edge to the right edge of the right-most area shown.
    float right = m_NonAdventureArea->Left() + m_NonAdventureArea->Width();
    for (size_t i = 1; i < m_AreaEntities.size(); ++i)
    {
        const AdventureArea* model = i == 1 ? m_AdventureArea.get() : m_DestinationArea.get();
        // An area whose entity isn't shown yet still has a model with a provisional width, which
        // must not widen the range.
        if (m_AreaEntities[i] != nullptr)
        {
            right = model->Left() + model->Width();
        }
    }
    const float left = m_NonAdventureArea->Left();
    engine::Bounds bounds = camera->Boundary();
    bounds.center.x = (left + right) / 2.0f;
    bounds.size.x = right - left;
    camera->SetBoundary(bounds);
}

// Copies the models' state to the entities, turns the areas' effects into effect entities, then
// moves the camera. Data flows one way here: nothing is read back from the figures.
void AdventureMode::SyncScene(float elapseSeconds)
{
    if (GameEntry::Entity == nullptr)
    {
        return;
    }
    // Goes through the dead as well as the living, so a fallen adventurer's figure still gets its
    // updates.
    for (const auto& a : m_AllAdventurers)
    {
        const auto it = m_Figures.find(a->EntityId);
        if (it != m_Figures.end())
        {
            it->second->Sync(*a);
        }
    }
    const std::array<AdventureArea*, 3> models{m_NonAdventureArea.get(), m_AdventureArea.get(),
                                               m_DestinationArea.get()};
    for (size_t i = 0; i < models.size(); ++i)
    {
        if (models[i] == nullptr)
        {
            continue;
        }
        if (m_AreaEntities[i] != nullptr)
        {
            m_AreaEntities[i]->Sync(*models[i]);
        }
        for (const AdventureEffect& effect : models[i]->TakeEffects())
        {
            // Any kind other than Ghost is shown as a spike, so a new kind needs its own case
            // here.
            const bool ghost = effect.What == AdventureEffect::Kind::Ghost;
            auto data = std::make_shared<EffectData>(EntityExtension::GenerateSerialId(),
                                                     ghost ? Constant::Entity::EffectGhost
                                                           : Constant::Entity::EffectSpike);
            data->SetPosition({effect.X, effect.Y, 0.0f});
            const auto logic = ghost ? framework::EntityLogicType::Of<GhostEffect>()
                                     : framework::EntityLogicType::Of<SpikeEffect>();
            EntityExtension::ShowEffect(*GameEntry::Entity, logic, Constant::Configs::EntityGroupName_Effects,
                                        EntityExtension::PriorityLow, data);
        }
    }
    // The camera keeps the living group in view: centred on it, the front never off the right edge,
    // travelling at most 6 units a second of game time.
    BICamera* camera = GameEntry::MoveCamera;
    if (camera == nullptr || m_Adventurers.empty())
    {
        return;
    }
    float minX = m_Adventurers.front()->X;
    float maxX = minX;
    for (const Adventurer* a : m_Adventurers)
    {
        minX = std::min(minX, a->X);
        maxX = std::max(maxX, a->X);
    }
    const float half = camera->CameraSize().x / 2.0f;
    // On a screen 10.8 wide, a group from 0 to 4 gives a target of 2, its centre. A group
    // stretched from 0 to 12 has its centre at 6, but keeping the front one unit inside the right
    // edge needs 12 + 1 - 5.4 = 7.6, which wins.
    const float target = std::max((minX + maxX) / 2.0f, maxX + 1.0f - half);
    engine::Vector3 p = camera->GetTransform()->position();
    const float step = 6.0f * elapseSeconds;
    // The clamp limits the move in both directions. A frame of 0.05 seconds allows at most 0.3
    // units, so the camera glides when the target jumps, for instance after a death at the front.
    p.x += std::clamp(target - p.x, -step, step);
    camera->SetPosition(p);
}

// Creates the models of the group inside the waiting box. The figures come later, from PlaceArea,
// which may first move each adventurer to a better place.
void AdventureMode::ShowAdventurers(AdventureType type, int count)
{
    if (count <= 0)
    {
        return;
    }
    std::vector<const DRRole*> roles;
    if (auto* table = GameEntry::DataTable->GetDataTable<DRRole>())
    {
        roles = table->GetDataRows(
            [type](const DRRole& row)
            { return row.Type() == DRRole::RoleType::AdvancedTrainee && row.AdventureType() == type; });
    }
    std::vector<engine::Vector3> cache;
    for (int index = 0; index < count; ++index)
    {
        // Draws a fresh set of points when the index reaches a multiple of the current set's size.
        // With 20 points, indices 0 to 19 use the first set and index 20 draws another, so large
        // groups don't stack on the same spots.
        if (cache.empty() || (index > 0 && index % static_cast<int>(cache.size()) == 0))
        {
            SamplingAlgorithm::GeneratePoints(cache, 0.5f, WaitBoundsSize,
                                              SamplingAlgorithm::Pivot::MiddleCenter, 30);
        }
        const engine::Vector3 point = cache[static_cast<size_t>(index) % cache.size()];
        auto adventurer = std::make_unique<Adventurer>();
        // Without an entity component the ids simply count from 1, which still keeps them distinct
        // within the group.
        adventurer->EntityId = GameEntry::Entity != nullptr ? EntityExtension::GenerateSerialId() : index + 1;
        adventurer->Type = type;
        // Each draws its own look, so one group can mix the figures of its kind.
        if (!roles.empty())
        {
            const int pick = engine::Random::Shared().Range(0, static_cast<int>(roles.size()));
            adventurer->RoleId = roles[static_cast<size_t>(pick)]->Id();
        }
        // Moves a point from box coordinates into the scene. With the area's left edge at -5.4, a
        // point at (0, 0) lands at x -5.4 + 4 - 1.25 = -2.65 and y -3.
        adventurer->X = m_NonAdventureArea->Left() + WaitCentreX - WaitBoundsSize.x / 2.0f + point.x;
        adventurer->Y = point.y - WaitBoundsSize.y / 2.0f;
        // m_Adventurers lists the living without owning them, while m_AllAdventurers owns everyone
        // until OnLeave. The raw pointer must be taken before the move empties the unique_ptr.
        m_Adventurers.push_back(adventurer.get());
        m_AllAdventurers.push_back(std::move(adventurer));
    }
}

// Applies the speed chosen so far, including a fast-forward set before the start. Until this is
// called OnUpdate keeps the scene in step but sends the group nowhere.
void AdventureMode::StartAdventure()
{
    if (GameEntry::Base != nullptr)
    {
        GameEntry::Base->SetGameSpeed(m_GameSpeed);
    }
    m_Adventuring = true;
}

void AdventureMode::SetFastForward(bool active)
{
    // Computed from the configured speed and not from the current one, so repeated calls don't
    // pile up: 1.5 becomes 3 and goes back to 1.5.
    m_GameSpeed = m_DefineAdventureGameSpeed * (active ? 2.0f : 1.0f);
    if (m_Adventuring && GameEntry::Base != nullptr)
    {
        GameEntry::Base->SetGameSpeed(m_GameSpeed);
    }
}

void AdventureMode::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseGameMode::OnUpdate(elapseSeconds, realElapseSeconds);
    // Once this test passes the three areas exist, because they are built together, so the loops
    // below use them without a null check.
    if (!m_IsReady || m_CurrentAdventureArea == nullptr)
    {
        return;
    }
    if (m_Adventuring)
    {
        // Uses real time, so the duration logged at the end doesn't depend on the game speed.
        m_RunSeconds += realElapseSeconds;
    }
    // Areas the group has left still play out their ghosts.
    for (AdventureArea* area : {m_NonAdventureArea.get(), m_AdventureArea.get(), m_DestinationArea.get()})
    {
        if (area != m_CurrentAdventureArea)
        {
            area->Update(elapseSeconds);
        }
    }
    m_CurrentAdventureArea->Update(elapseSeconds);
    SyncScene(elapseSeconds);
    if (!m_Adventuring)
    {
        // Not started yet, ended, or the last death ended the run inside the area's step.
        return;
    }
    if (m_CurrentAdventureArea->AdventureCompleted())
    {
        const AdventureType type = m_CurrentAdventureArea->Type();
        if (type == AdventureType::Destination)
        {
            StopAdventure(true);
            return;
        }
        if (type != AdventureType::None)
        {
            // The chapter's condition is the least number of survivors: with a value of 5, four
            // left after the obstacle fail the run and five go on to the destination. The chapter
            // can't be null here, since the obstacle area exists only when a chapter supplied its
            // row.
            if (static_cast<int>(m_Adventurers.size()) < m_Data.Chapter->ConditionValue())
            {
                StopAdventure(false);
                return;
            }
            m_CurrentAdventureArea = m_DestinationArea.get();
        }
        else
        {
            m_CurrentAdventureArea = m_AdventureArea.get();
        }
        if (AdventureForm* form = Form())
        {
            // The index is 0 when the start area is left and 1 after the obstacle area. Reaching
            // the destination ends the run above and isn't reported as a pass.
            form->Pass(m_PassIndex);
        }
        ++m_PassIndex;
    }
    // True for an area the group hasn't entered yet: the start area on the first update after
    // StartAdventure, or the next area in the same update that switched to it.
    if (!m_CurrentAdventureArea->Adventuring() && !m_CurrentAdventureArea->AdventureCompleted())
    {
        const AdventureType type = m_CurrentAdventureArea->Type();
        const bool obstacle =
            type == AdventureType::Force || type == AdventureType::Agility || type == AdventureType::Skill;
        const int deadCount = obstacle ? CalDeadCount(static_cast<int>(m_Adventurers.size())) : 0;
        // The area reports each death through the callback, which removes the adventurer and can
        // end the run while the area is still being updated. The speed handed over is the one in
        // force at entry.
        m_CurrentAdventureArea->Enter(m_Adventurers, deadCount, m_GameSpeed, engine::Random::Shared(),
                                      [this](Adventurer* a) { RemoveAdventurer(a); });
    }
}

// Decides how many will fall in the obstacle area before the group enters it. Nobody dies before
// the guide step ClaimTreasure or without a chapter.
int AdventureMode::CalDeadCount(int adventurerCount) const
{
    if (SettingExtension::GetStepId() < Constant::Configs::GuideStep::ClaimTreasure ||
        m_Data.Chapter == nullptr)
    {
        return 0;
    }
    const int need = m_Data.Chapter->ConditionValue();
    // The drawn outcome goes to the log alone. The real result comes from OnUpdate counting the
    // survivors against the chapter's condition.
    bool won = false;
    const int dead = AdventureRules::CalDeadCount(
        m_Data.WinRate, adventurerCount, need,
        AdventureRules::ParseDeadPercentage(ParamText("DeadPercentage")), engine::Random::Shared(), &won);
    framework::Log::Debug("ret:{0} Total:{1} min live:{2} dead: {3}", won, adventurerCount, need, dead);
    return dead;
}

void AdventureMode::RemoveAdventurer(Adventurer* adventurer)
{
    const auto it = std::find(m_Adventurers.begin(), m_Adventurers.end(), adventurer);
    // An adventurer already removed is ignored, so a repeated report can't take a second trainee
    // from the club.
    if (it == m_Adventurers.end())
    {
        return;
    }
    m_Adventurers.erase(it);
    const int clubId = SettingExtension::GetCurrentClubId();
    const int left = SettingExtension::GetInnerTraineeCount(clubId, adventurer->Type);
    // A death costs the club a trainee at once, whatever the run's result. The floor at zero
    // covers a count that is already lower than the group.
    SettingExtension::SetInnerTraineeCount(clubId, adventurer->Type, std::max(0, left - 1));
    if (AdventureForm* form = Form())
    {
        form->Dead();
    }
    if (m_Adventurers.empty())
    {
        // Comes after the form has been told of the death, so the live counter is updated before
        // the result arrives.
        StopAdventure(false);
    }
}

// The first result stands and later calls do nothing, so a pass can't be stored twice or follow a
// failure. Clearing m_Adventuring makes OnUpdate stop directing the group, though the areas still
// play on.
void AdventureMode::StopAdventure(bool success)
{
    if (m_Result)
    {
        return;
    }
    m_Adventuring = false;
    m_Result = success;
    framework::Log::Info("The adventure run of chapter {0} {1} after {2} s with {3} of {4} adventurers left.",
                         m_Data.Chapter != nullptr ? m_Data.Chapter->Id() : 0, success ? "passed" : "failed",
                         static_cast<int>(m_RunSeconds + 0.5f), m_Adventurers.size(), m_Data.AdventurerCount);
    // Undoes the run's speed before the form shows the result, so its delays and counting play at
    // normal pace.
    if (GameEntry::Base != nullptr)
    {
        GameEntry::Base->ResetNormalGameSpeed();
    }
    if (success)
    {
        // Stored before the form is told, so the progress is already in place when the result
        // screen starts.
        PassChapter();
    }
    if (AdventureForm* form = Form())
    {
        form->AdventureCompleted(success, m_Data.WinRate);
    }
}

void AdventureMode::PassChapter()
{
    const DRChapter* chapter = m_Data.Chapter;
    if (chapter == nullptr || m_AdventureEntity == nullptr)
    {
        return;
    }
    const int clubId = SettingExtension::GetCurrentClubId();
    const AdventureType type = m_AdventureEntity->Type();
    const int left = SettingExtension::GetInnerTraineeCount(clubId, type);
    // The survivors are used up too. With 10 trainees sent and 3 dead, RemoveAdventurer has
    // brought the count to 7 and this brings it to 0. After a failure the survivors stay with the
    // club.
    SettingExtension::SetInnerTraineeCount(clubId, type,
                                           std::max(0, left - static_cast<int>(m_Adventurers.size())));

    // The record passed is the one of the chapter's own map, whichever map the club has open.
    GameController& controller = GameController::Instance();
    AdventureInfo* info = controller.GetAdventureInfo();
    std::unique_ptr<AdventureInfo> ownInfo;
    if (info == nullptr || info->AdventureMapId != chapter->AdventureMapId())
    {
        // ownInfo owns the loaded record until the method ends, because info and record point into
        // it.
        ownInfo = SettingExtension::GetAdventureInfo(chapter->AdventureMapId());
        info = ownInfo.get();
    }
    ChapterInfo* record = info != nullptr ? info->GetChapterInfo(*chapter) : nullptr;
    if (record == nullptr)
    {
        // A missing record doesn't stop the method: the next map or the next trainee area is still
        // unlocked below.
        framework::Log::Warning("Chapter {0} has no saved record in adventure map {1}; its pass is not kept.",
                                chapter->Id(), chapter->AdventureMapId());
    }
    else
    {
        info->PassChapter(record, m_Data.ParentChapterInfo, true, true, true);
    }

    // The map's last chapter leads to a map with a higher id whose MapId equals the club's id. If
    // there is none, the club stays on its current map.
    if (chapter->Chapter() >= m_MaxChapter)
    {
        auto* maps = GameEntry::DataTable->GetDataTable<DRAdventureMap>();
        const int currentMapId = chapter->AdventureMapId();
        const DRAdventureMap* next =
            maps != nullptr ? maps->GetDataRow([clubId, currentMapId](const DRAdventureMap& row)
                                               { return row.MapId() == clubId && row.Id() > currentMapId; })
                            : nullptr;
        if (next == nullptr)
        {
            return;
        }
        // Progress is created just for a map that has none, so replaying the last chapter doesn't
        // wipe what was already reached on the next map.
        if (SettingExtension::GetAdventureInfo(next->Id()) == nullptr)
        {
            controller.SetAdventureInfo(std::make_unique<AdventureInfo>(AdventureInfo::Create(*next)));
        }
        SettingExtension::SetCurrentAdventureMapId(next->Id());
        return;
    }
    auto* chapters = GameEntry::DataTable->GetDataTable<DRChapter>();
    const DRChapter* nextChapter = chapters != nullptr
                                       ? chapters->GetDataRow(
                                             [chapter](const DRChapter& row) {
                                                 return row.AdventureMapId() == chapter->AdventureMapId() &&
                                                        row.Chapter() == chapter->Chapter() + 1;
                                             })
                                       : nullptr;
    // A next chapter that isn't Normal opens no new trainee area.
    if (nextChapter == nullptr || nextChapter->Type() != ChapterType::Normal)
    {
        return;
    }
    auto* entities = GameEntry::DataTable->GetDataTable<DRAdventureEntity>();
    const DRAdventureEntity* nextEntity =
        entities != nullptr ? entities->GetDataRow(nextChapter->AdventureEntityId()) : nullptr;
    // An area that is already unlocked is skipped, since the code below would set its capacity
    // back to the starting value.
    if (nextEntity == nullptr || nextEntity->Type() == AdventureType::None ||
        SettingExtension::IsInnerAreaUnlock(clubId, nextEntity->Type()))
    {
        return;
    }
    SettingExtension::SetIsInnerAreaUnlock(clubId, nextEntity->Type(), true);
    SettingExtension::SetInnerCapacity(
        clubId, nextEntity->Type(),
        AdventureRules::BeginCapacity(ParamText("SwithLimit_Begin"), static_cast<int>(nextEntity->Type())));
}

// Can be called in the middle of a run, so it restores the game speed and closes the form itself.
// Raw pointers are dropped before the objects they refer to are released.
void AdventureMode::OnLeave(bool isShutDown)
{
    BaseGameMode::OnLeave(isShutDown);
    m_Adventuring = false;
    if (GameEntry::Base != nullptr)
    {
        GameEntry::Base->ResetNormalGameSpeed();
    }
    // The player may have closed the form already, so its id is checked before it is closed.
    if (m_FormSerialId && GameEntry::UI != nullptr && GameEntry::UI->HasUIForm(*m_FormSerialId))
    {
        GameEntry::UI->CloseUIForm(*m_FormSerialId);
    }
    m_FormSerialId.reset();
    m_AdventureForm = nullptr;
    m_PassIndex = 0;
    m_Adventurers.clear();
    m_AllAdventurers.clear();
    m_CurrentAdventureArea = nullptr;
    m_AreaEntities = {};
    m_Figures.clear();
    m_FiguresAsked = 0;
    m_AreasShown = 0;
    // PlaceArea has moved the cursor to the right with each area, so it returns to the spot where
    // the start area is centred.
    m_AdventureAreaPosition = {0.0f, 0.7f, 0.0f};
    if (GameEntry::Entity != nullptr)
    {
        GameEntry::Entity->HideAllLoadedEntities();
        // Requests still loading are cancelled as well, otherwise their areas or figures could
        // appear after the mode has been left.
        GameEntry::Entity->HideAllLoadingEntities();
    }
    m_NonAdventureArea.reset();
    m_AdventureArea.reset();
    m_DestinationArea.reset();
}

} // namespace Pavondel2
