/*
 * Links a component to its scene object and forwards enabled changes and sequence calls to that
 * object's world.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{

// Set by SceneObject's ConstructionScope while a component is being made, and put back to its
// previous value afterwards, so a constructor may itself add components.
SceneObject* Component::s_Constructing = nullptr;

Component::Component() : m_SceneObject(s_Constructing) {}

Component::~Component() = default;

Transform* Component::GetTransform() const
{
    return m_SceneObject != nullptr ? m_SceneObject->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
    {
        return;
    }
    // Stored before the sync, so the world finds the new value when it looks at this component.
    m_Enabled = enabled;
    if (m_SceneObject != nullptr && !m_Destroyed)
    {
        m_SceneObject->GetWorld()->SyncComponent(this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return m_Enabled && !m_Destroyed && m_SceneObject != nullptr && m_SceneObject->ActiveInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence)
{
    // m_Enabled is not tested: a disabled component on an active object can still start sequences.
    if (m_SceneObject == nullptr || m_Destroyed || !m_SceneObject->ActiveInHierarchy())
    {
        const std::string name = m_SceneObject != nullptr ? m_SceneObject->name() : std::string();
        Log::Write(LogLevel::Warning,
                   "Sequence could not be started because the scene object '" + name + "' is inactive.");
        return {};
    }
    return m_SceneObject->GetWorld()->Sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(const SequenceHandle& handle)
{
    // Comparing the owner first keeps one component from stopping another's sequence.
    if (m_SceneObject != nullptr && SequenceRunner::OwnerOf(handle) == this)
    {
        m_SceneObject->GetWorld()->Sequences().Stop(handle);
    }
}

void Component::StopAllSequences()
{
    if (m_SceneObject != nullptr)
    {
        m_SceneObject->GetWorld()->Sequences().StopAll(this);
    }
}

} // namespace engine
