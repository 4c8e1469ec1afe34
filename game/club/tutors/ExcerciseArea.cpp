/*
 * Passes the area's lifecycle calls on to the tutor spots, after the base area has handled them. A
 * spot's index in the list is its place number: OnInit hands it to the spot and FindTutorItem
 * looks it up again, so the order of the template's paths matters. Null entries are skipped, not
 * removed, which keeps later spots at their own numbers.
 */
#include "game/club/tutors/ExcerciseArea.h"

#include "game/club/tutors/ExcerciseTutorItem.h"
#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/Constant.h"

namespace Pavondel2
{

void ExcerciseArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    BindPathList(fields, "TutorItems", m_TutorItems, refs);
}

void ExcerciseArea::OnInit()
{
    BaseArea::OnInit();
    for (size_t i = 0; i < m_TutorItems.size(); ++i)
    {
        if (m_TutorItems[i] != nullptr)
        {
            m_TutorItems[i]->Init(static_cast<int>(i));
        }
    }
}

void ExcerciseArea::OnShow(GameScene* parent, const std::any& userData)
{
    BaseArea::OnShow(parent, userData);
    for (ExcerciseTutorItem* item : m_TutorItems)
    {
        if (item != nullptr)
        {
            item->OnShow(parent);
        }
    }
}

void ExcerciseArea::OnHide()
{
    BaseArea::OnHide();
    for (ExcerciseTutorItem* item : m_TutorItems)
    {
        if (item != nullptr)
        {
            item->OnHide();
        }
    }
}

void ExcerciseArea::OnClick()
{
    TutorRules::PlaySound(Constant::Sound::ButtonTap);
    TutorRules::OpenForm(UIFormId::ExcerciseForm);
}

ExcerciseTutorItem* ExcerciseArea::FindTutorItem(int position) const
{
    // Negative numbers are turned away before the cast, which would make -1 a huge index. With
    // five spots, 4 is the last place accepted. An entry in range can still be null.
    if (position < 0 || position >= static_cast<int>(m_TutorItems.size()))
    {
        return nullptr;
    }
    return m_TutorItems[static_cast<size_t>(position)];
}

void ExcerciseArea::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue)
{
    for (ExcerciseTutorItem* item : m_TutorItems)
    {
        if (item != nullptr)
        {
            item->OnSculptureUpgrade(upgrade, statue);
        }
    }
}

} // namespace Pavondel2
