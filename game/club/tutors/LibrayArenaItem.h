#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"

#include <string>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace Pavondel2
{

class ArenaInfo;
class DRLibrary;

// One entry of the library: an arena kind with its study stage, or a lock when the club has not
// built that kind (or, for the None placeholder, when the kind is still to come).
//
// Template type "LibrayArenaItem"; fields: "ArenaType" (its number, 0 for the placeholder), the parts
// "ImgIcon", "ImgChoose" (selection frame), "PanelLevelBg", "TxtLevel", "PanelLock", "TxtName" by
// path, and "LockIcon", the UI sprite shown darkened while the kind is locked.
class LibrayArenaItem : public engine::Component
{
public:
    // The darkening of a locked icon: black at 180/255.
    static constexpr float LockedAlpha = 180.0f / 255.0f;

    engine::Image* ImgIcon = nullptr;
    engine::Image* ImgChoose = nullptr;
    engine::SceneObject* PanelLevelBg = nullptr;
    engine::Text* TxtLevel = nullptr;
    engine::SceneObject* PanelLock = nullptr;
    engine::Text* TxtName = nullptr;
    std::string LockIcon;

    // Once, when the form is made.
    void OnInit();
    // info: the club's arena of this kind, null when none is built.
    void OnShow(ArenaInfo* info);
    void Selected(bool value);
    // Shows the row's icon and stage (its Lv + 1).
    void UpdateLevel(const DRLibrary* library);
    // Not selected, no arena, no row.
    void Reset();

    // The text of TxtName.
    std::string ArenaName() const;
    Pavondel2::ArenaType ArenaType() const { return m_ArenaType; }
    engine::Transform* CachedTransform() const { return m_CachedTransform; }
    engine::Button* Button() const { return m_Button; }
    bool IsSelected() const { return m_Selected; }
    ArenaInfo* Info() const { return m_Info; }
    const DRLibrary* Library() const { return m_Library; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    Pavondel2::ArenaType m_ArenaType = Pavondel2::ArenaType::None;
    engine::Button* m_Button = nullptr;
    engine::Transform* m_CachedTransform = nullptr;
    bool m_Selected = false;
    ArenaInfo* m_Info = nullptr;
    const DRLibrary* m_Library = nullptr;
};

} // namespace Pavondel2
