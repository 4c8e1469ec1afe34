#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <vector>

namespace engine
{
class SceneObject;
class Transform;
} // namespace engine

namespace Pavondel2
{

class ExcerciseArea;
class ExclusiveArea;
class InnerTraineeArea;
class InnerTraineePanel;
class TrainingArea;
class WriteArea;

// The layout of one club, authored on the root of the club scene template: the extent, the anchors
// the visitors, staff and props use, and the club's areas. Anchors are transforms of the template
// (their names double as attach paths for the staff hung under them).
//
// The reception areas are authored as objects; their area components arrive with the visitors, and
// until then these fields hold the objects.
class GameSceneConfigs : public engine::Component
{
public:
    // Template fields: "Boundary" {"center": [x, y, z], "size": [w, h, d]}; every anchor and area a
    // path below the root; the arrays lists of paths; the two sizes as numbers.
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    engine::Bounds Boundary;
    engine::Transform* ChiefPostion = nullptr;
    engine::Vector2 RegisteredTrainerSize{1.1f, 1.39f};
    float RegisteredTrainerY = 0.4f;
    engine::Transform* SpawnPositionLeft = nullptr;
    engine::Transform* SpawnPositionRight = nullptr;
    engine::Transform* WayPointLeftDoor = nullptr;
    engine::Transform* WayPointMidDoorEntrance = nullptr;
    engine::Transform* WayPointMidDoorExit = nullptr;
    engine::Transform* WayPointRightDoor = nullptr;
    std::vector<engine::SceneObject*> RegisteredAreas;
    std::vector<TrainingArea*> TrainingAreas;
    engine::Transform* RecruitPosition = nullptr;
    engine::Transform* InnerDoorPosition = nullptr;
    engine::Transform* TransformPoint = nullptr;
    InnerTraineePanel* TransformPanel = nullptr;
    InnerTraineeArea* ForceArea = nullptr;
    InnerTraineeArea* AgilityArea = nullptr;
    InnerTraineeArea* SkillArea = nullptr;
    engine::Transform* CarSpawnPosition = nullptr;
    engine::Transform* CarStopPosition = nullptr;
    engine::Transform* CarLeavePosition = nullptr;
    // Optional corners: null in a club without them.
    Pavondel2::ExclusiveArea* ExclusiveArea = nullptr;
    Pavondel2::ExcerciseArea* ExcerciseArea = nullptr;
    Pavondel2::WriteArea* WriteArea = nullptr;
    std::vector<engine::Transform*> TotorPositions;
    engine::Transform* GiftBoySpawnPosition = nullptr;
    engine::Transform* GiftBoyEndPosition = nullptr;
    // The grade title board's object (its sprite renderer shows the title); optional.
    engine::SceneObject* GradeBoard = nullptr;
    std::vector<engine::Transform*> RobberPositions;
    std::vector<engine::Transform*> StatuePositions;
};

} // namespace Pavondel2
