/*
 * Shows a raise as the old and the new stage and closes on the confirm button. The label terms,
 * the button listener and the tween lookup are done once in OnInit; OnOpen then fills in the
 * numbers, icons and description from the NewAnimationFormData it is given and restarts the tween.
 * OnClose stops and rewinds the animations for the next opening, and the upgrade sound is
 * triggered separately through OnAnimationEvent.
 */
#include "game/club/tutors/NewAnimationForm.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/rows/DRLibrary.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"

namespace Pavondel2
{

void NewAnimationForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "PanelFrame", PanelFrame);
    refs.Bind(fields, "ImgIcon", ImgIcon);
    refs.Bind(fields, "TxtLevel", TxtLevel);
    refs.Bind(fields, "ImgNextIcon", ImgNextIcon);
    refs.Bind(fields, "TxtNextLevel", TxtNextLevel);
    refs.Bind(fields, "TxtDesc", TxtDesc);
    refs.Bind(fields, "BtnConfirm", BtnConfirm);
}

void NewAnimationForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (BtnConfirm != nullptr)
    {
        // Added in OnInit rather than OnOpen: a listener added at each opening would pile up, and
        // one press would run the handler several times.
        BtnConfirm->onClick().AddListener([this] { OnBtnConfirmClicked(); });
    }
    for (engine::Text* text : {TxtLevel, TxtNextLevel})
    {
        if (text != nullptr)
        {
            LocalizationExtension::SetTerm(*text, "Stage");
        }
    }
    if (TxtDesc != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtDesc, "Study");
    }
    if (PanelFrame != nullptr)
    {
        m_AnimationBgIn = engine::TweenAnimation::Find(*PanelFrame, PanelFrameTween);
    }
}

void NewAnimationForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing. The method then leaves the former contents in place and does not restart the
    // tween.
    const auto* data = std::any_cast<NewAnimationFormData>(&userData);
    if (data == nullptr)
    {
        framework::Log::Warning("The stage-up popup was opened without its data.");
        return;
    }
    const auto* libraries = GameEntry::DataTable->GetDataTable<DRLibrary>();
    const DRLibrary* current =
        libraries != nullptr ? DRLibrary::GetStudied(*libraries, data->Type, data->CurrentLevel) : nullptr;
    const DRLibrary* next =
        libraries != nullptr ? DRLibrary::GetStudied(*libraries, data->Type, data->NextLevel) : nullptr;
    // The numbers come from the data and not from the rows, so they are shown even when a row is
    // missing. The stage is the level plus 1: a raise from 2 to 3 reads as 3 and 4.
    if (TxtLevel != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtLevel, data->CurrentLevel + 1);
    }
    if (TxtNextLevel != nullptr)
    {
        LocalizationExtension::SetParameterValueInt(*TxtNextLevel, data->NextLevel + 1);
    }
    if (TxtDesc != nullptr && next != nullptr)
    {
        // The row's description is itself a term, so it is translated first and then placed into
        // the "Study" text as a parameter.
        LocalizationExtension::SetParameterValueString(*TxtDesc,
                                                       LocalizationExtension::Translate(next->Des()));
    }
    if (ImgIcon != nullptr && current != nullptr)
    {
        ImgIcon->SetSprite("UI", current->Icon());
    }
    if (ImgNextIcon != nullptr && next != nullptr)
    {
        ImgNextIcon->SetSprite("UI", next->Icon());
    }
    if (m_AnimationBgIn != nullptr)
    {
        m_AnimationBgIn->DORestart();
    }
}

void NewAnimationForm::OnClose(bool isShutdown, const std::any& userData)
{
    // A reopened popup plays from the start.
    for (engine::TweenAnimation* tween :
         GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        if (tween->IsPlaying())
        {
            tween->DOPause();
        }
        tween->DORewind();
    }
    for (engine::Animation* animation : GetSceneObject()->GetComponentsInChildren<engine::Animation>(true))
    {
        animation->Stop();
    }
    UGuiForm::OnClose(isShutdown, userData);
}

void NewAnimationForm::PlayUpgradeSound()
{
    SoundExtension::PlaySound(Constant::Sound::LibraryUpgrade);
}

// Matches the event by name and returns true only for the one it handles.
bool NewAnimationForm::OnAnimationEvent(const engine::AnimationEvent& event)
{
    if (event.FunctionName != "PlayUpgradeSound")
    {
        return false;
    }
    PlayUpgradeSound();
    return true;
}

void NewAnimationForm::OnBtnConfirmClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    Close();
}

} // namespace Pavondel2
