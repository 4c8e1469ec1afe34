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

// One writing desk of the club's writing corner. It owns the running copy: it advances the progress
// each frame (faster during the writing speed-up), tells the writing form through WriteItemTickArgs,
// moves the saved start back every 2 s so that speed-up time survives a restart, and sends the
// writer back to the hall when the copy is done. The claim (the double-book offer) clears the start.
//
// Template type "WriteAreaItem"; fields "LockObject", "BookOpen", "Bubble": paths of the objects
// shown while the desk is locked, while a copy runs and once a copy waits to be claimed.
class WriteAreaItem : public engine::Component
{
public:
    // Progress at or below this counts as no copy running.
    static constexpr double RunningThreshold = 0.00001;
    // Seconds between two saves of the moved start.
    static constexpr float SaveInterval = 2.0f;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // By the corner: once, at every showing and hiding of the club scene, and every frame.
    void Init(int position);
    void OnShow(GameScene* scene);
    void OnHide();
    void OnUpdate(float elapseSeconds);

    int Position() const { return m_Position; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }
    engine::SceneObject* LockObject() const { return m_LockObject; }
    engine::SceneObject* BookOpen() const { return m_BookOpen; }
    engine::SceneObject* Bubble() const { return m_Bubble; }
    // "Write_CD" of the desk in seconds.
    int CdTime() const { return m_CdTime; }
    int WriteTimeAddition() const { return m_WriteTimeAddition; }
    // Seconds of progress of the running copy; -1 when none runs.
    double PassTime() const { return m_PassTime; }
    // The writing figure, or null.
    Pavondel2::Tutor* Tutor() const { return m_Tutor; }
    // CdTime plus the sculpture addition.
    int GetRealWriteTime() const { return m_CdTime + m_WriteTimeAddition; }

    // A tutor whose saved job is this desk (its restore): it goes to the desk.
    void StartWrite(Pavondel2::Tutor* tutor);
    // The copy ends at the next update (the tutorial's shortcut).
    void FinishWrite();
    // A writing-time upgrade: applied while a writer is held; a desk without one waits for its next showing.
    void OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue);

private:
    void Subscribe();
    void Unsubscribe();
    void OnRoleWrite(const framework::GameEventArgs& e);
    void OnDoubleBookFormClosed(const framework::GameEventArgs& e);
    // The copy is over: the writer goes back and is freed, the bubble shows.
    void EndCopy();
    void ReleaseTutor();

    engine::SceneObject* m_LockObject = nullptr;
    engine::SceneObject* m_BookOpen = nullptr;
    engine::SceneObject* m_Bubble = nullptr;
    int m_Position = 0;
    int m_CdTime = 0;
    double m_PassTime = -1.0;
    Pavondel2::Tutor* m_Tutor = nullptr;
    float m_SaveInterval = 0.0f;
    engine::Transform* m_CachedTransform = nullptr;
    int m_WriteTimeAddition = 0;
    GameScene* m_Scene = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
