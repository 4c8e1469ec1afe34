#pragma once

#include "engine/core/Vector.h"
#include "game/data/records/TraineeStatus.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Pavondel2
{

// One desk's waiting line at a reception counter, in order of arrival.
template <class T> struct DeskQueueOf
{
    int Index = 0;
    std::vector<T*> Trainees;
};

// The rules of the desk queues, written once over the visitor type T and the clerk type C so they
// can be checked without a club. A visitor keeps its own place: QueueIndex() (its desk, -1 when in
// no queue) and QueueOrder() (0 at the desk), with their setters, and tells its CurrentStatus(). A
// clerk provides Working().
struct ReceptionDesks
{
    ReceptionDesks() = delete;

    static constexpr int MaxDesksPerCounter = 4;
    static constexpr float FirstGapInQueue = 0.5f;
    static constexpr float GapInQueue = 0.5f;
    // Newcomers step in a little behind the last place of a full queue.
    static constexpr float QueueEntranceMargin = 0.6f;

    // The counter that owns a desk.
    static int OwnerOf(int deskIndex) { return deskIndex / MaxDesksPerCounter; }
    // The desk's slot on its counter, 0 to 3.
    static int SlotOf(int deskIndex) { return deskIndex - MaxDesksPerCounter * OwnerOf(deskIndex); }
    // Desks counter k shows when the club has `deskCount` desks.
    static int DeskCountOf(int areaIndex, int deskCount)
    {
        return std::min(MaxDesksPerCounter, std::max(0, deskCount - MaxDesksPerCounter * areaIndex));
    }

    // Local x of a clerk in slot 0..3 under a counter `width` wide, clerks `clerkWidth` wide: the
    // four slots split the counter from its right end.
    static float ClerkLocalX(float width, float clerkWidth, int slot)
    {
        const float quarter = width / 4.0f;
        return width / 2.0f - (quarter - clerkWidth + quarter * static_cast<float>(slot) + clerkWidth / 2.0f);
    }

    // Place `order` of a queue whose desk spot is `spot` (0 is the spot itself).
    static engine::Vector3 PlaceInQueue(const engine::Vector3& spot, int order, float firstGap, float gap)
    {
        if (order <= 0)
        {
            return spot;
        }
        return {spot.x, spot.y - (gap * static_cast<float>(order) + firstGap), spot.z};
    }

    // Where a newcomer steps in before walking up to its place.
    static engine::Vector3 QueueEntrance(const engine::Vector3& spot, int maxQueueLength, float firstGap,
                                         float gap)
    {
        return {spot.x,
                spot.y - (firstGap + gap * static_cast<float>(maxQueueLength - 1) + QueueEntranceMargin),
                0.0f};
    }

    // Seconds a registration takes at a desk whose level gives `para` seconds; the saved speed
    // bonus shortens it, the fast-reception boost makes it instant.
    static float RegisteringDuration(float para, float speedAddition, bool fastReception)
    {
        if (fastReception)
        {
            return 0.0f;
        }
        if (speedAddition > 0.0f)
        {
            return para - para * speedAddition;
        }
        return para;
    }

    // The first working desk with an empty queue; else the working desk with the shortest queue
    // below maxQueueLength (the earlier one on a tie); null when no working desk has room.
    template <class T, class C>
    static C* FindBest(const std::vector<DeskQueueOf<T>>& queues, const std::map<int, C*>& trainers,
                       int maxQueueLength)
    {
        C* best = nullptr;
        std::size_t shortest = static_cast<std::size_t>(std::max(maxQueueLength, 0));
        for (const DeskQueueOf<T>& queue : queues)
        {
            const auto it = trainers.find(queue.Index);
            if (it == trainers.end() || it->second == nullptr || !it->second->Working())
            {
                continue;
            }
            if (queue.Trainees.empty())
            {
                return it->second;
            }
            if (queue.Trainees.size() < shortest)
            {
                best = it->second;
                shortest = queue.Trainees.size();
            }
        }
        return best;
    }

    // That desk's queue, or null; const when the queues are.
    template <class Queues> static auto Find(Queues& queues, int deskIndex) -> decltype(&queues.front())
    {
        for (auto& queue : queues)
        {
            if (queue.Index == deskIndex)
            {
                return &queue;
            }
        }
        return nullptr;
    }

    // A newcomer takes the place after the last one of that desk's queue.
    template <class T> static void Join(DeskQueueOf<T>& queue, T& trainee)
    {
        trainee.SetQueueIndex(queue.Index);
        trainee.SetQueueOrder(static_cast<int>(queue.Trainees.size()));
        queue.Trainees.push_back(&trainee);
    }

    // Everyone still in the queue moves up one place (never below the desk). False when the visitor
    // was not in it.
    template <class T> static bool Leave(DeskQueueOf<T>& queue, T& trainee)
    {
        const auto it = std::find(queue.Trainees.begin(), queue.Trainees.end(), &trainee);
        if (it == queue.Trainees.end())
        {
            return false;
        }
        queue.Trainees.erase(it);
        for (T* other : queue.Trainees)
        {
            other->SetQueueOrder(std::max(other->QueueOrder() - 1, 0));
        }
        return true;
    }

    // The visitor at the desk (place 0), or null.
    template <class T> static T* FindHead(const DeskQueueOf<T>& queue)
    {
        for (T* trainee : queue.Trainees)
        {
            if (trainee->QueueOrder() == 0)
            {
                return trainee;
            }
        }
        return nullptr;
    }

    // What the desk does with its queue this frame.
    enum class Service
    {
        // Nothing to do at this desk; go on with the next.
        Skip,
        // Serve the head (StartAction).
        Start,
        // The club has no arena: the head complains and leaves; the scan ends for the frame.
        Refuse,
        // A queue without a head moved everyone up a place; the scan ends for the frame.
        Renumbered,
    };

    // One desk of the per-frame scan. The desk serves only once its clerk is there: a queue restored
    // after a club switch waits for the clerk of this showing instead of reaching for a missing one.
    template <class T> static Service Serve(DeskQueueOf<T>& queue, bool hasClerk, bool hasArena, T** head)
    {
        *head = nullptr;
        if (queue.Trainees.empty() || !hasClerk)
        {
            return Service::Skip;
        }
        T* first = FindHead(queue);
        if (first == nullptr)
        {
            for (T* trainee : queue.Trainees)
            {
                trainee->SetQueueOrder(trainee->QueueOrder() - 1);
            }
            return Service::Renumbered;
        }
        if (first->CurrentStatus() == TraineeStatus::Moving ||
            first->CurrentStatus() == TraineeStatus::Registering)
        {
            return Service::Skip;
        }
        *head = first;
        return hasArena ? Service::Start : Service::Refuse;
    }

    template <class T> static int IndexInQueue(const DeskQueueOf<T>& queue, const T& trainee)
    {
        const auto it = std::find(queue.Trainees.begin(), queue.Trainees.end(), &trainee);
        return it == queue.Trainees.end() ? -1 : static_cast<int>(it - queue.Trainees.begin());
    }
};

} // namespace Pavondel2
