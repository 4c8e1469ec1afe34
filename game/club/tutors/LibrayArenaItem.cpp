/*
 * Fills one library entry from the data tables. OnInit caches the button and transform and sets
 * the label's term; OnShow then picks the open or the locked look by whether an arena was passed,
 * and UpdateLevel puts in the row's icon and stage number. The current row stays readable through
 * Library() until Reset drops it together with the arena.
 */
#include "game/club/tutors/LibrayArenaItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"

namespace Pavondel2
{

void LibrayArenaItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    int type = 0;
    engine::ReadMember(fields, "ArenaType", type);
    m_ArenaType = static_cast<Pavondel2::ArenaType>(type);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "ImgChoose", ImgChoose);
    refs.Bind(fields, "PanelLevelBg", PanelLevelBg);
    refs.Bind(fields, "TxtLevel", TxtLevel);
    refs.Bind(fields, "PanelLock", PanelLock);
    refs.Bind(fields, "TxtName", TxtName);
    engine::ReadMember(fields, "LockIcon", LockIcon);
}

void LibrayArenaItem::OnInit()
{
    m_Button = GetSceneObject()->GetComponent<engine::Button>();
    m_CachedTransform = GetTransform();
    if (TxtLevel != nullptr)
    {
        // The term is set once here; UpdateLevel later supplies only its number.
        LocalizationExtension::SetTerm(*TxtLevel, "Stage");
    }
}

// With an arena the entry shows the row studied for its level. With null it shows the lock and
// takes the kind's level 0 row, so Library() can still answer for a kind that is not built. The
// selection survives, since the frame follows m_Selected.
void LibrayArenaItem::OnShow(ArenaInfo* info)
{
    m_Info = info;
    engine::SetActiveIfPresent(ImgChoose, m_Selected);

    const auto* builds = GameEntry::DataTable->GetDataTable<DRBuild>();
    const DRBuild* build = builds != nullptr ? builds->GetDataRow([this](const DRBuild& row)
                                                                  { return row.Type() == m_ArenaType; })
                                             : nullptr;
    if (TxtName != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtName, build != nullptr ? build->Name() : "Building_LockTip");
    }

    const auto* libraries = GameEntry::DataTable->GetDataTable<DRLibrary>();
    if (info != nullptr)
    {
        UpdateLevel(libraries != nullptr ? DRLibrary::GetStudied(*libraries, m_ArenaType, info->Level)
                                         : nullptr);
        engine::SetActiveIfPresent(PanelLock, false);
        engine::SetActiveIfPresent(PanelLevelBg, true);
        if (ImgIcon != nullptr)
        {
            // Undoes the black tint that the locked branch leaves on the same image.
            ImgIcon->SetColor(engine::Color::White());
        }
        return;
    }
    m_Library = libraries != nullptr ? DRLibrary::Get(*libraries, m_ArenaType, 0) : nullptr;
    engine::SetActiveIfPresent(PanelLock, true);
    engine::SetActiveIfPresent(PanelLevelBg, false);
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", LockIcon);
        ImgIcon->SetColor({0.0f, 0.0f, 0.0f, LockedAlpha});
    }
}

void LibrayArenaItem::Selected(bool value)
{
    m_Selected = value;
    engine::SetActiveIfPresent(ImgChoose, value);
}

void LibrayArenaItem::UpdateLevel(const DRLibrary* library)
{
    // The row is stored even when null, but the icon and label then keep what they showed before.
    // A row with Lv 0 reads as stage 1.
    m_Library = library;
    if (library == nullptr)
    {
        return;
    }
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", library->Icon());
    }
    if (TxtLevel != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtLevel, library->Lv() + 1);
    }
}

void LibrayArenaItem::Reset()
{
    // Goes through Selected so that the frame is hidden along with the flag.
    Selected(false);
    m_Info = nullptr;
    m_Library = nullptr;
}

std::string LibrayArenaItem::ArenaName() const
{
    return TxtName != nullptr ? TxtName->text() : std::string();
}

} // namespace Pavondel2
