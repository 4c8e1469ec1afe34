/*
 * Converts between screen pixels and world units for an orthographic camera looking along +z, and
 * finds a world's main camera. Enabled cameras sit in one shared list; Main searches it and caches
 * its answer, and each change to the list clears the cache. The conversions and frustum planes use
 * only the transform's position, so its rotation and scale have no effect. The setters ignore bad
 * values with a warning and keep the former ones, and Deserialize goes through them too.
 */
#include "engine/camera/Camera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{

namespace
{
bool IsPositive(float value)
{
    // Besides zero and negatives this turns away NaN and infinity, which would spread through the
    // divisions below.
    return std::isfinite(value) && value > 0.0f;
}

// The cameras between OnEnable and OnDisable, of every world.
std::vector<Camera*>& LiveCameras()
{
    // Made on first use, so it exists however early a camera is enabled. The pointers are not
    // owned.
    static std::vector<Camera*> cameras;
    return cameras;
}

// The last answer of Main, until the list changes.
struct MainCache
{
    // Null means nothing is cached. There is one slot, so asking for two worlds in turn searches
    // the list each time.
    const World* ForWorld = nullptr;
    Camera* Main = nullptr;
};
MainCache s_MainCache;
} // namespace

Camera::~Camera()
{
    // Covers a camera destroyed while still enabled, which would leave a dangling pointer in the
    // list and the cache.
    Unlist();
}

Camera* Camera::Main(const World& world)
{
    if (s_MainCache.ForWorld == &world)
    {
        return s_MainCache.Main;
    }
    Camera* first = nullptr;
    for (Camera* camera : LiveCameras())
    {
        const SceneObject* object = camera->GetSceneObject();
        // The earliest created camera wins, whatever the order of enabling: creation orders 7, 3
        // and 5 give the one with 3.
        if (object != nullptr && object->GetWorld() == &world &&
            (first == nullptr || camera->creationOrder() < first->creationOrder()))
        {
            first = camera;
        }
    }
    // A null result is cached as well, until a camera is enabled or disabled.
    s_MainCache = {&world, first};
    return first;
}

void Camera::OnEnable()
{
    std::vector<Camera*>& cameras = LiveCameras();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end())
    {
        cameras.push_back(this);
        // The new camera may have been created before the cached one, so the answer has to be
        // searched again.
        s_MainCache = {};
    }
}

void Camera::OnDisable()
{
    Unlist();
}

void Camera::Unlist()
{
    // The cache is dropped only if something was removed, so the destructor after OnDisable
    // changes nothing.
    if (std::erase(LiveCameras(), this) > 0)
    {
        s_MainCache = {};
    }
}

void Camera::SetOrthographicSize(float size)
{
    if (!IsPositive(size))
    {
        Log::Write(LogLevel::Warning,
                   Format("Camera: orthographic size {0} ignored, it must be above 0.", size));
        return;
    }
    m_OrthographicSize = size;
}

void Camera::SetPixelSize(float width, float height)
{
    if (!IsPositive(width) || !IsPositive(height))
    {
        Log::Write(LogLevel::Warning, Format("Camera: screen size {0} x {1} ignored.", width, height));
        return;
    }
    m_PixelWidth = width;
    m_PixelHeight = height;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    // Equal planes are refused, but negative distances are allowed.
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || !(nearPlane < farPlane))
    {
        Log::Write(LogLevel::Warning, Format("Camera: clip planes {0} .. {1} ignored.", nearPlane, farPlane));
        return;
    }
    m_Near = nearPlane;
    m_Far = farPlane;
}

Vector2 Camera::ViewSize() const
{
    // The orthographic size is half the view's height: size 5 at aspect 0.5 shows 5 x 10 units.
    return {2.0f * m_OrthographicSize * aspect(), 2.0f * m_OrthographicSize};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    const Vector3 c = GetTransform()->position();
    const Vector2 view = ViewSize();
    // The screen's centre maps to the camera's position. With the camera at x 2, a view 5 wide and
    // 1080 pixels, pixel 810 gives 2 + (0.75 - 0.5) * 5 = 3.25. The screen's z is the depth from
    // the camera.
    return {c.x + (screen.x / m_PixelWidth - 0.5f) * view.x, c.y + (screen.y / m_PixelHeight - 0.5f) * view.y,
            c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    const Vector3 c = GetTransform()->position();
    const Vector2 view = ViewSize();
    // The exact inverse of ScreenToWorldPoint, so a change to one must be made in the other.
    return {((world.x - c.x) / view.x + 0.5f) * m_PixelWidth,
            ((world.y - c.y) / view.y + 0.5f) * m_PixelHeight, world.z - c.z};
}

FrustumPlanes Camera::CalculateFrustumPlanes() const
{
    const Vector3 c = GetTransform()->position();
    const Vector2 half = ViewSize() * 0.5f;
    // The order is that of FrustumPlanes. With the camera at x 2 and a half width of 2.5, the left
    // plane's distance is 0.5: a point at x -0.5 gives 0, on the edge, and larger x is inside.
    return FrustumPlanes{
        Plane{{1.0f, 0.0f, 0.0f}, -(c.x - half.x)}, Plane{{-1.0f, 0.0f, 0.0f}, c.x + half.x},
        Plane{{0.0f, 1.0f, 0.0f}, -(c.y - half.y)}, Plane{{0.0f, -1.0f, 0.0f}, c.y + half.y},
        Plane{{0.0f, 0.0f, 1.0f}, -(c.z + m_Near)}, Plane{{0.0f, 0.0f, -1.0f}, c.z + m_Far},
    };
}

Vector3 Camera::KeepViewInside(const Vector3& center, Vector2 viewSize, const Bounds& boundary)
{
    auto axis = [](float p, float halfView, float low, float high)
    {
        // With a boundary from 0 to 20 and a half view of 3, 1 becomes 3, 19 becomes 17 and 10
        // stays. When the view reaches past both ends, the low end wins.
        if (low >= p - halfView)
        {
            return low + halfView;
        }
        if (high <= p + halfView)
        {
            return high - halfView;
        }
        return p;
    };
    const Vector3 low = boundary.min();
    const Vector3 high = boundary.max();
    return {axis(center.x, viewSize.x * 0.5f, low.x, high.x),
            axis(center.y, viewSize.y * 0.5f, low.y, high.y), center.z};
}

void Camera::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    // Starting from the current values keeps those that are not read. Both clip planes are read
    // before either is set, because they are checked as a pair and a new near plane could fail
    // against the old far one.
    float size = m_OrthographicSize;
    float nearPlane = m_Near;
    float farPlane = m_Far;
    ReadMember(fields, "orthographicSize", size);
    ReadMember(fields, "nearClipPlane", nearPlane);
    ReadMember(fields, "farClipPlane", farPlane);
    SetOrthographicSize(size);
    SetClipPlanes(nearPlane, farPlane);
}

void RegisterCameraComponents()
{
    ComponentRegistry::Register<Camera>("Camera");
}

} // namespace engine
