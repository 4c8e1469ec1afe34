#pragma once

#include "framework/core/ReferencePool.h"

#include <functional>
#include <string_view>
#include <typeinfo>

namespace framework
{

// Arguments of one event on the bus. Instances come from the reference pool (ReferencePool::Acquire)
// and go back to it once the event has been delivered, so Clear must reset every field.
class GameEventArgs : public IReference
{
public:
    virtual int Id() const = 0;
};

// Base for concrete event arguments: the event id is a hash of the type's name, taken once.
//   class CoinChangedEventArgs : public GameEventArgsOf<CoinChangedEventArgs> { ... };
template <class T> class GameEventArgsOf : public GameEventArgs
{
public:
    static int EventId()
    {
        static const int s_EventId = static_cast<int>(std::hash<std::string_view>{}(typeid(T).name()));
        return s_EventId;
    }

    int Id() const override { return EventId(); }
};

} // namespace framework
