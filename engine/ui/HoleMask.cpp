/*
 * Keeps a dim's drawn hole apart from the area where pointers pass, and answers drawing and
 * pointer questions from that state. The pass area is either a fixed rectangle or a followed
 * element, and choosing one drops the other. A followed element is reached through a shared cell,
 * which a watch component on its object sets to null on destruction, so the cell is checked before
 * each use.
 */
#include "engine/ui/HoleMask.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Sits on an element a mask follows and lets the masks know when the element's memory goes.
class HoleTargetWatch final : public Component
{
public:
    ~HoleTargetWatch() override
    {
        for (const std::weak_ptr<const RectTransform*>& cell : m_Cells)
        {
            if (std::shared_ptr<const RectTransform*> alive = cell.lock())
            {
                *alive = nullptr;
            }
        }
    }

    void Watch(const std::shared_ptr<const RectTransform*>& cell)
    {
        // Following an element makes a new cell each time, so without this the list would grow
        // with every retargeting of a long-lived element.
        std::erase_if(m_Cells, [](const std::weak_ptr<const RectTransform*>& c) { return c.expired(); });
        m_Cells.push_back(cell);
    }

private:
    std::vector<std::weak_ptr<const RectTransform*>> m_Cells;
};

bool HasArea(const Rect& rect)
{
    return rect.width > 0.0f && rect.height > 0.0f;
}
} // namespace

HoleMask::HoleMask() : Graphic(Color(0.0f, 0.0f, 0.0f, 200.0f / 255.0f)) {}

void HoleMask::SetHole(const Rect& screenRect)
{
    if (HasArea(screenRect))
    {
        m_Hole = screenRect;
    }
    else
    {
        m_Hole.reset();
    }
}

void HoleMask::PassInside(const RectTransform& target)
{
    m_Passing = Passing::Hole;
    m_PassRect.reset();
    // A new cell each time: the previous element's watch may still know the old one, and would
    // null the new target if the cell were reused.
    m_PassTarget = std::make_shared<const RectTransform*>(&target);
    SceneObject* object = target.GetSceneObject();
    auto* watch = object->GetComponent<HoleTargetWatch>();
    if (watch == nullptr)
    {
        watch = object->AddComponent<HoleTargetWatch>();
    }
    watch->Watch(m_PassTarget);
}

void HoleMask::PassInside(const Rect& screenRect)
{
    m_Passing = Passing::Hole;
    m_PassTarget.reset();
    m_PassRect = screenRect;
}

void HoleMask::PassAll()
{
    m_Passing = Passing::PassAll;
    m_PassTarget.reset();
    m_PassRect.reset();
}

void HoleMask::CatchAll()
{
    m_Passing = Passing::CatchAll;
    m_PassTarget.reset();
    m_PassRect.reset();
}

void HoleMask::OpenOver(const RectTransform& target)
{
    // The hole is a snapshot of the element's rectangle, while the pass area follows the element.
    SetHole(target.GetScreenRect());
    PassInside(target);
}

void HoleMask::OpenOver(const Camera& camera, const Bounds& worldBox)
{
    const Rect rect = ScreenRectOf(camera, worldBox);
    SetHole(rect);
    PassInside(rect);
}

void HoleMask::Reset()
{
    ClearHole();
    CatchAll();
}

// Null does not tell whether pointers are taken, as both CatchAll and PassAll give it. For a
// turned element the result is the bounding box, larger than the shape IsRaycastLocationValid
// tests.
std::optional<Rect> HoleMask::PassArea() const
{
    if (m_Passing != Passing::Hole)
    {
        return std::nullopt;
    }
    if (m_PassTarget)
    {
        const RectTransform* target = *m_PassTarget;
        if (target == nullptr || !target->GetSceneObject()->ActiveInHierarchy())
        {
            return std::nullopt;
        }
        return target->GetScreenRect();
    }
    return m_PassRect;
}

bool HoleMask::IsRaycastLocationValid(Vector2 screenPoint) const
{
    switch (m_Passing)
    {
    case Passing::CatchAll:
        return true;
    case Passing::PassAll:
        return false;
    case Passing::Hole:
        break;
    }
    if (m_PassTarget)
    {
        const RectTransform* target = *m_PassTarget;
        if (target == nullptr || !target->GetSceneObject()->ActiveInHierarchy())
        {
            return false;
        }
        // The element's own test, so a turned element passes exactly inside itself.
        return !target->ContainsScreenPoint(screenPoint);
    }
    return !(m_PassRect && m_PassRect->Contains(screenPoint));
}

std::vector<Rect> HoleMask::DimmedRects() const
{
    const RectTransform* rect = rectTransform();
    if (rect == nullptr)
    {
        return {};
    }
    const Rect area = rect->GetScreenRect();
    if (!HasArea(area))
    {
        return {};
    }
    if (!m_Hole)
    {
        return {area};
    }
    // The hole clipped to the mask.
    const float x0 = std::clamp(m_Hole->xMin(), area.xMin(), area.xMax());
    const float x1 = std::clamp(m_Hole->xMax(), area.xMin(), area.xMax());
    const float y0 = std::clamp(m_Hole->yMin(), area.yMin(), area.yMax());
    const float y1 = std::clamp(m_Hole->yMax(), area.yMin(), area.yMax());
    // A hole wholly outside collapses in the clamp: with a mask spanning 0..100, a hole at
    // 120..150 becomes 100..100.
    if (x1 <= x0 || y1 <= y0)
    {
        return {area};
    }
    std::vector<Rect> out;
    const auto add = [&out](const Rect& piece)
    {
        if (HasArea(piece))
        {
            out.push_back(piece);
        }
    };
    // Below and above take the full width, left and right only the hole's height, so no pieces
    // overlap. A 100 by 100 mask at the origin with a hole from (20, 30) to (50, 60) gives (0, 0,
    // 100, 30), (0, 60, 100, 40), (0, 30, 20, 30) and (50, 30, 50, 30).
    add({area.xMin(), area.yMin(), area.width, y0 - area.yMin()});
    add({area.xMin(), y1, area.width, area.yMax() - y1});
    add({area.xMin(), y0, x0 - area.xMin(), y1 - y0});
    add({x1, y0, area.xMax() - x1, y1 - y0});
    return out;
}

// The camera's pixel size must not be zero, as it divides here: x 250 of 1000 lands a quarter
// across the reference screen.
Vector2 HoleMask::ScreenPointOf(const Camera& camera, const Vector3& worldPoint)
{
    const Vector3 screen = camera.WorldToScreenPoint(worldPoint);
    // Camera pixels to the reference screen the UI uses.
    return {screen.x / camera.pixelWidth() * RectTransform::ReferenceSize.x,
            screen.y / camera.pixelHeight() * RectTransform::ReferenceSize.y};
}

Rect HoleMask::ScreenRectOf(const Camera& camera, const Bounds& worldBox)
{
    const Vector2 a = ScreenPointOf(camera, worldBox.min());
    const Vector2 b = ScreenPointOf(camera, worldBox.max());
    // The projected corners can come in either order on an axis; this keeps the size from going
    // negative.
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void HoleMask::Deserialize(const JsonValue& fields, TemplateReferences& refs)
{
    (void)refs;
    DeserializeGraphic(fields);
}

} // namespace engine
