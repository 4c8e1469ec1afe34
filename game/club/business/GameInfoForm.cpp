/*
 * Drives a popup with two panels of which one is active at a time. PageIndex holds the state, and
 * UpdatePage turns it into the active panel and the button caption, so each change of the index is
 * followed by that call.
 */
#include "game/club/business/GameInfoForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/Constant.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"

namespace Pavondel2
{

void GameInfoForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "Panel1", Panel1);
    refs.Bind(fields, "Panel2", Panel2);
    refs.Bind(fields, "PageButton", PageButton);
    refs.Bind(fields, "PageText", PageText);
}

void GameInfoForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (PageButton != nullptr)
    {
        PageButton->onClick().AddListener([this] { OnPageButtonClicked(); });
    }
}

void GameInfoForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // Reset before UpdatePage, or the popup would reopen on the page it was left on.
    PageIndex = 0;
    AnimateOpen();
    UpdatePage();
}

void GameInfoForm::UpdatePage()
{
    const bool first = PageIndex == 0;
    if (PageText != nullptr)
    {
        LocalizationExtension::SetTerm(*PageText, first ? "Next" : "Previous");
    }
    if (Panel1 != nullptr)
    {
        Panel1->SetActive(first);
    }
    if (Panel2 != nullptr)
    {
        Panel2->SetActive(!first);
    }
}

void GameInfoForm::OnPageButtonClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Swaps 0 and 1. UpdatePage treats any value other than 0 as the second page.
    PageIndex = 1 - PageIndex;
    UpdatePage();
}

} // namespace Pavondel2
