#pragma once

#include "engine/core/Vector.h"
#include "game/data/Enums.h"
#include "game/frame/entity/Entity.h"

#include <array>
#include <memory>
#include <vector>

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRSculptureUpgrade;
class StatueInfo;

class DRRole;
class ExcerciseTutorItem;
class GameSceneConfigs;
class GameSceneData;
class InnerTraineeArea;
class Trainee;
class RecruitTrainer;
class RegisteredArea;
class Robber;
class RobberInfo;
class TrainingArea;
class Tutor;
class WriteAreaItem;

// The club itself: the background entity of one club location. It drives the club's areas through
// the entity life cycle and the frame, shows the recruiter and the tutors, keeps
// the children attached to it, and answers where visitors, quests and the tutorial should go.
// Shown by the business mode from the asset name of the club's Map row.
class GameScene : public Entity
{
public:
    GameScene();
    ~GameScene() override;

    // The club scene keeps its own layer when hidden.
    bool RestoreLayer() const { return false; }
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // Regaining focus catches up on the conversions that ended meanwhile.
    void OnApplicationFocus(bool hasFocus) override;

    // Null only before the first showing (or on a template without the configs).
    const GameSceneConfigs* Configs() const { return m_Configs; }
    const std::shared_ptr<GameSceneData>& Data() const { return m_Data; }
    // Every area has finished its own setting up and the staff the areas need is there; latched.
    bool Ready();

    const std::vector<Tutor*>& Tutors() const { return m_Tutors; }
    RecruitTrainer* GetRecruitTrainer() const { return m_RecruitTrainer; }
    int TutorCount() const { return m_TutorCount; }

    // ---- Queries ----
    TrainingArea* GetTrainingArea(ArenaType type) const;
    TrainingArea* GetTrainingArea(int index) const;
    TrainingArea* GetEmptyTrainingArea() const;
    engine::Vector3 GetMidDoorEntrancePosition() const;
    engine::Vector3 GetMidDoorExitPosition() const;
    engine::Vector3 GetInnerDoorEntrancePosition() const;
    engine::Vector3 GetWaitForConvertedPosition() const;
    Tutor* GetTutorByTutorId(int tutorId) const;
    Tutor* FindAvailableTutor() const;
    bool IsAllTutorsShowCompleted() const;
    ExcerciseTutorItem* FindExcerciseItem(int position) const;
    WriteAreaItem* FindWriteAreaItem(int position) const;
    engine::Vector3 GetBoardPosition() const;

    // ---- reception areas and clerks (public) ----
    // The club's reception counters in scene order (a counter without its component is left out).
    const std::vector<RegisteredArea*>& RegisteredAreas() const { return m_RegisteredAreas; }
    // The counter a new visitor should go to: the first until it is full, then a later one with
    // clerks and room. Null only in a club without counters.
    RegisteredArea* GetRegisteredArea() const;
    // The first counter on that side, or null.
    RegisteredArea* GetRegisteredArea(AreaPosition position) const;
    // The desk rest, forwarded to the counter that holds the desk; nothing for a desk no counter has.
    void StopReception(int desk);
    void ResumeReception(int desk);
    void UpdateReceptionProgress(int desk, float value);
    // ---- recruiter, chief and pointer hand (public) ----

    // ---- inner pool (public) ----
    // The three rooms in the order Force, Agility, Skill (a room the template lacks is left out).
    std::vector<InnerTraineeArea*> InnerAreas() const;
    // The same in place, with a null for a missing room: for the frame's walk, which allocates nothing.
    std::array<InnerTraineeArea*, 3> InnerAreaSlots() const;
    InnerTraineeArea* GetInnerArea(AdventureType type) const;
    // Every open room shows its figures (the business mode calls it once the visitors are back).
    void ShowInnerTrainees();
    // A shown figure joins the room of its kind.
    void ShowInnerTrainee(Trainee* trainee);
    // The conversions of the current club are caught up and queued again, and the rooms recount.
    void StartTransformTask();

    // ---- robbers (public) ----
    // The robbers standing in the club, in the order they were shown.
    const std::vector<Robber*>& Robbers() const { return m_Robbers; }
    // The robber on that spot that still takes taps, or null.
    Robber* RobberAt(int spot) const;
    // A robber the player has not tapped yet, else the first; null without robbers.
    Robber* FindRobber(const RobberInfo& info) const;
    // Every robber leaves at once (the wave ended peacefully).
    void HideAllRobbers();

private:
    // ---- reception areas and clerks (private) ----
    // The club scene's life cycle, as the counters see it.
    void InitRegisteredAreas();
    void ShowRegisteredAreas();
    void HideRegisteredAreas();
    void UpdateRegisteredAreas(float elapseSeconds, float realElapseSeconds);
    // Clerks reach every counter on attach and only their own side's on detach.
    void AttachToRegisteredAreas(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                                 const std::any& userData);
    void DetachFromRegisteredAreas(framework::EntityLogic* childEntity, const std::any& userData);
    bool RegisteredAreasReady() const;
    RegisteredArea* FindReceptionArea(int desk) const;

    std::vector<RegisteredArea*> m_RegisteredAreas;
    std::vector<Robber*> m_Robbers;
    // ---- recruiter, chief and pointer hand (private) ----
    // The chief stands at ChiefPostion, hung under the scene.
    void ShowChief();
    // One statue per won sculpture, at the statue places in table order.
    void ShowStatues();

    void ShowTutors();
    void ShowTutorAt(const DRRole& role, int index);
    void ShowRecruitTrainer();
    void CheckNewBook();
    // The board shows the last grade title won; a title not announced yet opens its popup first and the
    // board waits for it (OnGradeClosed).
    void UpdateGradeBoard();
    void OnGradeClosed();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void OnBuildArena(const framework::GameEventArgs& e);
    void OnUnlockTutor(const framework::GameEventArgs& e);
    // Hands an exercise- or writing-time bonus to those corners.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue);

    std::shared_ptr<GameSceneData> m_Data;
    GameSceneConfigs* m_Configs = nullptr;
    bool m_Ready = false;
    const DRRole* m_RoleRecruit = nullptr;
    RecruitTrainer* m_RecruitTrainer = nullptr;
    std::vector<Tutor*> m_Tutors;
    int m_TutorCount = 0;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
