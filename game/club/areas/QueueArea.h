#pragma once

#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "game/club/areas/BaseArea.h"
#include "game/data/Enums.h"

namespace engine
{
class TemplateReferences;
}

namespace Pavondel2
{

class Trainee;

// An area visitors queue at: the reception counter and the arena plot. It counts the visitors bound
// for it (walking there, queued or served), which the club scene uses to spread new visitors; the
// count starts at 0 at every showing. The base queue refuses everyone; the kinds bring their rules.
//
// Template fields: "position" ("Left" / "Right" or 0 / 1), "entrance" (path of the entrance part),
// "maxQueueLength".
class QueueArea : public BaseArea
{
public:
    static constexpr int DefaultMaxQueueLength = 6;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // Asks for a place in a queue; whether the visitor was taken.
    virtual bool Enqueue(Trainee* trainee);
    // Puts a restored visitor back into the queue it was saved in.
    virtual void Enqueue(Trainee* trainee, int index);
    // Whether the visitor was in a queue.
    virtual bool Dequeue(Trainee* trainee);
    // World position of the entrance; the area's own position when the scene gave none.
    virtual engine::Vector3 GetEntrancePosition();
    // Starts / ends the area's work on a queue head (registering, training).
    virtual void StartAction(Trainee* trainee);
    virtual void StopAction(Trainee* trainee);
    virtual void MoveToArea();
    // Not clamped: a visitor restored elsewhere may leave first; the next hide resets the count.
    virtual void LeaveArea();
    virtual int GetMaxTraineeCount();

    void OnHide() override;

    int TotalTraineeCount() const { return m_TotalTraineeCount; }

    // The side of the club the area belongs to.
    AreaPosition Position = AreaPosition::Left;
    // Where visitors enter the area.
    engine::Transform* Entrance = nullptr;

protected:
    int m_MaxQueueLength = DefaultMaxQueueLength;
    int m_TotalTraineeCount = 0;
};

} // namespace Pavondel2
