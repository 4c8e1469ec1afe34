#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{

// A list of listeners called in the order they were added. Listeners may add or remove listeners
// while it is being invoked: one removed before its turn is not called, one added is called from the
// next Invoke on.
template <class... Args> class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    // The id removes it again; ids are never reused by the same event.
    int32_t AddListener(Listener listener)
    {
        const int32_t id = ++m_LastId;
        m_Listeners.push_back({id, std::move(listener)});
        return id;
    }
    // False when there was no such listener.
    bool RemoveListener(int32_t id)
    {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
        {
            if (it->Id == id)
            {
                m_Listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int32_t ListenerCount() const { return static_cast<int32_t>(m_Listeners.size()); }

    void Invoke(Args... args)
    {
        std::vector<int32_t> ids;
        ids.reserve(m_Listeners.size());
        for (const Entry& entry : m_Listeners)
        {
            ids.push_back(entry.Id);
        }
        for (const int32_t id : ids)
        {
            Listener call;
            for (const Entry& entry : m_Listeners)
            {
                if (entry.Id == id)
                {
                    call = entry.Call;
                    break;
                }
            }
            // A copy, so a listener that removes itself keeps running.
            if (call)
            {
                call(args...);
            }
        }
    }

private:
    struct Entry
    {
        int32_t Id;
        Listener Call;
    };

    std::vector<Entry> m_Listeners;
    int32_t m_LastId = 0;
};

} // namespace engine
