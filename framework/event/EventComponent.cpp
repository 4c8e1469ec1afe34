#include "framework/event/EventComponent.h"

#include "engine/core/Log.h"
#include "framework/core/GameFrameworkException.h"

#include <algorithm>
#include <exception>
#include <string>

namespace framework
{
namespace
{
// Gives the arguments back to the pool even when a handler throws.
struct ReleaseOnExit
{
    GameEventArgs* Args;
    ~ReleaseOnExit() { ReferencePool::Release(Args); }
};
} // namespace

EventComponent::~EventComponent()
{
    Shutdown();
}

void EventComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    (void)elapseSeconds;
    (void)realElapseSeconds;
    // Only what was queued before this dispatch goes out; events fired by handlers wait a frame.
    std::vector<QueuedEvent> pending = std::move(m_Spare);
    pending.clear();
    pending.swap(m_Queue);
    struct EndDispatch
    {
        EventComponent& Events;
        std::vector<QueuedEvent>& Pending;
        std::vector<QueuedEvent>* Outer;
        size_t OuterNext;
        ~EndDispatch()
        {
            Events.m_Dispatching = Outer;
            Events.m_Next = OuterNext;
            Pending.clear();
            Events.m_Spare = std::move(Pending);
        }
    } end{*this, pending, m_Dispatching, m_Next};
    m_Dispatching = &pending;
    for (m_Next = 0; m_Next < pending.size();)
    {
        const QueuedEvent next = pending[m_Next++];
        Dispatch(next.Sender, next.Args);
    }
}

void EventComponent::ForEachWaiting(int id, const std::function<void(GameEventArgs&)>& visit)
{
    if (m_Dispatching != nullptr)
    {
        for (size_t i = m_Next; i < m_Dispatching->size(); ++i)
        {
            if ((*m_Dispatching)[i].Args->Id() == id)
            {
                visit(*(*m_Dispatching)[i].Args);
            }
        }
    }
    for (QueuedEvent& queued : m_Queue)
    {
        if (queued.Args->Id() == id)
        {
            visit(*queued.Args);
        }
    }
}

void EventComponent::Shutdown()
{
    for (QueuedEvent& queued : m_Queue)
    {
        ReferencePool::Release(queued.Args);
    }
    m_Queue.clear();
    for (auto& [id, list] : m_Handlers)
    {
        for (auto& s : list)
        {
            s->Removed = true;
        }
    }
    m_Handlers.clear();
}

void EventComponent::Subscribe(int id, const void* owner, Handler handler)
{
    if (owner == nullptr)
    {
        throw GameFrameworkException("Event owner is invalid.");
    }
    if (!handler)
    {
        throw GameFrameworkException("Event handler is invalid.");
    }
    if (Check(id, owner))
    {
        throw GameFrameworkException("Event handler of event '" + std::to_string(id) + "' is already exist.");
    }
    std::shared_ptr<Subscription> subscription;
    if (m_SpareSubscriptions.empty())
    {
        subscription = std::make_shared<Subscription>();
    }
    else
    {
        subscription = std::move(m_SpareSubscriptions.back());
        m_SpareSubscriptions.pop_back();
        subscription->Removed = false;
    }
    subscription->Owner = owner;
    subscription->Callback = std::move(handler);
    m_Handlers[id].push_back(std::move(subscription));
}

bool EventComponent::Unsubscribe(int id, const void* owner)
{
    auto it = m_Handlers.find(id);
    if (it == m_Handlers.end())
    {
        return false;
    }
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [owner](const auto& s) { return s->Owner == owner; });
    if (found == list.end())
    {
        return false;
    }
    // A dispatch in progress holds its own copy of the list; the flag keeps it from calling this one.
    std::shared_ptr<Subscription> gone = std::move(*found);
    gone->Removed = true;
    list.erase(found);
    if (list.empty())
    {
        m_Handlers.erase(it);
    }
    // One that no dispatch holds serves a later subscription (owners come and go every frame), its
    // handler and what that captured let go now.
    if (gone.use_count() == 1)
    {
        gone->Owner = nullptr;
        gone->Callback = nullptr;
        m_SpareSubscriptions.push_back(std::move(gone));
    }
    return true;
}

bool EventComponent::Check(int id, const void* owner) const
{
    auto it = m_Handlers.find(id);
    if (it == m_Handlers.end())
    {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [owner](const auto& s) { return s->Owner == owner; });
}

int EventComponent::Count(int id) const
{
    auto it = m_Handlers.find(id);
    return it == m_Handlers.end() ? 0 : static_cast<int>(it->second.size());
}

int EventComponent::QueuedCount() const
{
    return static_cast<int>(m_Queue.size());
}

void EventComponent::Fire(const void* sender, GameEventArgs* e)
{
    if (e == nullptr)
    {
        throw GameFrameworkException("Event is invalid.");
    }
    m_Queue.push_back(QueuedEvent{sender, e});
}

void EventComponent::FireNow(const void* sender, GameEventArgs* e)
{
    if (e == nullptr)
    {
        throw GameFrameworkException("Event is invalid.");
    }
    Dispatch(sender, e);
}

void EventComponent::Dispatch(const void* sender, GameEventArgs* e)
{
    ReleaseOnExit release{e};
    const int id = e->Id();
    auto it = m_Handlers.find(id);
    if (it == m_Handlers.end())
    {
        return;
    }
    // Handlers subscribed while this event goes out start with the next one. The copy is one of the
    // kept lists (a handler may fire another event at once, which takes its own), so it allocates
    // nothing once they have grown.
    std::vector<std::shared_ptr<Subscription>> handlers;
    if (!m_SpareHandlerLists.empty())
    {
        handlers = std::move(m_SpareHandlerLists.back());
        m_SpareHandlerLists.pop_back();
    }
    handlers.assign(it->second.begin(), it->second.end());
    struct GiveBack
    {
        std::vector<std::shared_ptr<Subscription>>& List;
        std::vector<std::vector<std::shared_ptr<Subscription>>>& Spares;
        ~GiveBack()
        {
            List.clear();
            Spares.push_back(std::move(List));
        }
    } giveBack{handlers, m_SpareHandlerLists};
    for (const auto& s : handlers)
    {
        if (s->Removed)
        {
            continue;
        }
        try
        {
            s->Callback(sender, *e);
        }
        catch (const std::exception& ex)
        {
            // One broken handler must not keep the event from the others.
            engine::Log::Write(engine::LogLevel::Error,
                               "Event handler of event '" + std::to_string(id) + "' failed: " + ex.what());
        }
    }
}

} // namespace framework
