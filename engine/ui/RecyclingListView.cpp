/*
 * Shows a long vertical list with few cells by moving them between a map of shown rows and a stack
 * of free ones. SetItemCount sizes and limits the content, then runs Layout, which takes the rows
 * in view from VisibleRange, retires the cells outside it and fills the gaps. LateUpdate advances
 * a glide first, then lays out again if the content's y has changed, whoever moved it. Scroll
 * offsets grow downwards from 0 at the list's top.
 */
#include "engine/ui/RecyclingListView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void RecyclingListView::Deserialize(const JsonValue& fields, TemplateReferences& /*refs*/)
{
    ItemHeight = fields.value("itemHeight", ItemHeight);
    Spacing = fields.value("spacing", Spacing);
}

ScrollRect* RecyclingListView::Scroll() const
{
    return GetSceneObject()->GetComponent<ScrollRect>();
}

void RecyclingListView::SetItemCount(int count)
{
    m_ItemCount = std::max(0, count);
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (content == nullptr)
    {
        Log::Write(LogLevel::Error,
                   "The recycling list '" + GetSceneObject()->name() + "' has no scroll content.");
        return;
    }
    const float stride = ItemHeight + Spacing;
    // Spacing lies only between rows, so the last row's share is taken off: 3 rows of 100 with
    // spacing 10 give 330 - 10 = 320. An empty list would otherwise get a negative height.
    const float height = m_ItemCount > 0 ? stride * static_cast<float>(m_ItemCount) - Spacing : 0.0f;
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    // A shorter list can leave the content scrolled past its new end. This comes before Layout
    // because Layout picks its rows from the content's position.
    scroll->ClampContent();
    Layout(true);
}

void RecyclingListView::RefreshCells()
{
    Layout(true);
}

SceneObject* RecyclingListView::CellAt(int index) const
{
    const auto it = m_Shown.find(index);
    return it != m_Shown.end() ? it->second : nullptr;
}

std::vector<int> RecyclingListView::VisibleIndices() const
{
    std::vector<int> indices;
    // The map iterates in ascending key order, which puts the top row first.
    for (const auto& [index, cell] : m_Shown)
    {
        indices.push_back(index);
    }
    return indices;
}

float RecyclingListView::TopOffset() const
{
    ScrollRect* scroll = Scroll();
    const RectTransform* viewport = scroll != nullptr ? scroll->viewport() : nullptr;
    if (scroll == nullptr || scroll->content() == nullptr || viewport == nullptr)
    {
        return 0.0f;
    }
    const Rect bounds = scroll->ContentBounds();
    const Rect view = viewport->rect();
    return (bounds.y + bounds.height) - (view.y + view.height);
}

float RecyclingListView::MaxTopOffset() const
{
    ScrollRect* scroll = Scroll();
    const RectTransform* viewport = scroll != nullptr ? scroll->viewport() : nullptr;
    if (scroll == nullptr || scroll->content() == nullptr || viewport == nullptr)
    {
        return 0.0f;
    }
    return std::max(0.0f, scroll->ContentBounds().height - viewport->rect().height);
}

void RecyclingListView::SetTopOffset(float offset)
{
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (content == nullptr)
    {
        return;
    }
    // Set on the content itself: a list whose dragging is switched off still scrolls from code.
    const Vector2 at = content->anchoredPosition();
    // Moving by the difference to the current offset works for whatever anchors the content has.
    // No limit is applied here, so callers pick targets within MaxTopOffset, and the ScrollRect's
    // value-changed event is not raised.
    content->SetAnchoredPosition({at.x, at.y + (offset - TopOffset())});
}

void RecyclingListView::ScrollToCell(int index, float speed)
{
    ScrollRect* scroll = Scroll();
    if (scroll == nullptr || scroll->content() == nullptr)
    {
        return;
    }
    scroll->StopMovement();
    const float stride = ItemHeight + Spacing;
    // 30 rows with a stride of 110 and spacing 10 make a content 3290 high; in a view 400 high the
    // limit is 2890, so row 28 (at 3080) stops there. A negative index counts as row 0.
    const float target = std::clamp(static_cast<float>(std::max(0, index)) * stride, 0.0f, MaxTopOffset());
    if (speed <= 0.0f)
    {
        m_ScrollTarget.reset();
        SetTopOffset(target);
        // A jump lays out at once, so CellAt finds the new rows as soon as this returns.
        Layout(false);
        return;
    }
    m_ScrollTarget = target;
    m_ScrollSpeed = speed;
}

void RecyclingListView::StopMovement()
{
    m_ScrollTarget.reset();
    if (ScrollRect* scroll = Scroll())
    {
        scroll->StopMovement();
    }
}

void RecyclingListView::EnableVerticalScroll(bool enable)
{
    if (ScrollRect* scroll = Scroll())
    {
        scroll->SetVertical(enable);
    }
}

bool RecyclingListView::IsVerticalScrollEnabled() const
{
    const ScrollRect* scroll = Scroll();
    return scroll != nullptr && scroll->vertical();
}

void RecyclingListView::StepScroll()
{
    ScrollRect* scroll = Scroll();
    if (!m_ScrollTarget.has_value() || scroll == nullptr)
    {
        return;
    }
    if (scroll->IsDragging())
    {
        // The finger takes over.
        m_ScrollTarget.reset();
        return;
    }
    // Limited again on each step, as the list may have shrunk since the glide began.
    const float target = std::min(*m_ScrollTarget, MaxTopOffset());
    const float current = TopOffset();
    const float step = m_ScrollSpeed * Time::unscaledDeltaTime();
    // The last stretch is snapped: at 600 pixels per second and 0.02 s a step is 12, so a
    // remainder of 12 or less lands exactly instead of overshooting.
    if (std::fabs(target - current) <= step)
    {
        SetTopOffset(target);
        m_ScrollTarget.reset();
    }
    else
    {
        SetTopOffset(current + (target > current ? step : -step));
    }
    // Keeps the ScrollRect's own inertia from adding to the glide.
    scroll->StopMovement();
}

std::pair<int, int> RecyclingListView::VisibleRange() const
{
    ScrollRect* scroll = Scroll();
    const RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    const RectTransform* viewport = scroll != nullptr ? scroll->viewport() : nullptr;
    const float stride = ItemHeight + Spacing;
    // The range {0, -1} makes Layout retire all shown cells and hand out none. The stride check
    // also protects the divisions below.
    if (content == nullptr || viewport == nullptr || m_ItemCount == 0 || stride <= 0.0f)
    {
        return {0, -1};
    }
    // How far the content's top has been pushed up past the viewport's top.
    const Rect bounds = scroll->ContentBounds();
    const Rect view = viewport->rect();
    const float offset = (view.y + view.height) - (bounds.y + bounds.height);
    const float top = std::max(0.0f, -offset);
    // With a stride of 110, a top of 250 and a view 400 high, this gives rows 2 (250 / 110 = 2.27)
    // to 5 (650 / 110 = 5.9). A row counts together with the spacing below it.
    const int first = static_cast<int>(std::floor(top / stride));
    const int last = static_cast<int>(std::floor((top + view.height) / stride));
    return {std::clamp(first, 0, m_ItemCount - 1), std::clamp(last, 0, m_ItemCount - 1)};
}

void RecyclingListView::Place(SceneObject& cell, int index) const
{
    auto* rect = dynamic_cast<RectTransform*>(cell.GetTransform());
    if (rect == nullptr)
    {
        return;
    }
    // Anchors and pivot at the top centre make y the distance from the content's top, whatever its
    // height: row 3 at a stride of 110 sits at -330. The cell's size is left alone.
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -static_cast<float>(index) * (ItemHeight + Spacing)});
}

void RecyclingListView::Layout(bool rebindAll)
{
    ScrollRect* scroll = Scroll();
    RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (content == nullptr)
    {
        return;
    }
    const auto [first, last] = VisibleRange();
    // Rows scrolled out give their cells back first, so the rows coming in reuse them.
    for (auto it = m_Shown.begin(); it != m_Shown.end();)
    {
        if (it->first < first || it->first > last)
        {
            // Recycle runs before the cell is switched off and before another row can get it.
            if (Recycle)
            {
                Recycle(*it->second);
            }
            it->second->SetActive(false);
            m_Free.push_back(it->second);
            it = m_Shown.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index)
    {
        SceneObject* cell = CellAt(index);
        const bool fresh = cell == nullptr;
        if (fresh)
        {
            // A new cell is made only when no free one is left, so the cell count settles at the
            // most rows shown together.
            if (!m_Free.empty())
            {
                cell = m_Free.back();
                m_Free.pop_back();
            }
            else if (MakeCell)
            {
                cell = MakeCell();
                if (cell == nullptr)
                {
                    Log::Write(LogLevel::Error, "The recycling list '" + GetSceneObject()->name() +
                                                    "' could not make a cell.");
                    return;
                }
                cell->GetTransform()->SetParent(content);
                m_Cells.push_back(cell);
            }
            else
            {
                return;
            }
            // The cell is registered, placed and active before Bind runs, so Bind can already find
            // it through CellAt.
            m_Shown[index] = cell;
            Place(*cell, index);
            cell->SetActive(true);
        }
        if ((fresh || rebindAll) && Bind)
        {
            Bind(*cell, index);
        }
    }
    m_LastOffset = content->anchoredPosition().y;
}

void RecyclingListView::LateUpdate()
{
    StepScroll();
    const ScrollRect* scroll = Scroll();
    const RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (content != nullptr && content->anchoredPosition().y != m_LastOffset)
    {
        Layout(false);
    }
}

} // namespace engine
