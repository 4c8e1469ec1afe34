#include "game/club/business/SourceBarForm.h"

#include "engine/ui/Text.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/Utilities.h"

namespace Pavondel2
{

void SourceBarForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "TxtJadeCoin", TxtJadeCoin);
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

} // namespace Pavondel2
