#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <cstdint>

namespace engine
{

// The root of drawn UI. A root canvas (no enabled canvas above it) covers the reference screen: when
// it wakes up its RectTransform is stretched over the parent rectangle. Canvases are drawn and hit in
// the order of their sorting orders, lowest first; a nested canvas draws inside its parent canvas in
// hierarchy order unless it overrides the sorting, in which case it sorts on its own sortingOrder
// among all canvases. Equal orders keep hierarchy order. A disabled canvas hides what is below it.
//
// Template type "Canvas"; fields: "sortingOrder" (int), "overrideSorting" (bool).
class Canvas : public Component
{
public:
    int32_t sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }
    bool overrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }

    // The nearest enabled canvas above this one (active objects only), or null.
    Canvas* ParentCanvas() const;
    bool isRootCanvas() const { return ParentCanvas() == nullptr; }
    // The canvas this one sorts with: itself when it is a root or overrides the sorting.
    const Canvas* SortingCanvas() const;
    // The sorting order it is drawn at (that of SortingCanvas()).
    int32_t EffectiveSortingOrder() const;

    void Deserialize(const JsonValue& fields, TemplateReferences& refs);

protected:
    void Awake() override;

private:
    int32_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
};

} // namespace engine
