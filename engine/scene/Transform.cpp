/*
 * Composes local position, scale and z rotation along the chain of parents into world values and
 * back, and edits the tree those parents form. No world value is stored: each query walks m_Parent
 * up to the root, so a changed local value shows in the next query without a refresh. The tree is
 * linked both ways, by m_Parent upward and by the lists from World::SiblingsOf downward, and
 * SetParent and TakeOver change both sides together. SetParent also raises the tree versions and
 * has the world sync the subtree when the move switches the object on or off.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float s_DegToRad = 3.14159265358979323846f / 180.0f;

// Turns x and y and passes z through. The zero case skips the trigonometry, so unrotated points
// keep their exact values.
Vector3 RotateZ(const Vector3& p, float degrees)
{
    if (degrees == 0.0f)
    {
        return p;
    }
    const float r = degrees * s_DegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A zero scale flattens an axis; going back maps everything on it to 0 instead of infinity.
float SafeDivide(float value, float by)
{
    return by == 0.0f ? 0.0f : value / by;
}
} // namespace

Transform::Transform()
{
    m_IsTransform = true;
}

// The walk starts at this transform itself, so it counts as its own child; SetParent relies on
// that to refuse a transform as its own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_Parent)
    {
        if (t == ancestor)
        {
            return true;
        }
    }
    return false;
}

// Every refusal comes before the first change, so a refused call leaves the tree as it was.
// Without worldPositionStays the local values are kept and the object shifts with its new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    SceneObject* object = GetSceneObject();
    if (parent == m_Parent)
    {
        return;
    }
    if (object->m_Detached || (parent != nullptr && parent->GetSceneObject()->m_Detached))
    {
        Log::Write(LogLevel::Error,
                   "Can not set the parent of '" + object->name() + "': the object is destroyed.");
        return;
    }
    // A cycle in m_Parent would make every walk to the root endless.
    if (parent != nullptr && parent->IsChildOf(this))
    {
        Log::Write(LogLevel::Error, "Can not set the parent of '" + object->name() + "' to '" +
                                        parent->GetSceneObject()->name() +
                                        "', which is itself or one of its children.");
        return;
    }
    World* world = object->GetWorld();
    if (parent != nullptr && parent->GetSceneObject()->GetWorld() != world)
    {
        Log::Write(LogLevel::Error,
                   "Can not set the parent of '" + object->name() + "' to an object of another world.");
        return;
    }

    // Hooks run by SyncSubtree below may destroy objects; the scope keeps their memory until this
    // method is done.
    World::DispatchScope scope(world);
    // Activity and world values depend on the chain of parents, so they are read while m_Parent is
    // still the old one.
    const bool wasActive = object->ActiveInHierarchy();
    const Vector3 worldPosition = position();
    const float worldRotation = WorldRotationZ();
    const Vector3 worldScale = lossyScale();

    // Called on both sides of the move: here the old ancestors learn that something left, below
    // the new ones learn that something arrived.
    TouchTree();
    auto& oldSiblings = world->SiblingsOf(this);
    if (const auto it = std::find(oldSiblings.begin(), oldSiblings.end(), this); it != oldSiblings.end())
    {
        oldSiblings.erase(it);
    }
    m_Parent = parent;
    world->SiblingsOf(this).push_back(this);
    TouchTree();

    if (worldPositionStays)
    {
        const float parentRotation = parent != nullptr ? parent->WorldRotationZ() : 0.0f;
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::One();
        // World rotation 90 under a parent at 30 gives a local 60; world scale 2 under a parent
        // scale of 4 gives 0.5.
        m_LocalEulerAngles.z = worldRotation - parentRotation;
        m_LocalScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                        SafeDivide(worldScale.z, parentScale.z)};
        m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    if (wasActive != object->ActiveInHierarchy())
    {
        world->SyncSubtree(object);
    }
}

Transform* Transform::GetChild(int32_t index) const
{
    if (index < 0 || index >= ChildCount())
    {
        return nullptr;
    }
    return m_Children[static_cast<size_t>(index)];
}

// A linear search of the sibling list; a transform that is not in its list reports 0.
int32_t Transform::GetSiblingIndex() const
{
    const auto& siblings = GetSceneObject()->GetWorld()->SiblingsOf(const_cast<Transform*>(this));
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int32_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int32_t index)
{
    auto& siblings = GetSceneObject()->GetWorld()->SiblingsOf(this);
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
    {
        return;
    }
    siblings.erase(it);
    // Clamped after the removal, so index counts places among the other siblings. In A, B, C,
    // moving A to 2 leaves B, C, clamps to 2 and gives B, C, A.
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling()
{
    // Far beyond a real sibling count; SetSiblingIndex clamps it to the end.
    SetSiblingIndex(static_cast<int32_t>(1) << 30);
}

// Each round takes the name before the next slash and steps into the first child that has it.
// There is no way back: if two children are called A and only the second has a B, "A/B" finds
// nothing. An empty name, as in "", "A//B" or "A/", gives nullptr.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (true)
    {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty())
        {
            return nullptr;
        }
        const Transform* next = nullptr;
        for (const Transform* child : current->m_Children)
        {
            if (child->GetSceneObject()->name() == name)
            {
                next = child;
                break;
            }
        }
        if (next == nullptr)
        {
            return nullptr;
        }
        if (slash == std::string_view::npos)
        {
            return const_cast<Transform*>(next);
        }
        current = next;
        path.remove_prefix(slash + 1);
    }
}

Vector3 Transform::position() const
{
    return m_Parent != nullptr ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& position)
{
    m_LocalPosition = m_Parent != nullptr ? m_Parent->InverseTransformPoint(position) : position;
}

// Multiplies axis by axis and leaves rotation out, so below a rotated parent with unequal axes the
// result is an approximation.
Vector3 Transform::lossyScale() const
{
    Vector3 scale = m_LocalScale;
    for (const Transform* t = m_Parent; t != nullptr; t = t->m_Parent)
    {
        scale = {scale.x * t->m_LocalScale.x, scale.y * t->m_LocalScale.y, scale.z * t->m_LocalScale.z};
    }
    return scale;
}

float Transform::WorldRotationZ() const
{
    float z = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->m_Parent)
    {
        z += t->m_LocalEulerAngles.z;
    }
    return z;
}

Vector3 Transform::TransformPoint(const Vector3& point) const
{
    Vector3 p = point;
    TransformPoints({&p, 1});
    return p;
}

// At each level a point is scaled, then rotated, then moved; InverseTransformPoint undoes exactly
// this order. With scale 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), (0,
// 2) and then (10, 2).
void Transform::TransformPoints(std::span<Vector3> points) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_Parent)
    {
        for (Vector3& point : points)
        {
            const Vector3 p{point.x * t->m_LocalScale.x, point.y * t->m_LocalScale.y,
                            point.z * t->m_LocalScale.z};
            point = RotateZ(p, t->m_LocalEulerAngles.z) + t->m_LocalPosition;
        }
    }
}

// The recursion reaches the root first, so the levels are undone from the root down to this one.
// At one level with scale 2, rotation 90 and position (10, 0), (10, 2) becomes (0, 2), (2, 0) and
// then (1, 0). An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    Vector3 p = m_Parent != nullptr ? m_Parent->InverseTransformPoint(point) : point;
    p = RotateZ(p - m_LocalPosition, -m_LocalEulerAngles.z);
    return {SafeDivide(p.x, m_LocalScale.x), SafeDivide(p.y, m_LocalScale.y),
            SafeDivide(p.z, m_LocalScale.z)};
}

void Transform::TouchTree()
{
    for (Transform* t = this; t != nullptr; t = t->m_Parent)
    {
        ++t->m_TreeVersion;
    }
}

// The sibling list is looked up through old.m_Parent, so that link is cleared last. Replacing the
// pointer in place keeps the sibling index, and the children are pointed at this transform before
// old lets go.
void Transform::TakeOver(Transform& old)
{
    World* world = GetSceneObject()->GetWorld();
    m_Parent = old.m_Parent;
    auto& siblings = world->SiblingsOf(&old);
    std::replace(siblings.begin(), siblings.end(), &old, this);
    m_Children = std::move(old.m_Children);
    old.m_Children.clear();
    for (Transform* child : m_Children)
    {
        child->m_Parent = this;
    }
    m_LocalPosition = old.m_LocalPosition;
    m_LocalScale = old.m_LocalScale;
    m_LocalEulerAngles = old.m_LocalEulerAngles;
    old.m_Parent = nullptr;
}

} // namespace engine
