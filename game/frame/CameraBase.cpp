/*
 * Finds or adds the object's camera, then enlarges its view on screens narrower than the
 * reference.
 */
#include "game/frame/CameraBase.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Pavondel2
{

void CameraBase::Awake()
{
    m_CachedTransform = GetTransform();
    m_Camera = GetSceneObject()->GetComponent<engine::Camera>();
    if (m_Camera == nullptr)
    {
        m_Camera = GetSceneObject()->AddComponent<engine::Camera>();
    }
    device_width = m_Camera->pixelWidth();
    device_height = m_Camera->pixelHeight();
    // Runs last because it needs the camera, the transform and the device size fetched above.
    FitToScreen();
}

void CameraBase::FitToScreen()
{
    if (!(standard_width > 0.0f) || !(standard_height > 0.0f))
    {
        return;
    }
    const float deviceAspect = device_width / device_height;
    const float referenceAspect = standard_width / standard_height;
    // A 1080 x 2400 screen has aspect 0.45 against 0.5625, a factor of 1.25.
    if (deviceAspect >= referenceAspect)
    {
        return;
    }
    // Keep the reference width: the extra height goes on top, so the view's bottom edge stays put.
    const float factor = referenceAspect / deviceAspect;
    const float size = m_Camera->orthographicSize();
    engine::Vector3 position = m_CachedTransform->position();
    // With a half-height of 8 growing to 10, the centre rises by 2, so the bottom edge stays at 8
    // below the old centre.
    position.y += (factor - 1.0f) * size;
    m_CachedTransform->SetPosition(position);
    m_Camera->SetOrthographicSize(size * factor);
}

} // namespace Pavondel2
