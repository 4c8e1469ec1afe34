/*
 * Runs arenas where each trainee trains at a station of its own. ShowFacility requests a station
 * as a child entity, and m_Facilities holds it only from OnAttached to OnDetached, so building
 * sequences wait for its index. StartTraining gives the first free station to a trainee and notes
 * the pair in m_TrainingTraineeId, which stopping, decorating and resting all use. Each update
 * first frees the stations of vanished trainees and then runs the rest clock, which now and then
 * suspends one trainee until time or clicks end the rest. The derived arenas only choose which
 * held items a decoration changes.
 */
#include "game/club/arenas/NotFixedArena.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "framework/event/EventComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/Facility.h"
#include "game/club/arenas/TrainingTrainer.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/club/people/Trainee.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/BuildEffect.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/entity/EntityExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// The decoration's sprite i from the scene atlas; empty when the row has none there.
SpriteRef DecorationSprite(const DRDecorate& decoration, std::size_t i)
{
    const auto& names = decoration.ReplaceImageNames();
    if (!names.has_value() || names->size() <= i || (*names)[i].empty())
    {
        return {};
    }
    return {SceneAtlasName, (*names)[i]};
}

} // namespace

void NotFixedArena::OnInit(const std::any& userData)
{
    BaseArena::OnInit(userData);
    // These are the bounds of the pause between rests, in whole minutes; DrawRestInterval turns
    // them into seconds.
    const auto relax = ArenaTables::ParamIntPair("Trainee_RelaxTime", {1, 1});
    m_TraineeRestCheckIntervalMin = relax.first;
    m_TraineeRestCheckIntervalMax = relax.second;
    m_TraineeRestDuration = ArenaTables::ParamFloat("Trainee_RelaxCloseTime", 0.0f);
    m_TraineeTouchTimes = ArenaTables::ParamInt("Relax_Click", 1);
}

void NotFixedArena::OnShow(const std::any& userData)
{
    BaseArena::OnShow(userData);
    // The flag keeps a second show without a hide from subscribing twice. The handler captures
    // this arena, so OnHide has to unsubscribe it.
    if (!m_ClickSubscribed)
    {
        GameEntry::Event->Subscribe(ReceptionClickEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnTraineeClicked(sender, e); });
        m_ClickSubscribed = true;
    }
    MaxQueueLength = ArenaTables::ParamInt("Max_Queue", MaxQueueLength);
    const int count = PlaceCount(ArenaFacility);
    for (int index = 0; index < count; ++index)
    {
        // Stations the arena already owns appear finished, without the building effect or its
        // sound.
        ShowFacility(index, false);
    }
    m_TraineeRestCheckInterval = DrawRestInterval();
}

// Clears what belongs to one showing, so that the next one starts without old trainees,
// decorations or a rest in progress. The station and effect maps are not touched here, because
// OnDetached removes their entries one by one.
void NotFixedArena::OnHide(bool isShutdown, const std::any& userData)
{
    BaseArena::OnHide(isShutdown, userData);
    if (m_ClickSubscribed)
    {
        GameEntry::Event->Unsubscribe(ReceptionClickEventArgs::EventId(), this);
    }
    m_ClickSubscribed = false;
    StopAllSequences();
    m_AddFacilitiesCor = {};
    m_TrainingTraineeId.clear();
    // The sequence that normally ends this sound has just been stopped, so the sound has to be
    // stopped here.
    if (m_BuildingSoundId.has_value())
    {
        GameEntry::Sound->StopSound(*m_BuildingSoundId);
    }
    m_BuildingSoundId.reset();
    m_FacilityDecoration = nullptr;
    m_FloorDecoration = nullptr;
    m_DisabledFacilityIndex = -1;
    m_TraineeRestCheckTimer = 0.0f;
    m_TraineeRestingClicked = false;
}

// Stations can arrive after a decoration was chosen, so each one is given the current decorations
// as it attaches, without the effect.
void NotFixedArena::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                               const std::any& userData)
{
    BaseArena::OnAttached(childEntity, parentTransform, userData);
    if (auto* facility = dynamic_cast<Facility*>(childEntity))
    {
        if (m_FacilityDecoration != nullptr)
        {
            facility->ApplyDecoration(*m_FacilityDecoration, false);
        }
        if (m_FloorDecoration != nullptr)
        {
            facility->ApplyDecoration(*m_FloorDecoration, false);
        }
        m_Facilities[facility->Index()] = facility;
    }
    else if (auto* effect = dynamic_cast<BuildEffect*>(childEntity))
    {
        if (auto data = std::dynamic_pointer_cast<BuildEffectData>(effect->GetEntityData()))
        {
            m_BuildEffects[data->Index()] = effect;
        }
    }
}

// The entry is found by comparing pointers, and the method returns right after the erase because
// the iterator is no longer valid.
void NotFixedArena::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    BaseArena::OnDetached(childEntity, userData);
    for (auto it = m_Facilities.begin(); it != m_Facilities.end(); ++it)
    {
        if (it->second == childEntity)
        {
            m_Facilities.erase(it);
            return;
        }
    }
    for (auto it = m_BuildEffects.begin(); it != m_BuildEffects.end(); ++it)
    {
        if (it->second == childEntity)
        {
            m_BuildEffects.erase(it);
            return;
        }
    }
}

void NotFixedArena::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseArena::OnUpdate(elapseSeconds, realElapseSeconds);
    // Lost trainees go first: if the resting one has vanished, its rest is already cleared when
    // the rest check runs.
    ReleaseLostTrainees();
    CheckFacilitiesAvailable(elapseSeconds);
}

void NotFixedArena::UpgradeArena(int attribute, int level)
{
    if (attribute != Constant::Configs::ArenaAttribute::Count)
    {
        BaseArena::UpgradeArena(attribute, level);
        return;
    }
    const DRArena* row = FindArenaRow(attribute, level);
    if (row == nullptr)
    {
        framework::Log::Error("No station-count row for level {0}.", level);
        return;
    }
    // A newer upgrade replaces one still waiting, and its row then decides the number of stations.
    // The build sequences already started for single stations run on their own and are not
    // stopped.
    if (m_AddFacilitiesCor.IsRunning())
    {
        StopSequence(m_AddFacilitiesCor);
    }
    m_AddFacilitiesCor = StartSequence(AddFacilitiesSequence(row));
}

engine::Sequence NotFixedArena::AddFacilitiesSequence(const DRArena* row)
{
    co_await engine::WaitWhile([] { return IsFormOpenOrLoading(UIFormId::ExerciseUpgradeForm); });
    // The row changes only after the upgrade form has closed, so PlaceCount(ArenaFacility) gives
    // the old number until then.
    ArenaFacility = row;
    const int count = PlaceCount(row);
    // One building sound serves the whole batch; the id shows that it is already playing.
    if (!m_BuildingSoundId.has_value())
    {
        m_BuildingSoundId = SoundExtension::PlaySound(Constant::Sound::Building);
    }
    // Relies on the attached stations holding the indices from 0 upward without gaps. With 3
    // attached and a count of 5, stations 3 and 4 are built.
    for (int index = FacilityCount(); index < count; ++index)
    {
        ShowFacility(index, true);
        StartSequence(FacilityBuildSequence(index));
    }
}

// Follows one new station from its building effect to its finished effect. The effect and the
// station attach independently, so each is waited for separately, and every lookup after a wait
// allows for an entity that has gone.
engine::Sequence NotFixedArena::FacilityBuildSequence(int index)
{
    co_await engine::WaitUntil([this, index] { return m_BuildEffects.contains(index); });
    // The subscript would insert a null entry for a missing index; the wait just above makes sure
    // there is one.
    m_BuildEffects[index]->PlayEffect(2.0f);
    co_await engine::WaitUntil(
        [this, index]
        {
            const auto it = m_BuildEffects.find(index);
            // An effect that was detached counts as finished, or this wait would never end.
            return it == m_BuildEffects.end() || it->second->PlayCompleted();
        });
    // Only the station with the highest index ends the shared sound: with 5 places that is index
    // 4.
    if (index + 1 == PlaceCount(ArenaFacility) && m_BuildingSoundId.has_value())
    {
        GameEntry::Sound->StopSound(*m_BuildingSoundId);
        m_BuildingSoundId.reset();
    }
    SoundExtension::PlaySound(Constant::Sound::Built);
    co_await engine::WaitUntil([this, index] { return m_Facilities.contains(index); });
    if (const auto it = m_BuildEffects.find(index); it != m_BuildEffects.end())
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *it->second);
    }
    Facility* facility = m_Facilities[index];
    facility->PlayEffectBuilt();
    co_await facility->WaitForEffectCompletion();
    // The station is looked up again instead of using the pointer from before the wait, because it
    // may have been detached while its effect played.
    if (const auto it = m_Facilities.find(index); it != m_Facilities.end())
    {
        it->second->HideEffectBuilt();
    }
}

int NotFixedArena::FacilityCount() const
{
    return static_cast<int>(m_Facilities.size());
}

// The station test has to stay in step with FirstFreeFacility. If this said yes where that finds
// nothing, StartTraining would return without a word and the trainee would not start.
bool NotFixedArena::HasFreePosition()
{
    if (!BaseArena::HasFreePosition() || Building())
    {
        return false;
    }
    for (const auto& [index, facility] : m_Facilities)
    {
        if (!facility->Building() && !facility->InUsing())
        {
            return true;
        }
    }
    return false;
}

// The map is ordered by index, so the free station with the lowest index is taken.
Facility* NotFixedArena::FirstFreeFacility(const std::map<int, Facility*>& facilities)
{
    // A station still being built is never handed out, even if it came before a built one.
    for (const auto& [index, facility] : facilities)
    {
        if (facility != nullptr && !facility->InUsing() && !facility->Building())
        {
            return facility;
        }
    }
    return nullptr;
}

void NotFixedArena::StartTraining(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return;
    }
    Facility* facility = FirstFreeFacility(m_Facilities);
    if (facility == nullptr)
    {
        return;
    }
    if (m_FacilityDecoration != nullptr)
    {
        ChangeDecorationForTrainee(trainee, *m_FacilityDecoration);
    }
    // The pair is noted and the station marked as used before the trainee starts, so the next call
    // picks another station. A trainee must not already hold a station here, because the
    // assignment would replace the old index and leave that station marked as used.
    m_TrainingTraineeId[trainee->Id()] = facility->Index();
    facility->SetInUsing(true);
    trainee->LookAt(Position() == AreaPosition::Right ? -1 : 1);
    trainee->StartTraining(facility->TrainingPosition(), facility);
}

// A trainee without an entry is ignored, so a second stop cannot free a station that has since
// gone to somebody else.
void NotFixedArena::StopTraining(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return;
    }
    const auto it = m_TrainingTraineeId.find(trainee->Id());
    if (it == m_TrainingTraineeId.end())
    {
        return;
    }
    const int index = it->second;
    m_TrainingTraineeId.erase(it);
    ReleaseFacility(index);
}

void NotFixedArena::ReleaseLostTrainees()
{
    // A trainee hidden mid-run never comes back to stop: its station is free again.
    for (auto it = m_TrainingTraineeId.begin(); it != m_TrainingTraineeId.end();)
    {
        if (FindTrainee(it->first) != nullptr)
        {
            ++it;
            continue;
        }
        // The index is copied first, because the erase makes the entry unreadable. The erase also
        // returns the next entry, which is why the loop header does not advance.
        const int index = it->second;
        it = m_TrainingTraineeId.erase(it);
        ReleaseFacility(index);
    }
}

// Shared by the normal stop and the loss of a trainee. The rest is cleared even when the station
// itself has already been detached.
void NotFixedArena::ReleaseFacility(int index)
{
    if (const auto station = m_Facilities.find(index); station != m_Facilities.end())
    {
        station->second->SetInUsing(false);
        station->second->StopAction();
    }
    // Only the resting trainee's own stop ends its rest: another trainee finishing meanwhile must not
    // leave it suspended for good, nor restart the count toward the next rest.
    if (index == m_DisabledFacilityIndex)
    {
        m_DisabledFacilityIndex = -1;
        m_TraineeRestCheckTimer = 0.0f;
        m_TraineeRestingClicked = false;
    }
}

Facility* NotFixedArena::GetFaility(Trainee* trainee) const
{
    if (trainee == nullptr)
    {
        return nullptr;
    }
    const auto it = m_TrainingTraineeId.find(trainee->Id());
    if (it == m_TrainingTraineeId.end())
    {
        return nullptr;
    }
    const auto station = m_Facilities.find(it->second);
    return station != m_Facilities.end() ? station->second : nullptr;
}

// The arena keeps entity ids, not pointers, and resolves them here at each use. An entity that is
// no longer available counts as gone, and ReleaseLostTrainees depends on that.
Trainee* NotFixedArena::FindTrainee(int entityId)
{
    auto* trainee = dynamic_cast<Trainee*>(GameEntry::Entity->GetEntity(entityId));
    return trainee != nullptr && trainee->Available() ? trainee : nullptr;
}

// Derived from the disabled station at each call instead of being stored, so the two cannot
// disagree. It answers 0 for nobody, which callers pass on to FindTrainee, and it has to be called
// before m_DisabledFacilityIndex is reset.
int NotFixedArena::RestingTraineeId() const
{
    if (m_DisabledFacilityIndex < 0)
    {
        return 0;
    }
    for (const auto& [traineeId, index] : m_TrainingTraineeId)
    {
        if (index == m_DisabledFacilityIndex)
        {
            return traineeId;
        }
    }
    return 0;
}

bool NotFixedArena::MayRest(const Trainee& trainee)
{
    // Stepping in or out it has no run to pause: its bar shows only while the run's timer counts.
    if (trainee.CurrentStatus() != TraineeStatus::Training || !trainee.InTrainingArea() ||
        trainee.SuspendTraining)
    {
        return false;
    }
    const ProgressBar* bar = trainee.GetProgressBar();
    // A trainee without a bar may rest; one whose bar is hidden may not.
    return bar == nullptr || bar->GetSceneObject()->ActiveSelf();
}

void NotFixedArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    BaseArena::ApplyDecoration(decoration, playEffect);
    if (decoration.Type() == DRDecorate::DecorationType::Floor)
    {
        // Only the address is kept, for stations that attach later, so the row has to outlive its
        // use here until OnHide clears the pointer.
        m_FloorDecoration = &decoration;
        for (const auto& [index, facility] : m_Facilities)
        {
            facility->ApplyDecoration(decoration, false);
        }
    }
    else if (decoration.Type() == DRDecorate::DecorationType::Facility)
    {
        m_FacilityDecoration = &decoration;
        ChangeDecorations(m_Facilities, m_TrainingTraineeId, decoration, playEffect);
    }
}

void NotFixedArena::ChangeDecorationForTrainee(Trainee* /*trainee*/, const DRDecorate& /*decoration*/) {}

void NotFixedArena::ChangeDecorations(const std::map<int, Facility*>& facilities,
                                      const std::map<int, int>& traineeIds, const DRDecorate& decoration,
                                      bool playEffect)
{
    for (const auto& [index, facility] : facilities)
    {
        facility->ApplyDecoration(decoration, playEffect);
    }
    // The kinds with held items dress the trainees training here; the others leave them as they are.
    for (const auto& [traineeId, index] : traineeIds)
    {
        if (Trainee* trainee = FindTrainee(traineeId))
        {
            ChangeDecorationForTrainee(trainee, decoration);
        }
    }
}

std::optional<std::string> NotFixedArena::FacilityContainerPath(int index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. A container named Post3, for example, gives the path Arena/Post3.
    if (m_Configs == nullptr || index < 0 || index >= static_cast<int>(m_Configs->FacilityContainers.size()))
    {
        return std::nullopt;
    }
    const engine::Transform* container = m_Configs->FacilityContainers[static_cast<std::size_t>(index)];
    if (container == nullptr)
    {
        return std::nullopt;
    }
    return engine::Format("Arena/{0}", container->GetSceneObject()->name());
}

void NotFixedArena::ShowFacility(int index, bool isBuilding)
{
    if (isBuilding)
    {
        ShowEffectBuilding(index);
    }
    const std::optional<std::string> path = FacilityContainerPath(index);
    if (Build == nullptr || !path.has_value())
    {
        framework::Log::Error("Arena '{0}' has no place for station {1}.", GetSceneObject()->name(), index);
        return;
    }
    // The index travels with the data and comes back as the key under which OnAttached files the
    // station. The path names the container that it belongs in.
    auto data =
        std::make_shared<FacilityData>(EntityExtension::GenerateSerialId(), Id(), *path, Build->Prefab(),
                                       index, Build->Id(), isBuilding, Build->Type());
    data->SetUseNativeScale(true);
    EntityExtension::ShowFacility(*GameEntry::Entity, data);
}

void NotFixedArena::ShowEffectBuilding(int index)
{
    const std::optional<std::string> path = FacilityContainerPath(index);
    if (!path.has_value())
    {
        return;
    }
    auto data = std::make_shared<BuildEffectData>(
        EntityExtension::GenerateSerialId(), Constant::Entity::EffectFacilityBuilding, Id(), *path, index);
    EntityExtension::ShowEffectFacilityBuilding(*GameEntry::Entity, data);
}

void NotFixedArena::OnTraineeClicked(const void* sender, const framework::GameEventArgs& e)
{
    const auto* args = dynamic_cast<const ReceptionClickEventArgs*>(&e);
    if (args == nullptr || m_DisabledFacilityIndex < 0)
    {
        return;
    }
    // Desk clerks send the same event; only the bubble of the trainee resting here counts.
    const Trainee* resting = FindTrainee(RestingTraineeId());
    // The trainee is converted to Entity first because only the same base gives the same address
    // once the type is lost. The event's sender therefore has to be passed as an Entity pointer
    // too.
    if (resting == nullptr || sender != static_cast<const void*>(static_cast<const Entity*>(resting)))
    {
        return;
    }
    // Several clicks in one rest raise the saved guide count only once; the flag is cleared
    // whenever a rest starts or ends.
    if (!m_TraineeRestingClicked)
    {
        SettingExtension::SetDisableFacilityGuideTimes(SettingExtension::GetDisableFacilityGuideTimes() + 1);
        m_TraineeRestingClicked = true;
    }
    // Each click moves the rest forward by its share. With a duration of 10 s and 5 touches a
    // click adds 2 s, so five of them finish the rest even without waiting. The lower bound of 1
    // avoids a division by zero. The rest itself ends in the next CheckFacilitiesAvailable.
    const int touches = std::max(m_TraineeTouchTimes, 1);
    m_TraineeRestCheckTimer +=
        m_TraineeRestDuration / static_cast<float>(touches) * static_cast<float>(args->Times);
}

// One timer does two jobs: while no station is disabled it counts toward the next rest, and during
// a rest it counts the time rested. It therefore has to go back to 0 at every change between the
// two. With fewer than two stations, or with nobody training, it stands still.
void NotFixedArena::CheckFacilitiesAvailable(float elapseSeconds)
{
    if (FacilityCount() < 2 || m_TrainingTraineeId.empty())
    {
        return;
    }
    if (GameController::Instance().InDoubleStudy)
    {
        // Double study leaves no time for rests: none starts, and one in progress ends at once.
        if (m_DisabledFacilityIndex >= 0)
        {
            ResumeFacilities();
        }
        return;
    }
    if (m_DisabledFacilityIndex < 0)
    {
        m_TraineeRestCheckTimer += elapseSeconds;
        if (m_TraineeRestCheckTimer < static_cast<float>(m_TraineeRestCheckInterval))
        {
            return;
        }
        // The trainee furthest behind rests; on a tie the first in the map keeps it.
        Trainee* chosen = nullptr;
        int chosenIndex = -1;
        for (const auto& [traineeId, index] : m_TrainingTraineeId)
        {
            Trainee* trainee = FindTrainee(traineeId);
            if (trainee == nullptr || !MayRest(*trainee))
            {
                continue;
            }
            if (chosen == nullptr || trainee->TrainingProgress() < chosen->TrainingProgress())
            {
                chosen = trainee;
                chosenIndex = index;
            }
        }
        // Nobody in the middle of a run: try again next frame.
        if (chosen == nullptr)
        {
            return;
        }
        // From here on the rest is in force: RestingTraineeId finds the trainee through this
        // index, and OnTraineeClicked starts to accept clicks.
        m_DisabledFacilityIndex = chosenIndex;
        framework::Log::Info("DisabledFacilityIndex:{0} all:{1}", chosenIndex,
                             static_cast<int>(m_TrainingTraineeId.size()));
        if (const auto station = m_Facilities.find(chosenIndex); station != m_Facilities.end())
        {
            station->second->PauseAction();
        }
        chosen->SuspendTrain();
        if (m_Trainer != nullptr)
        {
            m_Trainer->ShowEffectBubble();
        }
        m_TraineeRestCheckTimer = 0.0f;
        m_TraineeRestingClicked = false;
        // A new interval is drawn for each rest, so the pauses between rests can differ.
        m_TraineeRestCheckInterval = DrawRestInterval();
        return;
    }
    Trainee* resting = FindTrainee(RestingTraineeId());
    if (resting == nullptr)
    {
        return;
    }
    m_TraineeRestCheckTimer += elapseSeconds;
    const float duration = m_TraineeRestDuration;
    // The bar shows the rest still to come: 4 s into a rest of 10 s gives 0.6. A duration of 0
    // shows an empty bar and ends the rest in this same call.
    resting->UpdateSuspendProgress(duration > 0.0f ? 1.0f - m_TraineeRestCheckTimer / duration : 0.0f);
    if (m_TraineeRestCheckTimer >= duration)
    {
        ResumeFacilities();
    }
}

// The trainee id and station index are read before the state is reset, and the sequence gets its
// own copies. The index can be cleared at once, even though the station moves again only later.
void NotFixedArena::ResumeFacilities()
{
    const int traineeId = RestingTraineeId();
    if (Trainee* resting = FindTrainee(traineeId))
    {
        resting->ResumeTrain();
        StartSequence(ResumeFacilitySequence(traineeId, m_DisabledFacilityIndex));
    }
    m_TraineeRestCheckTimer = 0.0f;
    m_DisabledFacilityIndex = -1;
    m_TraineeRestingClicked = false;
}

engine::Sequence NotFixedArena::ResumeFacilitySequence(int traineeId, int facilityIndex)
{
    // The station moves again when its trainee does (after the spark).
    co_await engine::WaitUntil(
        [traineeId]
        {
            const Trainee* trainee = FindTrainee(traineeId);
            return trainee == nullptr || !trainee->SuspendTraining;
        });
    // The station may have been detached during the wait, so it is looked up only now.
    if (const auto it = m_Facilities.find(facilityIndex); it != m_Facilities.end())
    {
        it->second->ResumeAction();
    }
}

// Both bounds are included: with 1 and 3 the result is 60, 120 or 180 seconds.
int NotFixedArena::DrawRestInterval() const
{
    return engine::Random::Shared().RangeInclusive(m_TraineeRestCheckIntervalMin,
                                                   m_TraineeRestCheckIntervalMax) *
           60;
}

void LiftRockArena::OnHide(bool isShutdown, const std::any& userData)
{
    NotFixedArena::OnHide(isShutdown, userData);
    StopAllSequences();
}

// Each rock is changed on its own, so a row with only the first sprite leaves the second rock as
// it was. The null test also covers direct calls, since this hook is used both when a trainee
// starts and when a decoration changes.
void LiftRockArena::ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration)
{
    if (trainee == nullptr)
    {
        return;
    }
    if (SpriteRef rock = DecorationSprite(decoration, 0); !rock.Empty())
    {
        trainee->ChangeRock1(rock);
    }
    if (SpriteRef rock = DecorationSprite(decoration, 1); !rock.Empty())
    {
        trainee->ChangeRock2(rock);
    }
}

void SwordArena::ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration)
{
    if (trainee == nullptr)
    {
        return;
    }
    if (SpriteRef sword = DecorationSprite(decoration, 0); !sword.Empty())
    {
        trainee->ChangeSword(sword);
    }
}

// The order of the names in the row matters: the first two are for the bow and the third is for
// the arrow. A missing or empty name keeps the sprite the trainee already has.
void ArcheryArena::ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration)
{
    if (trainee == nullptr)
    {
        return;
    }
    if (SpriteRef bow = DecorationSprite(decoration, 0); !bow.Empty())
    {
        trainee->ChangeBow(bow);
    }
    if (SpriteRef bow = DecorationSprite(decoration, 1); !bow.Empty())
    {
        trainee->ChangeBow1(bow);
    }
    if (SpriteRef arrow = DecorationSprite(decoration, 2); !arrow.Empty())
    {
        trainee->ChangeArrow(arrow);
    }
}

} // namespace Pavondel2
