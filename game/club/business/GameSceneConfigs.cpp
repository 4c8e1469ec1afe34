/*
 * Fills the layout of one club from the JSON fields of its template. Deserialize first holds the
 * keys against a fixed list, then reads the extent and the two plain sizes straight into the
 * members, and passes the anchors, areas and boards to the TemplateReferences for binding by path.
 * ReadBoundary handles the nested extent object and checks its keys in the same strict way. An
 * unknown key or a malformed extent leaves by a JsonException, so a caller that catches one must
 * not count on a complete layout.
 */
#include "game/club/business/GameSceneConfigs.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/people/InnerTraineeArea.h"
#include "game/club/people/InnerTraineePanel.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/WriteArea.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace Pavondel2
{

namespace
{

// An absent or null "Boundary" returns early and leaves the bounds as they were, so the extent is
// optional. Anything else must be an object holding no keys but the two named below.
void ReadBoundary(const engine::JsonValue& fields, engine::Bounds& out)
{
    const auto it = fields.find("Boundary");
    if (it == fields.end() || it->is_null())
    {
        return;
    }
    // An array such as [0, 0, 0] is turned away here, because the key loop and the two reads below
    // look members up by name.
    if (!it->is_object())
    {
        throw engine::JsonException("JSON member 'Boundary' must be an object with 'center' and 'size'.");
    }
    for (const auto& [key, value] : it->items())
    {
        (void)value;
        // Here "centre" throws with the offending key in the message, where a lookup by name would
        // just not find "center".
        if (key != "center" && key != "size")
        {
            throw engine::JsonException("JSON member 'Boundary' has the unknown key '" + key + "'.");
        }
    }
    engine::ReadVector3Field(*it, "center", out.center);
    engine::ReadVector3Field(*it, "size", out.size);
    // One negative component is enough to throw: [10, -1, 5] fails while the flat [10, 0, 5]
    // passes. The test comes after the reads, so the bounds already hold the rejected values when
    // the exception leaves.
    if (out.size.x < 0.0f || out.size.y < 0.0f || out.size.z < 0.0f)
    {
        throw engine::JsonException("JSON member 'Boundary' has a negative size.");
    }
}

} // namespace

// The whole key check comes before the first member is written, so a template rejected for an
// unknown key leaves the members at the defaults from the header.
void GameSceneConfigs::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // Keys are matched by exact spelling, case included. A new field needs its name both here and
    // in a read or bind call below: without the entry here a template that uses it throws, and
    // without the call its value is accepted but goes nowhere. The set is static, so it is built
    // once and shared by later calls.
    static const std::unordered_set<std::string> known = {"Boundary",
                                                          "ChiefPostion",
                                                          "RegisteredTrainerSize",
                                                          "RegisteredTrainerY",
                                                          "SpawnPositionLeft",
                                                          "SpawnPositionRight",
                                                          "WayPointLeftDoor",
                                                          "WayPointMidDoorEntrance",
                                                          "WayPointMidDoorExit",
                                                          "WayPointRightDoor",
                                                          "RegisteredAreas",
                                                          "TrainingAreas",
                                                          "RecruitPosition",
                                                          "InnerDoorPosition",
                                                          "TransformPoint",
                                                          "TransformPanel",
                                                          "ForceArea",
                                                          "AgilityArea",
                                                          "SkillArea",
                                                          "CarSpawnPosition",
                                                          "CarStopPosition",
                                                          "CarLeavePosition",
                                                          "ExclusiveArea",
                                                          "ExcerciseArea",
                                                          "WriteArea",
                                                          "TotorPositions",
                                                          "GiftBoySpawnPosition",
                                                          "GiftBoyEndPosition",
                                                          "GradeBoard",
                                                          "RobberPositions",
                                                          "StatuePositions"};
    for (const auto& [key, value] : fields.items())
    {
        (void)value;
        if (!known.contains(key))
        {
            // A misspelt anchor would otherwise leave a silent hole in the club's layout.
            throw engine::JsonException("GameSceneConfigs has no field '" + key + "'.");
        }
    }

    ReadBoundary(fields, Boundary);
    refs.Bind(fields, "ChiefPostion", ChiefPostion);
    engine::ReadVector2Field(fields, "RegisteredTrainerSize", RegisteredTrainerSize);
    engine::ReadMember(fields, "RegisteredTrainerY", RegisteredTrainerY);
    refs.Bind(fields, "SpawnPositionLeft", SpawnPositionLeft);
    refs.Bind(fields, "SpawnPositionRight", SpawnPositionRight);
    refs.Bind(fields, "WayPointLeftDoor", WayPointLeftDoor);
    refs.Bind(fields, "WayPointMidDoorEntrance", WayPointMidDoorEntrance);
    refs.Bind(fields, "WayPointMidDoorExit", WayPointMidDoorExit);
    refs.Bind(fields, "WayPointRightDoor", WayPointRightDoor);
    // These are bound as plain scene objects. GameScene::InitRegisteredAreas later looks for the
    // area component on them and passes over the entries that have none.
    refs.BindList(fields, "RegisteredAreas", RegisteredAreas);
    refs.BindList(fields, "TrainingAreas", TrainingAreas);
    refs.Bind(fields, "RecruitPosition", RecruitPosition);
    refs.Bind(fields, "InnerDoorPosition", InnerDoorPosition);
    refs.Bind(fields, "TransformPoint", TransformPoint);
    refs.Bind(fields, "TransformPanel", TransformPanel);
    refs.Bind(fields, "ForceArea", ForceArea);
    refs.Bind(fields, "AgilityArea", AgilityArea);
    refs.Bind(fields, "SkillArea", SkillArea);
    refs.Bind(fields, "CarSpawnPosition", CarSpawnPosition);
    refs.Bind(fields, "CarStopPosition", CarStopPosition);
    refs.Bind(fields, "CarLeavePosition", CarLeavePosition);
    // Inside this class the names ExclusiveArea, ExcerciseArea and WriteArea mean the data
    // members, which is why the header writes their types with the namespace in front.
    refs.Bind(fields, "ExclusiveArea", ExclusiveArea);
    refs.Bind(fields, "ExcerciseArea", ExcerciseArea);
    refs.Bind(fields, "WriteArea", WriteArea);
    refs.BindList(fields, "TotorPositions", TotorPositions);
    refs.Bind(fields, "GiftBoySpawnPosition", GiftBoySpawnPosition);
    refs.Bind(fields, "GiftBoyEndPosition", GiftBoyEndPosition);
    refs.Bind(fields, "GradeBoard", GradeBoard);
    refs.BindList(fields, "RobberPositions", RobberPositions);
    // The order of this list matters: GameScene::ShowStatues fills the places from the front, one
    // for each sculpture the player holds.
    refs.BindList(fields, "StatuePositions", StatuePositions);
}

} // namespace Pavondel2
