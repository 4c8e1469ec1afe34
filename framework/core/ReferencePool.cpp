/*
 * Keeps one collection per runtime type, holding the owned objects, the free list and the
 * counters. Release puts an object on the free list, from which Acquire takes the last one first.
 */
#include "framework/core/ReferencePool.h"

#include "framework/core/GameFrameworkException.h"

#include <algorithm>

namespace framework
{

std::unordered_map<std::type_index, ReferencePool::Collection>& ReferencePool::Collections()
{
    static std::unordered_map<std::type_index, Collection> collections;
    return collections;
}

ReferencePool::Collection& ReferencePool::CollectionOf(std::type_index type)
{
    return Collections()[type];
}

void ReferencePool::Release(IReference* reference)
{
    if (reference == nullptr)
    {
        return;
    }
    // Dereferencing gives the object's dynamic type, so a release through a base pointer still
    // reaches the collection Acquire used.
    Collection& c = CollectionOf(typeid(*reference));
    // Checked before anything changes, so a second release throws with Using intact.
    if (std::find(c.Free.begin(), c.Free.end(), reference) != c.Free.end())
    {
        throw GameFrameworkException("The reference has been released.");
    }
    reference->Clear();
    c.Free.push_back(reference);
    --c.Using;
}

int ReferencePool::UnusedCount(std::type_index type)
{
    return static_cast<int>(CollectionOf(type).Free.size());
}
int ReferencePool::UsingCount(std::type_index type)
{
    return CollectionOf(type).Using;
}
int ReferencePool::AcquireCount(std::type_index type)
{
    return CollectionOf(type).AcquireCount;
}

void ReferencePool::ClearAll()
{
    // Destroys borrowed objects too, so pointers from Acquire dangle afterwards.
    Collections().clear();
}

} // namespace framework
