#pragma once

#include "engine/sequence/Sequence.h"

#include <cstdint>
#include <string_view>

namespace engine
{

class SceneObject;
class Transform;
class World;
class SequenceRunner;

// A behaviour attached to a scene object. Components are made with SceneObject::AddComponent and
// live as long as their object; the World calls the hooks below.
class Component
{
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject* GetSceneObject() const { return m_SceneObject; }
    Transform* GetTransform() const;

    bool enabled() const { return m_Enabled; }
    // Disabling calls OnDisable and stops the Update walks for this component; its sequences go on.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once its object has been destroyed (the memory may still be there until the frame ends).
    bool IsDestroyed() const { return m_Destroyed; }
    // Grows with every component its world makes; the update walks go in this order.
    uint64_t creationOrder() const { return m_WalkOrder; }

    // The sequence belongs to this component: it stops when the component is destroyed or its object
    // becomes inactive in the hierarchy. Refused (with a warning) on an inactive or destroyed object.
    SequenceHandle StartSequence(Sequence sequence);
    // Stops a sequence of this component; handles of other components' sequences are ignored.
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

protected:
    // Components are only made through SceneObject::AddComponent, which ties them to their object
    // before the derived constructor runs (so constructors may already use GetTransform()).
    Component();

    // Once, when added to an object active in the hierarchy, else at the object's first activation.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, at the start of the first update walk after the component became active and enabled.
    virtual void Start() {}
    // The base versions mark the component as having none, so the world's walks drop it after the
    // first call (an override never calls them).
    virtual void Update() { m_NoUpdate = true; }
    virtual void LateUpdate() { m_NoLateUpdate = true; }
    virtual void OnDisable() {}
    // When the object is destroyed, for components that were awoken.
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;
    friend class SequenceRunner;

    static SceneObject* s_Constructing;

    SceneObject* m_SceneObject = nullptr;
    size_t m_WalkSlot = 0;
    // Creation order, which the update walks follow.
    uint64_t m_WalkOrder = 0;
    int32_t m_SequenceCount = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    // OnEnable was delivered and OnDisable not yet.
    bool m_Live = false;
    bool m_Started = false;
    bool m_Destroyed = false;
    bool m_IsTransform = false;
    // Its type has no Update / LateUpdate of its own (found at the first call).
    bool m_NoUpdate = false;
    bool m_NoLateUpdate = false;
    // In the world's lists of live components with an Update, with a LateUpdate, and of those still
    // to start.
    bool m_InUpdateList = false;
    bool m_InLateList = false;
    bool m_InStartList = false;
};

} // namespace engine
