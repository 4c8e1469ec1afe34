/*
 * Resolves a graphic's rectangle and canvas from the transform tree on each call, and reads the
 * template fields that graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

// Null when the object has a plain Transform.
RectTransform* Graphic::rectTransform() const
{
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::canvas() const
{
    // Starts at the graphic's own object, so a canvas beside it counts; inactive objects are not
    // skipped.
    for (Transform* t = GetTransform(); t != nullptr; t = t->Parent())
    {
        SceneObject* object = t->GetSceneObject();
        for (Canvas* c : object->GetComponents<Canvas>())
        {
            if (c->enabled())
            {
                return c;
            }
        }
    }
    return nullptr;
}

void Graphic::DeserializeGraphic(const JsonValue& fields)
{
    Color tint = m_Color;
    ReadColorField(fields, "color", tint);
    m_Color = tint;
    ReadMember(fields, "raycastTarget", m_RaycastTarget);
}

} // namespace engine
