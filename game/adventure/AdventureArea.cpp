/*
 * Plans how a group of adventurers crosses one area and then plays the plan back over time. Enter
 * chooses who will die and gives each adventurer a Crossing, a list of timed steps with a start
 * time; Update spends the elapsed time on those steps and writes position, pose, scale and death
 * straight onto the adventurers. Doors, swirls and effects are changed as steps begin and end, for
 * a view to read. Geometry must be set before Enter, because the steps copy its coordinates. The
 * crossings hold plain pointers, so the adventurers must outlive them until Reset or the next
 * Enter.
 */
#include "game/adventure/AdventureArea.h"

#include "engine/core/Random.h"
#include "game/adventure/AdventureRules.h"
#include "game/adventure/SamplingAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

// The types that can kill and that send their adventurers lane by lane; in the others the whole
// group sets off together.
bool IsObstacle(AdventureType type)
{
    return type == AdventureType::Force || type == AdventureType::Agility || type == AdventureType::Skill;
}

float Distance(engine::Vector2 a, engine::Vector2 b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace

AdventureArea::AdventureArea(AdventureType type, float width)
    : m_Type(type), m_Width(width), m_Geometry(DefaultGeometry(type, 0.0f, width))
{
}

void AdventureArea::SetLeft(float left)
{
    m_Left = left;
    // Only the default layout follows the new left edge. A geometry given through SetGeometry
    // keeps its own coordinates.
    if (!m_HasGeometry)
    {
        m_Geometry = DefaultGeometry(m_Type, left, m_Width);
    }
}

void AdventureArea::SetGeometry(AreaGeometry geometry)
{
    m_Geometry = std::move(geometry);
    m_HasGeometry = true;
}

AreaGeometry AdventureArea::DefaultGeometry(AdventureType type, float left, float width)
{
    AreaGeometry g;
    // Places scale with the width. With left 0 and width 20 the group gathers around x 18.5, a
    // march ends at 19 and the waypoint lies at 6.
    g.EndCentre = {left + width - 1.5f, 0.0f};
    g.MarchToX = left + width - 1.0f;
    g.Waypoint = {left + width * 0.3f, 0.0f};
    switch (type)
    {
    case AdventureType::Force:
        // Six rows from y -2.5 to 2.5, one apart, with two doors each at 30% and 60% of the width:
        // x 6 and 12 for a width of 20.
        for (int lane = 0; lane < 6; ++lane)
        {
            const float y = -2.5f + static_cast<float>(lane);
            g.Lanes.push_back({{left + width * 0.3f, y, 0}, {left + width * 0.6f, y, 0}});
        }
        break;
    case AdventureType::Agility:
        for (int lane = 0; lane < 3; ++lane)
        {
            const float y = -2.5f + 2.5f * static_cast<float>(lane);
            std::vector<LanePoint> stones;
            for (int stone = 0; stone < 4; ++stone)
            {
                // Four stones at 25, 38, 51 and 64% of the width. The kind alternates 0, 1, 0, 1,
                // so the second and fourth are those where Plan may let an adventurer sink.
                stones.push_back({left + width * (0.25f + 0.13f * static_cast<float>(stone)), y, stone % 2});
            }
            g.Lanes.push_back(stones);
        }
        break;
    case AdventureType::Skill:
        for (int lane = 0; lane < 3; ++lane)
        {
            const float y = -2.5f + 2.5f * static_cast<float>(lane);
            const float x = left + width * 0.3f;
            // A route that climbs two units and comes down again. The points of kind 1 are reached
            // crawling, and the single one of kind 2 is where a doomed adventurer dies.
            g.Lanes.push_back({{x, y, 0},
                               {x + 1.0f, y + 1.0f, 1},
                               {x + 2.0f, y + 2.0f, 1},
                               {x + 3.0f, y + 1.0f, 2},
                               {x + 4.0f, y, 0}});
        }
        break;
    default:
        break;
    }
    return g;
}

int AdventureArea::WaveSize(AdventureType type)
{
    // The numbers match the lane counts of DefaultGeometry. Enter does not ask here: it sends one
    // adventurer for each lane the geometry has.
    switch (type)
    {
    case AdventureType::Force:
        return 6;
    case AdventureType::Agility:
    case AdventureType::Skill:
        return 3;
    default:
        // The start area and the destination move the whole group at once.
        return 0;
    }
}

float AdventureArea::WaveInterval(AdventureType type, float gameSpeed)
{
    // A zero or negative speed counts as 1, which also keeps the divisions below valid. At speed 4
    // the waves are 1.125 seconds apart for Force and 0.5 for Skill, while Agility is held at its
    // floor of 1 second.
    const float speed = gameSpeed > 0.0f ? gameSpeed : 1.0f;
    switch (type)
    {
    case AdventureType::Force:
        return 4.5f / speed;
    case AdventureType::Agility:
        return std::max(1.0f, 2.0f / speed);
    case AdventureType::Skill:
        return 2.0f / speed;
    default:
        return 0.0f;
    }
}

Adventurer* AdventureArea::GetMostRightAdventure(const std::vector<Adventurer*>& adventurers)
{
    Adventurer* best = nullptr;
    for (Adventurer* a : adventurers)
    {
        // The strict comparison keeps the earlier adventurer when two share the same X. An empty
        // list gives null, which Enter checks for.
        if (best == nullptr || a->X > best->X)
        {
            best = a;
        }
    }
    return best;
}

Adventurer* AdventureArea::GetMostLeftAdventure(const std::vector<Adventurer*>& adventurers)
{
    Adventurer* best = nullptr;
    for (Adventurer* a : adventurers)
    {
        if (best == nullptr || a->X < best->X)
        {
            best = a;
        }
    }
    return best;
}

engine::Vector2 AdventureArea::EndPosition(size_t index, bool middle)
{
    // The index is the adventurer's arrival number, so each crossing asks for a place of its own.
    // The cache belongs to one run and Reset empties it. The destination gathers its group around
    // the middle, the obstacles use the right-hand pivot.
    const auto place = SamplingAlgorithm::CachedPlace(
        m_CachedEnd, index, m_Geometry.EndCentre, m_Geometry.EndSize,
        middle ? SamplingAlgorithm::Pivot::MiddleCenter : SamplingAlgorithm::Pivot::MiddleRight);
    // The data check keeps every box larger than the radius; a broken one still gathers the group.
    return place ? engine::Vector2{place->x, place->y} : m_Geometry.EndCentre;
}

void AdventureArea::AddMove(std::vector<Step>& steps, Step::Kind kind, engine::Vector2 from,
                            engine::Vector2 to, float speed)
{
    Step step;
    step.What = kind;
    step.To = to;
    // A walk from (0, 0) to (3, 4) at speed 2 takes 5 / 2 = 2.5 seconds. A speed of zero or less
    // gives a step of no length, which Advance finishes at once.
    step.Seconds = speed > 0.0f ? Distance(from, to) / speed : 0.0f;
    steps.push_back(step);
}

// Writes the whole crossing of one lane in advance, death included, so that playback decides
// nothing. A doomed adventurer's steps stop at the chosen point; a survivor's go on to its place
// at the end. The lane must have at least one point.
void AdventureArea::Plan(Crossing& c, size_t lane, size_t arrival, bool doomed, engine::Random& random)
{
    std::vector<Step>& steps = c.Steps;
    engine::Vector2 at{c.Who->X, c.Who->Y};
    auto push = [&steps](Step step) { steps.push_back(step); };

    const std::vector<LanePoint>& points = m_Geometry.Lanes[lane];
    const int count = static_cast<int>(points.size());
    int death = -1;
    if (doomed)
    {
        // One roll picks among the deadly points by remainder. With stones 1 and 3 as candidates,
        // a roll of 37 gives 37 % 2 = 1, so the adventurer dies at stone 3.
        const int r = random.Range(0, 100);
        std::vector<int> candidates;
        for (int i = 0; i < count; ++i)
        {
            const int kind = points[static_cast<size_t>(i)].Kind;
            // Any door of a row; a stone with a whirlpool; a way down of a route.
            if (m_Type == AdventureType::Force || (m_Type == AdventureType::Agility && kind == 1) ||
                (m_Type == AdventureType::Skill && kind == 2))
            {
                candidates.push_back(i);
            }
        }
        if (candidates.empty())
        {
            // A lane without a deadly point (a template error) still takes its doomed at the last one.
            candidates.push_back(count - 1);
        }
        death = candidates[static_cast<size_t>(r) % candidates.size()];
    }

    // Asked for even when the adventurer is doomed, although the branches that end in a death
    // return before using it.
    const engine::Vector2 end = EndPosition(arrival, false);
    // Marks the step planned last as the moment of death and adds a closing step on the same spot.
    // Without waiting, the area may complete at the death itself while the Die step still plays.
    // With waiting, used for the sunk, the crossing holds the area until the ghost's time is over.
    // At least one step must have been planned before.
    auto dieWithGhost = [&](bool waitForGhost)
    {
        steps.back().Death = true;
        steps.back().Release = !waitForGhost;
        Step die;
        die.What = waitForGhost ? Step::Kind::Ghost : Step::Kind::Die;
        die.To = steps.back().To;
        die.Seconds = waitForGhost ? GhostSeconds : std::max(DieSeconds, GhostSeconds);
        die.Release = waitForGhost;
        push(die);
    };

    for (int i = 0; i < count; ++i)
    {
        const LanePoint& p = points[static_cast<size_t>(i)];
        switch (m_Type)
        {
        case AdventureType::Agility:
        {
            Step hop;
            hop.What = Step::Kind::Hop;
            // An adventurer stands JumpOffset above the stone's own point. The later jump to the
            // bank takes the same offset off again.
            hop.To = {p.X, p.Y + JumpOffset};
            hop.Seconds = JumpSeconds;
            push(hop);
            if (i == death)
            {
                Step tilt;
                tilt.What = Step::Kind::Tilt;
                // Tilting also slides it from the raised standing place down to the stone's point,
                // and the sink then goes 0.7 further down.
                tilt.To = {p.X, p.Y};
                tilt.Seconds = TiltSeconds;
                push(tilt);
                Step sink;
                sink.What = Step::Kind::Sink;
                sink.To = {p.X, p.Y - 0.7f};
                sink.Seconds = FallSeconds;
                // Lane and Index tell BeginStep and EndStep which swirl to start and stop.
                sink.Lane = static_cast<int>(lane);
                sink.Index = i;
                push(sink);
                dieWithGhost(true);
                return;
            }
            Step rest;
            rest.What = Step::Kind::Rest;
            rest.To = hop.To;
            rest.Seconds = StaySeconds;
            push(rest);
            at = hop.To;
            break;
        }
        case AdventureType::Force:
        {
            // Walks stop StoneGap short of the door, and the strike is made from there.
            const engine::Vector2 before{p.X - StoneGap, p.Y};
            AddMove(steps, Step::Kind::Walk, at, before, MoveSpeed);
            at = before;
            Step strike;
            // At the fatal door the strike becomes a longer Spike step. EndStep records a breaker
            // only for Strike, so this door is not shown broken by the one it kills.
            strike.What = i == death ? Step::Kind::Spike : Step::Kind::Strike;
            strike.To = before;
            strike.Seconds = i == death ? StrikeSeconds + SpikeSeconds : StrikeSeconds;
            strike.Lane = static_cast<int>(lane);
            strike.Index = i;
            push(strike);
            if (i == death)
            {
                dieWithGhost(false);
                return;
            }
            break;
        }
        case AdventureType::Skill:
        {
            const engine::Vector2 to{p.X, p.Y};
            // The way to a fatal point is crawled as well, whatever its kind.
            AddMove(steps, p.Kind == 1 || i == death ? Step::Kind::Crawl : Step::Kind::Walk, at, to,
                    MoveSpeed);
            at = to;
            if (i == death)
            {
                dieWithGhost(false);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    if (m_Type == AdventureType::Agility)
    {
        // The jump onto the far bank, then a walk to its place.
        Step hop;
        hop.What = Step::Kind::Hop;
        // Lands on the left edge of the end box, at the height of the last stone without the
        // standing offset.
        hop.To = {m_Geometry.EndCentre.x - m_Geometry.EndSize.x / 2.0f, at.y - JumpOffset};
        hop.Seconds = JumpSeconds;
        push(hop);
        at = hop.To;
    }
    AddMove(steps, Step::Kind::Walk, at, end, MoveSpeed);
    if (m_Type == AdventureType::Agility)
    {
        // Being the last step, this rest is shown with the Wait pose instead of OnStone.
        Step rest;
        rest.What = Step::Kind::Rest;
        rest.To = end;
        rest.Seconds = StaySeconds;
        push(rest);
    }
    // A survivor counts as across only when its final step ends.
    steps.back().Release = true;
}

void AdventureArea::PlanDestination(Crossing& c, size_t arrival, engine::Random& random)
{
    const engine::Vector2 at{c.Who->X, c.Who->Y};
    // A random point in the box around the waypoint: a box 2 wide shifts x by at most 1 either
    // way. Braced initialisation evaluates left to right, so x is drawn before y and the same
    // random sequence gives the same path.
    const engine::Vector2 via{m_Geometry.Waypoint.x + random.Range(-m_Geometry.WaypointSize.x / 2.0f,
                                                                   m_Geometry.WaypointSize.x / 2.0f),
                              m_Geometry.Waypoint.y + random.Range(-m_Geometry.WaypointSize.y / 2.0f,
                                                                   m_Geometry.WaypointSize.y / 2.0f)};
    const engine::Vector2 end = EndPosition(arrival, true);
    AddMove(c.Steps, Step::Kind::Walk, at, via, MoveSpeed);
    AddMove(c.Steps, Step::Kind::Walk, via, end, MoveSpeed);
    c.Steps.back().Release = true;
}

void AdventureArea::Enter(const std::vector<Adventurer*>& adventurers, int deadCount, float gameSpeed,
                          engine::Random& random, std::function<void(Adventurer*)> onDeath)
{
    // Clears the last run first. The death callback has to be stored after this, because Reset
    // drops it.
    Reset();
    m_Adventuring = true;
    m_OnDeath = std::move(onDeath);
    m_Doors.clear();
    m_Swirls.clear();
    // One door state and one swirl flag for each lane point, in the same order as the geometry.
    // Steps index these tables without a range check, so they must be sized before any step runs.
    for (const auto& lane : m_Geometry.Lanes)
    {
        m_Doors.emplace_back(lane.size());
        m_Swirls.emplace_back(lane.size(), false);
    }
    std::vector<int> ids;
    for (const Adventurer* a : adventurers)
    {
        ids.push_back(a->EntityId);
    }
    // Deaths are drawn for obstacles only; elsewhere deadCount has no effect.
    m_DeadAdventurersId = IsObstacle(m_Type) ? AdventureRules::FillDeadAdventurersId(ids, deadCount, random)
                                             : std::vector<int>{};
    auto doomed = [this](const Adventurer* a)
    {
        return std::find(m_DeadAdventurersId.begin(), m_DeadAdventurersId.end(), a->EntityId) !=
               m_DeadAdventurersId.end();
    };

    if (!IsObstacle(m_Type) || m_Geometry.Lanes.empty())
    {
        const Adventurer* front = GetMostRightAdventure(adventurers);
        // Everyone moves by the same distance, so the formation is kept. With the front at x 4 and
        // MarchToX 19 the shift is 15, and one standing at 2 ends at 17. An empty group has no
        // front and the shift is 0.
        const float marchBy = front != nullptr ? m_Geometry.MarchToX - front->X : 0.0f;
        size_t arrival = 0;
        for (Adventurer* a : adventurers)
        {
            Crossing c;
            c.Who = a;
            if (m_Type == AdventureType::Destination)
            {
                PlanDestination(c, arrival, random);
            }
            else
            {
                // Each draws its own speed, from 90 to 110% of MoveSpeed, so equal distances take
                // different times.
                AddMove(c.Steps, Step::Kind::Walk, {a->X, a->Y}, {a->X + marchBy, a->Y},
                        MoveSpeed * random.Range(0.9f, 1.1f));
                c.Steps.back().Release = true;
            }
            ++arrival;
            m_Crossings.push_back(std::move(c));
        }
        return;
    }

    // Waves: each lane in turn takes the waiting adventurer nearest to its first point.
    const float interval = WaveInterval(m_Type, gameSpeed);
    // A copy, because those already sent are erased from it and the caller's list must stay whole.
    std::vector<Adventurer*> pending = adventurers;
    size_t sent = 0;
    int wave = 0;
    while (!pending.empty())
    {
        for (size_t lane = 0; lane < m_Geometry.Lanes.size() && !pending.empty(); ++lane)
        {
            const LanePoint& first = m_Geometry.Lanes[lane].front();
            auto nearest = pending.begin();
            for (auto it = pending.begin(); it != pending.end(); ++it)
            {
                // On equal distance the one earlier in the list goes first.
                if (Distance({(*it)->X, (*it)->Y}, {first.X, first.Y}) <
                    Distance({(*nearest)->X, (*nearest)->Y}, {first.X, first.Y}))
                {
                    nearest = it;
                }
            }
            Crossing c;
            c.Who = *nearest;
            // With six lanes, an interval of 4.5 and eight adventurers, six leave at 0 seconds and
            // the remaining two at 4.5.
            c.Start = static_cast<float>(wave) * interval;
            Plan(c, lane, sent, doomed(c.Who), random);
            m_Crossings.push_back(std::move(c));
            pending.erase(nearest);
            ++sent;
        }
        ++wave;
    }
}

void AdventureArea::BeginStep(Crossing& c)
{
    const Step& step = c.Steps[c.Current];
    // Taken from where the adventurer really stands, so a step continues from the end of the one
    // before without the plan storing its start.
    c.From = {c.Who->X, c.Who->Y};
    c.Elapsed = 0.0f;
    switch (step.What)
    {
    case Step::Kind::Walk:
        c.Who->Pose = AdventurerPose::Walk;
        break;
    case Step::Kind::Hop:
        c.Who->Pose = AdventurerPose::Hop;
        break;
    case Step::Kind::Rest:
        // A rest followed by more steps is a stop on a stone; the last one is the wait on the far
        // bank.
        c.Who->Pose = m_Type == AdventureType::Agility && c.Current + 1 < c.Steps.size()
                          ? AdventurerPose::OnStone
                          : AdventurerPose::Wait;
        break;
    case Step::Kind::Strike:
        c.Who->Pose = AdventurerPose::Strike;
        break;
    case Step::Kind::Spike:
        c.Who->Pose = AdventurerPose::Strike;
        // The effect appears where the adventurer stands and lasts as long as the whole step,
        // strike included.
        m_Effects.push_back({AdventureEffect::Kind::Spike, c.Who->X, c.Who->Y, step.Seconds});
        break;
    case Step::Kind::Crawl:
        c.Who->Pose = AdventurerPose::Crawl;
        break;
    case Step::Kind::Tilt:
    case Step::Kind::Sink:
        c.Who->Pose = AdventurerPose::Fall;
        // Tilt shares the pose but leaves the swirl alone; it spins only while the adventurer
        // sinks.
        if (step.What == Step::Kind::Sink && step.Lane >= 0)
        {
            m_Swirls[static_cast<size_t>(step.Lane)][static_cast<size_t>(step.Index)] = true;
        }
        break;
    case Step::Kind::Die:
        c.Who->Pose = AdventurerPose::Die;
        break;
    case Step::Kind::Ghost:
        // Sunk: only its ghost is seen.
        c.Who->Gone = true;
        break;
    case Step::Kind::Win:
        c.Who->Pose = AdventurerPose::Win;
        break;
    }
}

void AdventureArea::EndStep(Crossing& c, const Step& step)
{
    Adventurer& a = *c.Who;
    // Placed exactly on the target, whatever the interpolation reached, since a long frame can end
    // a step without drawing it once. For this reason standing steps need a valid To as well.
    a.X = step.To.x;
    a.Y = step.To.y;
    a.Scale = 1.0f;
    switch (step.What)
    {
    case Step::Kind::Walk:
    case Step::Kind::Crawl:
        a.Pose = AdventurerPose::Wait;
        break;
    case Step::Kind::Strike:
        // The door shows broken until its breaker has passed it.
        m_Doors[static_cast<size_t>(step.Lane)][static_cast<size_t>(step.Index)].Breaker = &a;
        break;
    case Step::Kind::Sink:
        m_Swirls[static_cast<size_t>(step.Lane)][static_cast<size_t>(step.Index)] = false;
        // Undoes the turn that Tilt left behind.
        a.Rotation = 0.0f;
        break;
    case Step::Kind::Die:
    case Step::Kind::Ghost:
        a.Gone = true;
        break;
    default:
        break;
    }
    if (step.Death)
    {
        // Dead is set before the callback, so the receiver already sees it.
        a.Dead = true;
        const bool sunk = step.What == Step::Kind::Sink;
        // A sink ends 0.7 below the stone's point, so the ghost starts 0.7 higher: from y -0.7 it
        // appears at 0.
        m_Effects.push_back({AdventureEffect::Kind::Ghost, a.X, sunk ? a.Y + 0.7f : a.Y, GhostSeconds});
        if (m_OnDeath)
        {
            m_OnDeath(&a);
        }
    }
    // Released lets the area complete even if steps of this crossing are still to play.
    if (step.Release)
    {
        c.Released = true;
    }
}

void AdventureArea::Advance(Crossing& c, float dt)
{
    // Spends dt across as many steps as it covers. With 0.2 seconds left in a step and dt 0.5,
    // that step ends and the next begins with 0.3 already used. The loop also runs at exactly 0,
    // so steps without length are passed in the same call.
    while (!c.Done && dt >= 0.0f)
    {
        if (!c.Started)
        {
            c.Started = true;
            c.Current = 0;
            if (c.Steps.empty())
            {
                c.Released = true;
                c.Done = true;
                return;
            }
            BeginStep(c);
        }
        const Step& step = c.Steps[c.Current];
        const float left = step.Seconds - c.Elapsed;
        if (dt < left)
        {
            c.Elapsed += dt;
            const float t = step.Seconds > 0.0f ? c.Elapsed / step.Seconds : 1.0f;
            Adventurer& a = *c.Who;
            switch (step.What)
            {
            case Step::Kind::Walk:
            case Step::Kind::Crawl:
            case Step::Kind::Tilt:
            case Step::Kind::Sink:
            case Step::Kind::Hop:
            {
                const engine::Vector2 p = Lerp(c.From, step.To, t);
                a.X = p.x;
                a.Y = p.y;
                break;
            }
            default:
                break;
            }
            // Scale rises from 1 to 1.3 at half time and falls back, so a quarter and three
            // quarters of the jump both give 1.15.
            if (step.What == Step::Kind::Hop)
            {
                // Stretched at the top of the jump, back to rest on landing.
                a.Scale = t <= 0.5f ? 1.0f + 0.3f * (t / 0.5f) : 1.3f - 0.3f * ((t - 0.5f) / 0.5f);
            }
            else if (step.What == Step::Kind::Tilt)
            {
                // Follows the seconds and not the share of the step: 0.4 seconds gives -30. Sink
                // keeps the angle until it ends.
                a.Rotation = -75.0f * c.Elapsed;
            }
            return;
        }
        dt -= left;
        EndStep(c, step);
        ++c.Current;
        if (c.Current >= c.Steps.size())
        {
            c.Done = true;
            return;
        }
        BeginStep(c);
    }
}

void AdventureArea::Update(float elapseSeconds)
{
    if (m_Crossings.empty())
    {
        return;
    }
    const float before = m_Time;
    m_Time += elapseSeconds;
    for (Crossing& c : m_Crossings)
    {
        if (c.Done || m_Time < c.Start)
        {
            continue;
        }
        // A crossing that starts within this update gets only the time since its start: from 4.4
        // to 4.6 with a start at 4.5, it advances by 0.1.
        Advance(c, m_Time - std::max(before, c.Start));
    }
    for (size_t lane = 0; lane < m_Doors.size(); ++lane)
    {
        for (size_t door = 0; door < m_Doors[lane].size(); ++door)
        {
            DoorState& d = m_Doors[lane][door];
            // The break ends once its breaker is past, or dead before passing it.
            if (d.Breaker != nullptr && (d.Breaker->Dead || d.Breaker->X > m_Geometry.Lanes[lane][door].X +
                                                                               m_Geometry.DoorWidth + 1.0f))
            {
                d.Breaker = nullptr;
            }
        }
    }
    // Completion looks at Released and not at Done, so dying adventurers may still be playing
    // their last step. Later updates go on advancing them, and the flags keep this block from
    // running again.
    if (m_Adventuring && !m_AdventureCompleted &&
        std::all_of(m_Crossings.begin(), m_Crossings.end(), [](const Crossing& c) { return c.Released; }))
    {
        if (m_Type == AdventureType::Destination)
        {
            for (Crossing& c : m_Crossings)
            {
                // Nothing overwrites this pose, because at the destination the releasing step is
                // also the last.
                c.Who->Pose = AdventurerPose::Win;
            }
        }
        m_Adventuring = false;
        m_AdventureCompleted = true;
    }
}

void AdventureArea::Reset()
{
    // Returns the area to its state before Enter but keeps the geometry and the size of the door
    // and swirl tables. Adventurers are not touched; only the pointers to them are dropped.
    m_Adventuring = false;
    m_AdventureCompleted = false;
    m_Time = 0.0f;
    m_DeadAdventurersId.clear();
    m_Crossings.clear();
    m_CachedEnd.clear();
    m_Effects.clear();
    for (auto& lane : m_Doors)
    {
        std::fill(lane.begin(), lane.end(), DoorState{});
    }
    for (auto& lane : m_Swirls)
    {
        std::fill(lane.begin(), lane.end(), false);
    }
    m_OnDeath = nullptr;
}

float AdventureArea::PlannedSeconds(int entityId) const
{
    for (const Crossing& c : m_Crossings)
    {
        if (c.Who->EntityId != entityId)
        {
            continue;
        }
        float seconds = 0.0f;
        for (const Step& step : c.Steps)
        {
            // Adds up to and including the releasing step, so a Die step after the death is left
            // out while a sunk adventurer's ghost time counts. The wait for its wave is not
            // included; LeaveSeconds gives that. An unknown id gives 0.
            seconds += step.Seconds;
            if (step.Release)
            {
                break;
            }
        }
        return seconds;
    }
    return 0.0f;
}

float AdventureArea::LeaveSeconds(int entityId) const
{
    // Seconds from Enter to this adventurer's wave. The first wave and an unknown id both give 0.
    for (const Crossing& c : m_Crossings)
    {
        if (c.Who->EntityId == entityId)
        {
            return c.Start;
        }
    }
    return 0.0f;
}

bool AdventureArea::DoorBroken(size_t lane, size_t door) const
{
    // Indices outside the tables read as not broken, which also covers the time before the first
    // Enter, when the tables are empty.
    return lane < m_Doors.size() && door < m_Doors[lane].size() && m_Doors[lane][door].Breaker != nullptr;
}

bool AdventureArea::SwirlSpinning(size_t lane, size_t stone) const
{
    return lane < m_Swirls.size() && stone < m_Swirls[lane].size() && m_Swirls[lane][stone];
}

std::vector<AdventureEffect> AdventureArea::TakeEffects()
{
    std::vector<AdventureEffect> out;
    // The swap empties the stored list, so an effect is handed out once. Effects not taken before
    // Reset are lost.
    out.swap(m_Effects);
    return out;
}

} // namespace Pavondel2
