/*
 * Fills the recruiting panel: one upgrade row, the speed text and the debuff panel. An opening
 * starts LoadCo, which makes the row once from a cached template and then hands over to UpdateUI.
 * UpdateUI reads the club's level, table rows and debuff afresh on each call, and a recruit
 * upgrade event calls it again while the row is kept. RecruitSpeed holds the arithmetic apart from
 * the UI. Closing stops the running sequence, so a fill still waiting for its template does not go
 * on behind a closed form.
 */
#include "game/club/arenas/RecruitUpgradeForm.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/UpgradeItem.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRRecuit.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/Utilities.h"

#include <cmath>
#include <string>

namespace Pavondel2
{
namespace
{

constexpr const char* ItemTemplate = "Item_UpgradeNew";
constexpr const char* ReduceSpeedColor = "#AD4444";
// The attribute looked up in the club's Recruit record; its level picks the DRRecuit row.
constexpr int RecruitAttribute = 1;

} // namespace

void RecruitUpgradeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "SpeedText", SpeedText);
    refs.Bind(fields, "PanelDebuff", PanelDebuff);
    refs.Bind(fields, "TxtDebuff", TxtDebuff);
}

int RecruitUpgradeForm::RecruitSpeed(float para, float addition, std::optional<float> debuff)
{
    // Example: para 10, addition 0.25 and debuff 0.3 give 10, then 10 + ceil(2.5) = 13, then 13 -
    // ceil(3.9) = 9. The order matters, since the debuff is a share of the speed already raised.
    int speed = engine::Mathf::RoundToInt(para);
    if (addition > 0.0f)
    {
        speed += engine::Mathf::CeilToInt(addition * static_cast<float>(speed));
    }
    if (debuff.has_value())
    {
        speed -= engine::Mathf::CeilToInt(*debuff * static_cast<float>(speed));
        // The floor belongs to the debuff branch; without a debuff, a rate that rounds to 0 stays
        // 0.
        if (speed < 2)
        {
            speed = 1;
        }
    }
    return speed;
}

void RecruitUpgradeForm::OnInit(const std::any& userData)
{
    BaseUpgradeForm::OnInit(userData);
    if (SpeedText != nullptr)
    {
        // Taken before UpdateUI first tints the text, so this is the template's own colour to go
        // back to when a debuff ends.
        m_SpeedColor = SpeedText->color();
    }
    m_ReduceSpeedColor = Utilities::ParseColor(ReduceSpeedColor);
}

void RecruitUpgradeForm::OnOpen(const std::any& userData)
{
    BaseUpgradeForm::OnOpen(userData);
    // The row may have to wait for its template, so it is filled by a sequence and AnimateOpen is
    // called without waiting for the end of it.
    StartSequence(LoadCo());
    AnimateOpen();
}

engine::Sequence RecruitUpgradeForm::LoadCo()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIItemAssets(ItemTemplate);
    std::shared_ptr<const engine::Template> prefab;
    engine::SceneObject* row = nullptr;
    // The row outlives a closing, so later openings go straight to UpdateUI; if making it failed,
    // the next opening tries again.
    if (m_UpgradeItem == nullptr)
    {
        if (!cache->HasCachedPrefab(path))
        {
            cache->LoadPrefab(
                path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
            // The load callback is empty because this poll notices the result. The lambda may hold
            // path by reference, as path lives in the suspended sequence's frame.
            co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
        }
        prefab = cache->GetCachedPrefab(path);
        row = prefab != nullptr && ItemContainer != nullptr ? engine::Instantiate(*prefab, ItemContainer)
                                                            : nullptr;
        m_UpgradeItem = row != nullptr ? row->GetComponent<UpgradeItem>() : nullptr;
        if (m_UpgradeItem == nullptr)
        {
            framework::Log::Error("The row template '{0}' can not be made into the recruiting row.",
                                  ItemTemplate);
            if (row != nullptr)
            {
                // An object without the UpgradeItem component would otherwise stay in
                // ItemContainer and gain a sibling at each retry.
                engine::World::Destroy(row);
            }
            co_return;
        }
        m_UpgradeItem->OnInit();
    }
    // The true lets the guide hand appear on opening; the refresh after an upgrade passes false.
    UpdateUI(true);
    m_ShowCompleted = true;
}

void RecruitUpgradeForm::UpdateUI(bool handleTask)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const AttributeInfo* level = club != nullptr ? club->Recruit.GetAttributeInfo(RecruitAttribute) : nullptr;
    const auto* recruits = ArenaTables::Get<DRRecuit>();
    const DRRecuit* row = level != nullptr && recruits != nullptr
                              ? DRRecuit::Get(*recruits, level->Attribute, level->Level)
                              : nullptr;
    const auto* uis = ArenaTables::Get<DRUpgradeUI>();
    const DRUpgradeUI* ui = uis != nullptr
                                ? uis->GetDataRow([](const DRUpgradeUI& r)
                                                  { return r.Type() == DRUpgradeUI::UpgradeType::Recruit; })
                                : nullptr;
    // Reached when the club, its attribute, the table or the matching level row is absent. The
    // upgrade row is hidden and the speed and debuff texts keep what they showed.
    if (row == nullptr)
    {
        framework::Log::Error("Club '{0}' has no Recuit row for its recruiting level.",
                              club != nullptr ? club->Id : 0);
        if (m_UpgradeItem != nullptr)
        {
            m_UpgradeItem->GetSceneObject()->SetActive(false);
        }
        return;
    }
    if (m_UpgradeItem != nullptr)
    {
        // Undoes the hiding above once a later call finds its data.
        m_UpgradeItem->GetSceneObject()->SetActive(true);
        m_UpgradeItem->OnShow(Index(), DRUpgradeUI::UpgradeType::Recruit, BorrowUpgradeInfo(row), ui, false);
        if (handleTask && m_UpgradeItem->UpgradeButton != nullptr)
        {
            ShowGuideHand(*m_UpgradeItem->UpgradeButton->GetTransform());
        }
    }

    // Read once, so the panel, the percentage, the colour and the speed all agree on the same
    // debuff.
    const std::optional<float> debuff = GameController::Instance().DebuffReduceRecruitSpeed();
    const int speed = RecruitSpeed(row->Para(), SettingExtension::GetRecruitSpeedAddition(), debuff);
    engine::SetActiveIfPresent(PanelDebuff, debuff.has_value());
    if (debuff.has_value())
    {
        LocalizationExtension::SetPlainText(
            TxtDebuff, engine::Format("{0}%", engine::Mathf::RoundToInt(*debuff * 100.0f)));
    }
    if (SpeedText != nullptr)
    {
        // Set on both paths, or the reduced colour would remain after the debuff is over.
        SpeedText->SetColor(debuff.has_value() ? m_ReduceSpeedColor : m_SpeedColor);
        LocalizationExtension::SetParameterValueInt(*SpeedText, speed);
    }
}

void RecruitUpgradeForm::OnItemUpgraded(const void* /*sender*/, const framework::GameEventArgs& e)
{
    // The cast is unchecked, so this handler must be given upgrade events; those of other types
    // are ignored here.
    if (static_cast<const UpgradeEventArgs&>(e).UpgradeType == DRUpgradeUI::UpgradeType::Recruit)
    {
        UpdateUI(false);
    }
}

void RecruitUpgradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseUpgradeForm::OnClose(isShutdown, userData);
    StopAllSequences();
    // Null when the form closes before LoadCo has made the row.
    if (m_UpgradeItem != nullptr)
    {
        m_UpgradeItem->OnHide();
    }
    m_ShowCompleted = false;
}

void RecruitUpgradeForm::OnBtnCloseClicked()
{
    GameEntry::MobileSDK->ShowIntAd();
    BaseUpgradeForm::OnBtnCloseClicked();
}

} // namespace Pavondel2
