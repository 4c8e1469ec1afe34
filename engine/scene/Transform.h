#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine
{

// Position, rotation and scale of a scene object and its place in the hierarchy. The game is 2D: of the
// Euler angles only z turns anything; z positions are carried through (scaled) for draw order.
class Transform : public Component
{
public:
    Transform();

    Transform* Parent() const { return m_Parent; }
    // Moving under a parent that is this transform or one of its descendants is refused with an error.
    // worldPositionStays keeps the world position, z rotation and (as far as possible) scale.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    bool IsChildOf(const Transform* ancestor) const;

    int32_t ChildCount() const { return static_cast<int32_t>(m_Children.size()); }
    // nullptr when out of range.
    Transform* GetChild(int32_t index) const;
    int32_t GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int32_t index);
    void SetAsLastSibling();
    // Direct children by name; "A/B" walks down. Inactive children are found too.
    Transform* Find(std::string_view path) const;
    // Grows whenever an object is made or renamed below this transform, moves in or out from below it or
    // gets a new transform or another component there: whoever keeps objects or components found by a
    // path from here finds them again when it changed. Changes elsewhere in the world leave it alone.
    uint64_t TreeVersion() const { return m_TreeVersion; }

    Vector3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& position) { m_LocalPosition = position; }
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale) { m_LocalScale = scale; }
    Vector3 localEulerAngles() const { return m_LocalEulerAngles; }
    void SetLocalEulerAngles(const Vector3& angles) { m_LocalEulerAngles = angles; }

    // World space: composed with the parents' position, scale and z rotation.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Vector3 lossyScale() const;
    // World z rotation in degrees.
    float WorldRotationZ() const;
    Vector3 TransformPoint(const Vector3& point) const;
    // TransformPoint for each of the points in place, with one walk up the parents.
    void TransformPoints(std::span<Vector3> points) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;

protected:
    // A derived transform added to an object takes over the plain one's place and values.
    void TakeOver(Transform& old);

private:
    friend class SceneObject;
    friend class World;

    // This transform and its ancestors saw a change below them.
    void TouchTree();

    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    uint64_t m_TreeVersion = 0;
    Vector3 m_LocalPosition;
    Vector3 m_LocalScale{1.0f, 1.0f, 1.0f};
    Vector3 m_LocalEulerAngles;
};

} // namespace engine
