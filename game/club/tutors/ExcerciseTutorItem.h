#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{
class SceneObject;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRSculptureUpgrade;
class GameScene;
class StatueInfo;
class Tutor;

// One exercise spot of the club's exercise corner: a tutor exercising at this place sits here.
// The spot follows the saved keys and the tutor events; it never saves anything itself.
//
// Template type "ExcerciseTutorItem"; field "LockObject": the path of the object shown while the
// place is locked.
class ExcerciseTutorItem : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // By the corner: once, and at every showing and hiding of the club scene.
    void Init(int position);
    void OnShow(GameScene* scene);
    void OnHide();

    int Position() const { return m_Position; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }
    // The tutor figure at the spot, or null.
    Pavondel2::Tutor* Tutor() const { return m_Tutor; }
    engine::SceneObject* LockObject() const { return m_LockObject; }
    // "Exp_CD" in seconds.
    int CdTime() const { return m_CdTime; }
    int ExerciseTimeAddition() const { return m_ExerciseTimeAddition; }
    // CdTime plus the sculpture addition.
    int GetRealExerciseTime() const { return m_CdTime + m_ExerciseTimeAddition; }

    // A tutor whose saved job is this place (its restore): it goes to the spot.
    void StartExercise(Pavondel2::Tutor* tutor);
    // An exercise-time upgrade: applied to the tutor held here; an empty spot waits for its next showing.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue);
    // The lock object is shown while too few tutors are bought for this place.
    void UpdateLock();

private:
    void Subscribe();
    void Unsubscribe();
    void OnRoleExercise(const framework::GameEventArgs& e);
    void OnUnlockTutor(const framework::GameEventArgs& e);
    void OnTutorEndExercise(const framework::GameEventArgs& e);

    engine::SceneObject* m_LockObject = nullptr;
    int m_CdTime = 0;
    Pavondel2::Tutor* m_Tutor = nullptr;
    int m_Position = 0;
    engine::Transform* m_CachedTransform = nullptr;
    int m_ExerciseTimeAddition = 0;
    GameScene* m_Scene = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
