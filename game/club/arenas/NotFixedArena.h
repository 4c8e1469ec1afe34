#pragma once

#include "game/club/arenas/BaseArena.h"

#include <map>
#include <optional>
#include <string>

namespace Pavondel2
{

class BuildEffect;
class Facility;

// A station arena: a row of training stations, one trainee each; attribute 1 is the number of
// stations, and raising it builds the new ones one by one. Now and then the trainee with the least
// progress rests; tapping its rest bubble shortens the rest.
class NotFixedArena : public BaseArena
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void UpgradeArena(int attribute, int level) override;
    bool HasFreePosition() override;
    void StartTraining(Trainee* trainee) override;
    void StopTraining(Trainee* trainee) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;

    // Dresses a trainee for the station decoration (the kinds with held items).
    virtual void ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration);
    // Applies a station decoration to every station and dresses the trainees training for it.
    void ChangeDecorations(const std::map<int, Facility*>& facilities, const std::map<int, int>& traineeIds,
                           const DRDecorate& decoration, bool playEffect);

    // The station the trainee trains at, or null.
    Facility* GetFaility(Trainee* trainee) const;
    void ShowFacility(int index, bool isBuilding);
    void ShowEffectBuilding(int index);

    const std::map<int, Facility*>& Facilities() const { return m_Facilities; }
    int DisabledFacilityIndex() const { return m_DisabledFacilityIndex; }

    // The first built station, in index order, with no trainee; null when all are taken.
    static Facility* FirstFreeFacility(const std::map<int, Facility*>& facilities);
    // A shown trainee by entity id, or null.
    static Trainee* FindTrainee(int entityId);
    // Whether a trainee is in the middle of its run (not stepping in or out, not resting).
    static bool MayRest(const Trainee& trainee);

protected:
    void OnTraineeClicked(const void* sender, const framework::GameEventArgs& e);
    void CheckFacilitiesAvailable(float elapseSeconds);
    void ResumeFacilities();
    engine::Sequence AddFacilitiesSequence(const DRArena* row);
    engine::Sequence FacilityBuildSequence(int index);
    engine::Sequence ResumeFacilitySequence(int traineeId, int facilityIndex);
    int DrawRestInterval() const;
    int FacilityCount() const;
    // Path below the arena of the container that holds station `index`, or nothing.
    std::optional<std::string> FacilityContainerPath(int index) const;
    // The station of a trainee that has left the arena: free, still, and no longer resting.
    void ReleaseFacility(int index);
    void ReleaseLostTrainees();
    // Entity id of the trainee at the resting station, 0 when none rests.
    int RestingTraineeId() const;

    engine::SequenceHandle m_AddFacilitiesCor;
    std::optional<int> m_BuildingSoundId;
    const DRDecorate* m_FacilityDecoration = nullptr;
    const DRDecorate* m_FloorDecoration = nullptr;
    std::map<int, Facility*> m_Facilities;
    std::map<int, BuildEffect*> m_BuildEffects;
    // Entity id of each training trainee -> its station index.
    std::map<int, int> m_TrainingTraineeId;
    int m_DisabledFacilityIndex = -1;
    int m_TraineeRestCheckIntervalMin = 0;
    int m_TraineeRestCheckIntervalMax = 0;
    float m_TraineeRestDuration = 0.0f;
    float m_TraineeRestCheckTimer = 0.0f;
    int m_TraineeRestCheckInterval = 0;
    int m_TraineeTouchTimes = 1;
    bool m_TraineeRestingClicked = false;
    bool m_ClickSubscribed = false;
};

// Lifting rocks: trainees hold the rocks a station decoration gives.
class LiftRockArena : public NotFixedArena
{
public:
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration) override;
};

// Sword stands: trainees hold the decorated sword.
class SwordArena : public NotFixedArena
{
public:
    void ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration) override;
};

// Archery targets: trainees hold the decorated bows and arrows.
class ArcheryArena : public NotFixedArena
{
public:
    void ChangeDecorationForTrainee(Trainee* trainee, const DRDecorate& decoration) override;
};

} // namespace Pavondel2
