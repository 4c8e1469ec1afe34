#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace framework
{

// An object that can be handed out by the reference pool. Clear is called when the object is
// given back, so the next user receives it in its fresh state.
class IReference
{
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};

// Hands out reusable objects by type. The pool owns every object it ever made; callers borrow
// them with Acquire and return them with Release. Objects live until ClearAll or the end of the run.
class ReferencePool
{
public:
    template <class T> static T* Acquire()
    {
        static_assert(std::is_base_of_v<IReference, T>, "pooled types derive from IReference");
        Collection& c = CollectionOf(typeid(T));
        ++c.AcquireCount;
        if (!c.Free.empty())
        {
            IReference* r = c.Free.back();
            c.Free.pop_back();
            ++c.Using;
            return static_cast<T*>(r);
        }
        auto made = std::make_unique<T>();
        T* raw = made.get();
        c.Owned.push_back(std::move(made));
        ++c.Using;
        return raw;
    }

    // Clears the object and keeps it for the next Acquire of its type. Releasing nothing is a no-op.
    static void Release(IReference* reference);

    static int UnusedCount(std::type_index type);
    static int UsingCount(std::type_index type);
    static int AcquireCount(std::type_index type);

    // Frees every pooled object (the end of a run, or a test's tear-down).
    static void ClearAll();

private:
    struct Collection
    {
        std::vector<std::unique_ptr<IReference>> Owned;
        std::vector<IReference*> Free;
        int Using = 0;
        int AcquireCount = 0;
    };
    static Collection& CollectionOf(std::type_index type);
    static std::unordered_map<std::type_index, Collection>& Collections();
};

} // namespace framework
