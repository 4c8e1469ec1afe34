#include "game/guide/Guide.h"

#include "engine/core/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/data/SettingExtension.h"

namespace Pavondel2
{

Guide* Guide::Instance()
{
    if (s_Instance == nullptr)
    {
        engine::World* world = engine::World::Current();
        if (world == nullptr)
        {
            return nullptr;
        }
        engine::SceneObject* object = world->CreateObject("Guide");
        object->GetTransform()->SetLocalPosition(engine::Vector3(9999.0f, 9999.0f, 0.0f));
        s_Instance = object->AddComponent<Guide>();
    }
    return s_Instance;
}

void Guide::OnEnter()
{
    m_StepId = SettingExtension::GetStepId();
    m_Guiding = false;
    // The step sequences and the story step come with the tutorial.
}

void Guide::OnLeave()
{
    m_Guiding = false;
    m_StepId = -1;
    StopAllSequences();
}

void Guide::OnDestroy()
{
    if (s_Instance == this)
    {
        s_Instance = nullptr;
    }
}

} // namespace Pavondel2
