#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/camera/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{

// An orthographic camera looking down +z from its object's world position; the scene camera of a 2D
// game never turns, so the object's rotation is not used. It shows a view 2 x orthographicSize high
// and aspect times as wide, centred on its position, onto a screen of pixelWidth x pixelHeight
// (the reference screen by default; origin bottom-left, y up, like the UI).
//
// Template type "Camera"; fields: "orthographicSize", "nearClipPlane", "farClipPlane".
class Camera : public Component
{
public:
    static constexpr float DefaultOrthographicSize = 5.0f;

    ~Camera() override;

    // The camera the world is seen through: the first camera, in creation order, that is enabled on an
    // object active in that world's hierarchy; null when there is none. The cameras keep the list as
    // they are enabled and disabled, so it can be asked every frame by every figure.
    static Camera* Main(const World& world);

    // Half the view's height in world units.
    float orthographicSize() const { return m_OrthographicSize; }
    // Sizes that are not positive and finite would make the view degenerate: refused with a warning.
    void SetOrthographicSize(float size);

    float pixelWidth() const { return m_PixelWidth; }
    float pixelHeight() const { return m_PixelHeight; }
    // Refused with a warning unless both are positive and finite.
    void SetPixelSize(float width, float height);
    float aspect() const { return m_PixelWidth / m_PixelHeight; }

    float nearClipPlane() const { return m_Near; }
    float farClipPlane() const { return m_Far; }
    // Refused with a warning unless near < far.
    void SetClipPlanes(float nearPlane, float farPlane);

    // The visible width and height in world units.
    Vector2 ViewSize() const;

    // Screen pixels (z: world units in front of the camera) to a world point, and back.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    FrustumPlanes CalculateFrustumPlanes() const;
    // Whether any part of the box is inside the view.
    bool IsVisible(const Bounds& bounds) const { return TestPlanesAABB(CalculateFrustumPlanes(), bounds); }

    // The centre nearest to center at which a view of viewSize stays inside boundary, per axis; where
    // the view is larger than the boundary its low edge is aligned with the boundary's. Depth is kept.
    static Vector3 KeepViewInside(const Vector3& center, Vector2 viewSize, const Bounds& boundary);

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    float m_OrthographicSize = DefaultOrthographicSize;
    float m_PixelWidth = 1080.0f;
    float m_PixelHeight = 1920.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
};

// Adds "Camera" to the component registry.
void RegisterCameraComponents();

} // namespace engine
