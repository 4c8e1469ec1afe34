/*
 * Passes the club scene's calls on to the writing desks and settles how fast they all write.
 * Showing, updating and hiding run the base class first, then the desks in list order, with null
 * slots skipped. An update first settles the global Utilities::WriteSpeedFac, which the desks then
 * multiply into their progress. The remaining speed-up seconds live in the settings, so WriteForm
 * can refill them while this area runs them down.
 */
#include "game/club/tutors/WriteArea.h"

#include "game/club/tutors/TemplatePathList.h"
#include "game/club/tutors/TutorRules.h"
#include "game/club/tutors/WriteAreaItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRParam.h"
#include "game/frame/Constant.h"
#include "game/frame/Utilities.h"

#include <algorithm>

namespace Pavondel2
{

void WriteArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    BindPathList(fields, "WriteAreaItems", m_WriteAreaItems, refs);
}

void WriteArea::OnInit()
{
    BaseArea::OnInit();
    for (size_t i = 0; i < m_WriteAreaItems.size(); ++i)
    {
        // A null entry keeps its slot, so the index handed to Init remains the desk number that
        // GetWriteAreaItem and the saved settings use.
        if (m_WriteAreaItems[i] != nullptr)
        {
            m_WriteAreaItems[i]->Init(static_cast<int>(i));
        }
    }
}

void WriteArea::OnShow(GameScene* parent, const std::any& userData)
{
    BaseArea::OnShow(parent, userData);
    m_CheckInterval = 0.0f;
    for (WriteAreaItem* item : m_WriteAreaItems)
    {
        if (item != nullptr)
        {
            item->OnShow(parent);
        }
    }
}

void WriteArea::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseArea::OnUpdate(elapseSeconds, realElapseSeconds);
    // Runs before the desks so that they advance with the factor settled in this frame.
    CheckWriteSpeed(elapseSeconds);
    for (WriteAreaItem* item : m_WriteAreaItems)
    {
        if (item != nullptr)
        {
            item->OnUpdate(elapseSeconds);
        }
    }
}

void WriteArea::OnHide()
{
    BaseArea::OnHide();
    for (WriteAreaItem* item : m_WriteAreaItems)
    {
        if (item != nullptr)
        {
            item->OnHide();
        }
    }
}

void WriteArea::OnClick()
{
    TutorRules::PlaySound(Constant::Sound::ButtonTap);
    TutorRules::OpenForm(UIFormId::WriteForm);
}

WriteAreaItem* WriteArea::GetWriteAreaItem(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_WriteAreaItems.size()))
    {
        return nullptr;
    }
    return m_WriteAreaItems[static_cast<size_t>(position)];
}

void WriteArea::OnSculptureUpgrade(const DRSculptureUpgrade& upgrade, const StatueInfo& statue)
{
    for (WriteAreaItem* item : m_WriteAreaItems)
    {
        if (item != nullptr)
        {
            item->OnSculptureUpgrade(upgrade, statue);
        }
    }
}

void WriteArea::CheckWriteSpeed(float elapseSeconds)
{
    m_CheckInterval += elapseSeconds;
    if (m_CheckInterval <= SpeedCheckInterval)
    {
        return;
    }
    // With 10 s left and 0.52 s gathered, 9.48 s is saved and the boost stays on. With 0.3 s left,
    // -0.22 is saved and the factor drops to 1.
    float left = SettingExtension::GetWriteSpeedUpStartTime();
    if (left > 0.0f)
    {
        // The whole gathered interval, so the speed-up may end slightly below 0.
        left -= m_CheckInterval;
        SettingExtension::SetWriteSpeedUpStartTime(left);
    }
    // A Param table without the boost factor must not stop the desks.
    Utilities::WriteSpeedFac = left > 0.0f ? std::max(1, DRParam::WriteSpeedUpFac()) : 1;
    m_CheckInterval = 0.0f;
}

} // namespace Pavondel2
