/*
 * Shows one offered arena kind and keeps its buy button in step with the club's coins and arenas.
 * OnInit runs once and records the button's normal sprite, OnShow binds a row and subscribes to
 * coin changes, and OnHide releases both. Each coin change runs UpdateUI again, which does nothing
 * while no row is bound. The press itself is handled by whoever listens to OnBuy.
 */
#include "game/club/arenas/BuildItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/Utilities.h"

namespace Pavondel2
{
namespace
{
constexpr const char* GreyButtonSprite = "U_ButtonGrey1";
}

void BuildItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtTitle", TxtTitle);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "BtnBuy", BtnBuy);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "PanelUnlocked", PanelUnlocked);
}

void BuildItem::OnInit()
{
    if (BtnBuy == nullptr)
    {
        return;
    }
    m_ImgBuy = BtnBuy->GetSceneObject()->GetComponent<engine::Image>();
    if (m_ImgBuy != nullptr)
    {
        // The template's own sprite is kept because UpdateUI replaces it with the grey one and
        // needs the original to switch back.
        m_SpriteBuyAtlas = m_ImgBuy->atlasName();
        m_SpriteBuy = m_ImgBuy->spriteName();
    }
}

void BuildItem::OnShow(const DRBuild& build)
{
    // An item may be shown again with another row without being hidden first; the flag keeps that
    // from subscribing twice.
    if (!m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Subscribe(CoinChangedEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs&) { UpdateUI(); });
        m_Subscribed = true;
    }
    // Set before UpdateUI, which returns early without a row. Only the address is kept, so the row
    // must outlive its display here.
    m_Build = &build;
    if (TxtTitle != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtTitle, build.Name());
    }
    LocalizationExtension::SetPlainText(TxtCoin, Utilities::FormatFloatValue(build.Cost()));
    if (ImgIcon != nullptr)
    {
        ImgIcon->SetSprite("UI", build.Icon());
    }
    UpdateUI();
}

void BuildItem::OnHide()
{
    Unsubscribe();
    m_Build = nullptr;
}

void BuildItem::OnDestroy()
{
    Unsubscribe();
    engine::Component::OnDestroy();
}

// Called from both OnHide and OnDestroy; the cleared flag makes the second call harmless. The
// handler captures this, so it has to be gone before the item is.
void BuildItem::Unsubscribe()
{
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(CoinChangedEventArgs::EventId(), this);
    }
    m_Subscribed = false;
}

bool BuildItem::IsBuilt() const
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    return m_Build != nullptr && club != nullptr && club->HasArena(m_Build->Type());
}

void BuildItem::UpdateUI()
{
    if (m_Build == nullptr)
    {
        return;
    }
    const bool built = IsBuilt();
    engine::SetActiveIfPresent(PanelUnlocked, built);
    if (BtnBuy == nullptr)
    {
        return;
    }
    // Only ownership blocks the press. A lack of coins changes just the sprite, so the tap still
    // reaches the form.
    BtnBuy->SetInteractable(!built);
    if (built || m_ImgBuy == nullptr)
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // Without a club the coins count as 0, which turns the button grey for any price above zero.
    const double coins = club != nullptr ? SettingExtension::GetCoinCount(club->Id) : 0.0;
    if (coins >= m_Build->Cost())
    {
        m_ImgBuy->SetSprite(m_SpriteBuyAtlas, m_SpriteBuy);
    }
    else
    {
        m_ImgBuy->SetSprite("UI", GreyButtonSprite);
    }
}

engine::Vector3 BuildItem::GetTouchPosition() const
{
    if (BtnBuy == nullptr)
    {
        return {};
    }
    // UI space is the reference screen, 1080 wide, so no screen scale applies.
    const engine::Transform* transform = BtnBuy->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    const float halfWidth = rect != nullptr ? rect->rect().width / 2.0f : 0.0f;
    // Half the width is added to the transform's position, so a button 200 wide gives a point 100
    // to its right; this is the edge when the pivot lies in the horizontal middle.
    return transform->position() + engine::Vector3(halfWidth, 0.0f, 0.0f);
}

} // namespace Pavondel2
