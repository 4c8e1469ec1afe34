#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/data/Enums.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class SpriteRenderer;
class TextMesh;
class Transform;
class TweenAnimation;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class DRRole;
class ProgressBar;
class Trainee;

// One inner room of the club scene: the trainees of one advanced kind stand in it (up to 15 figures),
// with its count and capacity, a locked look while the room is closed, and the bar of the running
// conversion. Converted trainees come in with plain looks and change clothes once the conversion form
// has closed.
//
// Template type "InnerTraineeArea"; fields "adventureType" (1 Force, 2 Agility, 3 Skill), "imgFlag",
// "imgAreas" (list), "clothTrans" (list), "txtLock", "lockAreaSprite" and "lockFlagSprite" (Scene
// atlas names), "waitPosition", "adventurerAreaSize" [w, h], "panelCount", "txtCount", "txtTotal",
// "progress" (an object with a ProgressBar).
class InnerTraineeArea : public engine::Component
{
public:
    static constexpr int MaxInnerCount = 15;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    Pavondel2::AdventureType AdventureType() const { return m_AdventureType; }
    const std::vector<Trainee*>& Trainees() const { return m_Trainees; }
    // The sculpture bonus on the conversion time, read each time (negative shortens it).
    float SculptureAddition() const;
    float TransformDuration() const { return m_TransformDuration; }

    void OnInit();
    void OnShow();
    void OnHide();
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    void ChangeLockState(bool locked);
    void UpdateInnerTraineeCount();
    void ShowInnerTrainees();
    void AddInnerTrainee(Trainee* trainee);
    // A figure hidden by someone else leaves the list.
    void RemoveInnerTrainee(const Trainee* trainee);
    engine::Vector3 GetAvailableAdventurerPosition(int index);
    // The fill of the running conversion at `now`'s wall clock; none while nothing runs.
    std::optional<float> ConversionFill() const;

    engine::SpriteRenderer* ImgFlag = nullptr;
    std::vector<engine::SpriteRenderer*> ImgAreas;
    std::vector<engine::SceneObject*> ClothTrans;
    engine::TextMesh* TxtLock = nullptr;
    std::string LockAreaSprite;
    std::string LockFlagSprite;
    engine::Transform* WaitPosition = nullptr;
    engine::Vector2 AdventurerAreaSize{3.5f, 3.0f};
    engine::SceneObject* PanelCount = nullptr;
    engine::TextMesh* TxtCount = nullptr;
    engine::TextMesh* TxtTotal = nullptr;
    ProgressBar* Progress = nullptr;

private:
    void ShowInnerTrainee(const DRRole& role, int index);
    const DRRole* DrawRole(bool advancedLook) const;
    void OnConvertTrainees(const framework::GameEventArgs& e);
    void OnAddInnerCapacity(const framework::GameEventArgs& e);
    void OnConsumeInnerTrainee(const framework::GameEventArgs& e);
    engine::Sequence ChangeClothSequence(int targetCount, int count, int fresh);

    Pavondel2::AdventureType m_AdventureType = Pavondel2::AdventureType::None;
    std::vector<engine::Vector3> m_AdventurerPositions;
    std::vector<Trainee*> m_Trainees;
    SpriteRef m_OriginalAreaSprite;
    SpriteRef m_OriginalFlagSprite;
    float m_Current = 0.0f;
    float m_Interval = 5.0f;
    float m_TransformDuration = 15.0f;
    engine::TweenAnimation* m_AnimationCountLight = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
