#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace engine
{

class RectTransform;
class ScrollRect;
class SceneObject;

// A vertical list of many rows that keeps only the rows in view: cells are made once, handed out to
// the rows scrolled into the viewport and taken back from the rows scrolled out of it. It sits on the
// object of a ScrollRect and lays its cells out from the top of the ScrollRect's content, which it
// sizes to the whole list.
//
// The owner says how to make a cell (MakeCell), what a cell shows for a row (Bind) and what it drops
// when it leaves (Recycle).
//
// Template type "RecyclingListView"; fields "itemHeight" and "spacing" (reference pixels).
class RecyclingListView : public Component
{
public:
    std::function<SceneObject*()> MakeCell;
    std::function<void(SceneObject& cell, int index)> Bind;
    std::function<void(SceneObject& cell)> Recycle;

    float ItemHeight = 100.0f;
    float Spacing = 0.0f;

    int ItemCount() const { return m_ItemCount; }
    // Sizes the content to count rows and shows the rows in view again (every visible cell is bound
    // anew, so changed data shows).
    void SetItemCount(int count);
    // Binds the visible cells again without changing the count.
    void RefreshCells();
    // The cell showing that row, or null when the row is out of view.
    SceneObject* CellAt(int index) const;
    // The rows in view, top first.
    std::vector<int> VisibleIndices() const;
    // Every cell made so far, in view or not.
    int CellCount() const { return static_cast<int>(m_Cells.size()); }

    // Glides the content until that row is at the top of the view (or the list's end is at its
    // bottom, when fewer rows follow), at speed reference pixels per second on unscaled time; a speed
    // of 0 or less jumps there at once. A drag, StopMovement or a later scroll ends the glide.
    void ScrollToCell(int index, float speed);
    void ScrollToLastCell(float speed) { ScrollToCell(m_ItemCount - 1, speed); }
    bool IsScrolling() const { return m_ScrollTarget.has_value(); }
    // Ends a glide and the scroll view's inertia.
    void StopMovement();
    // Whether a drag moves the list; scrolling from code still does.
    void EnableVerticalScroll(bool enable);
    bool IsVerticalScrollEnabled() const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void LateUpdate() override;

private:
    ScrollRect* Scroll() const;
    // The rows that the viewport shows at the content's current position: [first, last], empty when
    // first > last.
    std::pair<int, int> VisibleRange() const;
    void Layout(bool rebindAll);
    void Place(SceneObject& cell, int index) const;
    // How far the content's top is above the viewport's top, and the most it can be.
    float TopOffset() const;
    float MaxTopOffset() const;
    void SetTopOffset(float offset);
    void StepScroll();

    int m_ItemCount = 0;
    float m_LastOffset = -1.0f;
    std::optional<float> m_ScrollTarget;
    float m_ScrollSpeed = 0.0f;
    std::map<int, SceneObject*> m_Shown;
    std::vector<SceneObject*> m_Free;
    std::vector<SceneObject*> m_Cells;
};

} // namespace engine
