#pragma once

#include "engine/scene/Component.h"

namespace engine
{
class Camera;
class Transform;
} // namespace engine

namespace Pavondel2
{

// Fits the scene camera to the device: a screen narrower than the 1080 x 1920 reference shows the
// same world width (the view grows upwards, its bottom edge stays); a wider one shows more width.
// Sits on the camera object; adds an engine camera there when the object has none.
class CameraBase : public engine::Component
{
public:
    float standard_width = 1080.0f;
    float standard_height = 1920.0f;
    // The device screen in pixels, read when the object is created.
    float device_width = 1080.0f;
    float device_height = 1920.0f;

    engine::Camera* CurrentCamera() const { return m_Camera; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }

protected:
    // The creation hook: fetches the camera and fits it. Derived cameras call it first.
    void Awake() override;

private:
    void FitToScreen();

    engine::Camera* m_Camera = nullptr;
    engine::Transform* m_CachedTransform = nullptr;
};

} // namespace Pavondel2
