/*
 * Shows two balances as formatted text and opens the info form on a tap. OnOpen fills both texts
 * through UpdateCoin and UpdateJadeCoin, which read the settings afresh and keep no copy, so after
 * a balance changes the matching method has to be called again.
 */
#include "game/club/business/SourceBarForm.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

void SourceBarForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "TxtJadeCoin", TxtJadeCoin);
    refs.Bind(fields, "InfoButton", InfoButton);
}

void SourceBarForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (InfoButton != nullptr)
    {
        // Added here rather than in OnOpen, where each opening would add another listener and one
        // tap would run the handler several times.
        InfoButton->onClick().AddListener([this] { OnInfoButtonClicked(); });
    }
}

void SourceBarForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    UpdateCoin();
    UpdateJadeCoin();
}

void SourceBarForm::UpdateCoin()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    // Without a current club there is no id to look the coins up by, so the text stays as it was.
    if (TxtCoin != nullptr && club != nullptr)
    {
        TxtCoin->SetText(Utilities::FormatFloatValue(SettingExtension::GetCoinCount(club->Id)));
    }
}

void SourceBarForm::UpdateJadeCoin()
{
    if (TxtJadeCoin != nullptr)
    {
        TxtJadeCoin->SetText(Utilities::FormatFloatValue(SettingExtension::GetJadeCoin()));
    }
}

void SourceBarForm::OnInfoButtonClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::GameInfoForm);
}

} // namespace Pavondel2
