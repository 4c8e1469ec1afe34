#pragma once

#include "engine/core/Vector.h"
#include "game/data/Enums.h"

#include <functional>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2
{

// What a figure is doing; the scene picks its look from it.
enum class AdventurerPose
{
    Wait,
    Walk,
    Hop,
    OnStone,
    Strike,
    Crawl,
    Fall,
    Die,
    Win,
};

// One figure of a run: a trainee of the inner pool sent out with the group.
struct Adventurer
{
    int EntityId = 0;
    int RoleId = 0;
    AdventureType Type = AdventureType::None;
    float X = 0.0f;
    float Y = 0.0f;
    bool Dead = false;
    // The squash and stretch of a hop, the tilt of a fall (degrees), and what it is doing.
    float Scale = 1.0f;
    float Rotation = 0.0f;
    AdventurerPose Pose = AdventurerPose::Wait;
    // Its death has played out: the figure is gone from the scene.
    bool Gone = false;
};

// A point of an obstacle lane in world units. Stones: Kind 1 carries a whirlpool. Mountain waypoints:
// 0 plain ground, 1 a climb, 2 a way down. Doors: unused.
struct LanePoint
{
    float X = 0.0f;
    float Y = 0.0f;
    int Kind = 0;
};

// Where an area's figures go, from its template: the lanes of an obstacle area (each in walking
// order), the box where the survivors gather, the point the start area's front marches to, and the
// destination's box every arrival passes through.
struct AreaGeometry
{
    std::vector<std::vector<LanePoint>> Lanes;
    engine::Vector2 EndCentre;
    engine::Vector2 EndSize{2.5f, 6.0f};
    float MarchToX = 0.0f;
    engine::Vector2 Waypoint;
    engine::Vector2 WaypointSize{1.0f, 1.0f};
    float DoorWidth = 0.45f;
};

// A one-off effect the area asks the scene to show: a ghost rising where an adventurer died, or a
// spike trap shooting up under one.
struct AdventureEffect
{
    enum class Kind
    {
        Ghost,
        Spike,
    };
    Kind What = Kind::Ghost;
    float X = 0.0f;
    float Y = 0.0f;
    float Seconds = 0.0f;
};

// One area of a run: the start area (None), an obstacle area (Force: stone doors, Agility: stone
// river, Skill: mountain) or the destination. Obstacle areas send the group in waves, one adventurer
// per lane; the doomed die on the way (drowned in a whirlpool, speared by a spike, fallen off the
// mountain), the others gather on the far side.
class AdventureArea
{
public:
    // Seconds of the pieces of a crossing.
    static constexpr float MoveSpeed = 2.0f;
    static constexpr float JumpSeconds = 0.3f;
    static constexpr float JumpOffset = 0.25f;
    static constexpr float StaySeconds = 0.5f;
    static constexpr float TiltSeconds = 0.4f;
    static constexpr float FallSeconds = 0.6f;
    static constexpr float StrikeSeconds = 0.5f;
    static constexpr float SpikeSeconds = 0.5f;
    static constexpr float DieSeconds = 0.6f;
    static constexpr float GhostSeconds = 1.2f;
    // A striker stops this far short of its door.
    static constexpr float StoneGap = 0.3f;

    explicit AdventureArea(AdventureType type, float width = 10.8f);

    AdventureType Type() const { return m_Type; }
    float Width() const { return m_Width; }
    // Left edge in the run's row of areas.
    float Left() const { return m_Left; }
    void SetLeft(float left);
    // The lanes and boxes in world units; without them the area uses plain lanes across its width.
    void SetGeometry(AreaGeometry geometry);
    const AreaGeometry& Geometry() const { return m_Geometry; }
    // The plain lanes of an area of that kind at that left edge and width.
    static AreaGeometry DefaultGeometry(AdventureType type, float left, float width);

    bool Adventuring() const { return m_Adventuring; }
    bool AdventureCompleted() const { return m_AdventureCompleted; }
    const std::vector<int>& DeadAdventurersId() const { return m_DeadAdventurersId; }

    // Lanes of a wave and the pause between waves at that game speed; the river never waits less
    // than a second.
    static int WaveSize(AdventureType type);
    static float WaveInterval(AdventureType type, float gameSpeed);

    // Sends the group in. deadCount of them (drawn) die here; `onDeath` reports each at the moment
    // it dies.
    void Enter(const std::vector<Adventurer*>& adventurers, int deadCount, float gameSpeed,
               engine::Random& random, std::function<void(Adventurer*)> onDeath);
    // Game time; the area completes once every adventurer has arrived or died.
    void Update(float elapseSeconds);
    void Reset();

    // Game seconds from its wave's start until the adventurer is done here (arrived, or dead and,
    // where the area waits for it, its ghost gone); 0 for one not sent.
    float PlannedSeconds(int entityId) const;
    // Seconds after entry at which its wave leaves.
    float LeaveSeconds(int entityId) const;
    // Door i of lane j is broken while its breaker has not passed it.
    bool DoorBroken(size_t lane, size_t door) const;
    // The whirlpool of stone i of lane j is spinning (someone is drowning in it).
    bool SwirlSpinning(size_t lane, size_t stone) const;
    // Effects asked for since the last call.
    std::vector<AdventureEffect> TakeEffects();

    // Right-most / left-most of the group; the earlier one on a tie; null for none.
    static Adventurer* GetMostRightAdventure(const std::vector<Adventurer*>& adventurers);
    static Adventurer* GetMostLeftAdventure(const std::vector<Adventurer*>& adventurers);

private:
    struct Step
    {
        enum class Kind
        {
            Walk,
            Hop,
            Rest,
            Strike,
            Crawl,
            Tilt,
            Sink,
            Spike,
            Die,
            Ghost,
            Win,
        };
        Kind What = Kind::Walk;
        engine::Vector2 To;
        float Seconds = 0.0f;
        // The door struck or the stone whose whirlpool takes it: (lane, index).
        int Lane = -1;
        int Index = -1;
        // The adventurer's death is reported when this step ends.
        bool Death = false;
        // The area stops waiting for this adventurer when this step ends.
        bool Release = false;
    };
    struct Crossing
    {
        Adventurer* Who = nullptr;
        float Start = 0.0f;
        std::vector<Step> Steps;
        size_t Current = 0;
        float Elapsed = 0.0f;
        engine::Vector2 From;
        bool Started = false;
        bool Released = false;
        bool Done = false;
    };
    struct DoorState
    {
        Adventurer* Breaker = nullptr;
    };

    void Plan(Crossing& c, size_t lane, size_t arrival, bool doomed, engine::Random& random);
    void PlanDestination(Crossing& c, size_t arrival, engine::Random& random);
    engine::Vector2 EndPosition(size_t index, bool middle);
    void Advance(Crossing& c, float dt);
    void BeginStep(Crossing& c);
    void EndStep(Crossing& c, const Step& step);
    static void AddMove(std::vector<Step>& steps, Step::Kind kind, engine::Vector2 from, engine::Vector2 to,
                        float speed);

    AdventureType m_Type;
    float m_Width;
    float m_Left = 0.0f;
    AreaGeometry m_Geometry;
    bool m_HasGeometry = false;
    bool m_Adventuring = false;
    bool m_AdventureCompleted = false;
    float m_Time = 0.0f;
    std::vector<int> m_DeadAdventurersId;
    std::vector<Crossing> m_Crossings;
    std::vector<std::vector<DoorState>> m_Doors;
    std::vector<std::vector<bool>> m_Swirls;
    std::vector<engine::Vector3> m_CachedEnd;
    std::vector<AdventureEffect> m_Effects;
    std::function<void(Adventurer*)> m_OnDeath;
};

} // namespace Pavondel2
