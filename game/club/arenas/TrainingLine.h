#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/data/Enums.h"
#include "game/data/records/TraineeStatus.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Pavondel2
{

// The rules of a plot's waiting line, written once over the visitor type. The visitor keeps its own
// place: m_QueueIndex (0 in a plot's line, -1 when in none) and m_QueueOrder (its place, 0 at the
// entrance); the line is the list of visitors in order of arrival. A visitor type provides those two
// fields, m_Status (TraineeStatus), Speed() and MoveWithoutPathFinding(speed, targets).
struct TrainingLine
{
    TrainingLine() = delete;

    // Where place `order` of a line whose head stands at the entrance is.
    static engine::Vector3 PlaceInLine(const engine::Vector3& entrance, int order, float gap)
    {
        return {entrance.x, entrance.y - gap * static_cast<float>(order), entrance.z};
    }

    // Where a visitor coming from reception walks to: beside the line's end, towards the club's middle,
    // spread a little so arrivals do not stand on one spot. The end never lies more than
    // gap x maxQueueLength (+ the spread) behind the entrance, however many visitors are bound here.
    static engine::Vector3 GetQueueEndPosition(const engine::Vector3& entrance, AreaPosition position,
                                               int maxQueueLength, int totalTraineeCount, float gap,
                                               engine::Random& random)
    {
        const int n = std::min(maxQueueLength, totalTraineeCount);
        const float x = position == AreaPosition::Left ? entrance.x + 0.8f : entrance.x - 0.8f;
        const float r2 = random.Range(-0.2f, 0.5f);
        const float r1 = random.Range(-0.2f, 0.3f);
        return {x + r1, entrance.y - gap * static_cast<float>(n) + r2, entrance.z};
    }

    // A new arrival: refused when the line is full, else it takes the place after the last one.
    template <class T> static bool Enqueue(std::vector<T*>& line, T& trainee, int maxQueueLength)
    {
        if (static_cast<int>(line.size()) >= maxQueueLength)
        {
            return false;
        }
        trainee.m_QueueIndex = 0;
        trainee.m_QueueOrder = static_cast<int>(line.size());
        line.push_back(&trainee);
        return true;
    }

    // A restored visitor keeps its saved place; gaps close one step per frame (CloseGaps).
    template <class T> static void EnqueueRestored(std::vector<T*>& line, T& trainee)
    {
        line.push_back(&trainee);
    }

    // Everyone behind moves up one place (never below the entrance).
    template <class T> static bool Dequeue(std::vector<T*>& line, T& trainee)
    {
        line.erase(std::remove(line.begin(), line.end(), &trainee), line.end());
        for (T* other : line)
        {
            other->m_QueueOrder = std::max(other->m_QueueOrder - 1, 0);
        }
        return true;
    }

    // The visitor in place 0, or null.
    template <class T> static T* FindHead(const std::vector<T*>& line)
    {
        for (T* trainee : line)
        {
            if (trainee->m_QueueOrder == 0)
            {
                return trainee;
            }
        }
        return nullptr;
    }

    // One frame of the line: without a head everyone moves up a place (restored lines with gaps);
    // a head that stands still while the arena has room is returned to be started.
    template <class T> static T* UpdateHead(std::vector<T*>& line, bool arenaHasFreePosition)
    {
        T* head = FindHead(line);
        if (head == nullptr)
        {
            for (T* trainee : line)
            {
                trainee->m_QueueOrder -= 1;
            }
            return nullptr;
        }
        if (head->m_Status == TraineeStatus::Moving || head->m_Status == TraineeStatus::Training)
        {
            return nullptr;
        }
        return arenaHasFreePosition ? head : nullptr;
    }

    template <class T> static int IndexInLine(const std::vector<T*>& line, const T& trainee)
    {
        const auto it = std::find(line.begin(), line.end(), &trainee);
        return it == line.end() ? -1 : static_cast<int>(it - line.begin());
    }

    // The walk of one queued visitor to its place, and again each time someone ahead leaves. Ends
    // at the entrance, or once the visitor has left the line. Owned by the plot.
    template <class T>
    static engine::Sequence Walk(const std::vector<T*>& line, T& trainee, engine::Vector3 entrance, float gap)
    {
        const float speed = trainee.Speed();
        while (trainee.m_QueueOrder >= 0 && IndexInLine(line, trainee) >= 0)
        {
            const int k = trainee.m_QueueOrder;
            trainee.MoveWithoutPathFinding(speed,
                                           std::vector<engine::Vector3>{PlaceInLine(entrance, k, gap)});
            if (k == 0)
            {
                co_return;
            }
            co_await engine::WaitUntil([&line, &trainee, k] { return IndexInLine(line, trainee) != k; });
        }
    }
};

} // namespace Pavondel2
