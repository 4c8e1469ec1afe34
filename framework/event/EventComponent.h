#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/event/GameEventArgs.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace framework
{

// The event bus. Handlers are registered per event id and owner (the owner is only a key for
// Unsubscribe and Check). Fire queues an event for the next dispatch, which is the start of the
// next framework update; FireNow delivers at once. Either way the arguments are released to the
// reference pool after delivery, so they must come from ReferencePool::Acquire.
class EventComponent : public FrameworkComponent
{
public:
    using Handler = std::function<void(const void* sender, const GameEventArgs& e)>;

    EventComponent() = default;
    ~EventComponent() override;

    int Priority() const override { return UpdatePriority::Event; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    // Throws GameFrameworkException for a null owner or handler, or when this owner already
    // handles the event.
    void Subscribe(int id, const void* owner, Handler handler);
    // Returns false when the owner did not handle the event.
    bool Unsubscribe(int id, const void* owner);
    bool Check(int id, const void* owner) const;
    // Handlers of the event.
    int Count(int id) const;
    // Events waiting for the next dispatch.
    int QueuedCount() const;

    void Fire(const void* sender, GameEventArgs* e);
    void FireNow(const void* sender, GameEventArgs* e);

    // Visits the arguments of the events of that id fired and not delivered yet (queued, or later in
    // the dispatch under way), so a service can take back what one of them points at before it goes.
    void ForEachWaiting(int id, const std::function<void(GameEventArgs&)>& visit);

private:
    struct Subscription
    {
        const void* Owner = nullptr;
        Handler Callback;
        bool Removed = false;
    };
    struct QueuedEvent
    {
        const void* Sender = nullptr;
        GameEventArgs* Args = nullptr;
    };

    void Dispatch(const void* sender, GameEventArgs* e);

    std::unordered_map<int, std::vector<std::shared_ptr<Subscription>>> m_Handlers;
    std::vector<QueuedEvent> m_Queue;
    // The dispatch under way (its events from m_Next on are still to go), or null.
    std::vector<QueuedEvent>* m_Dispatching = nullptr;
    size_t m_Next = 0;
    // The last dispatch's list, emptied, kept so that a frame allocates nothing.
    std::vector<QueuedEvent> m_Spare;
    // Emptied copies of handler lists, reused by the dispatches.
    std::vector<std::vector<std::shared_ptr<Subscription>>> m_SpareHandlerLists;
    // Ended subscriptions, emptied, for reuse.
    std::vector<std::shared_ptr<Subscription>> m_SpareSubscriptions;
};

} // namespace framework
