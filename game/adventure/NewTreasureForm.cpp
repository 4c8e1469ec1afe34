/*
 * Shows one newly won statue and lets the player unveil it with a tap before closing. OnInit wires
 * the two buttons; OnOpen then puts the form back to its veiled state and fills it from the row
 * passed in. The tap locks the statue button, grows the statue to 1.1 times its size and, when
 * that tween completes, shows the unlock panel with sound and vibration. OnClose ends a tween that
 * is still running, so nothing of one opening reaches into the next.
 */
#include "game/adventure/NewTreasureForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "game/data/rows/DRSculpture.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"

namespace Pavondel2
{

namespace
{
constexpr int kUnlockSound = 18;
} // namespace

void NewTreasureForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "BtnTreasure", BtnTreasure);
    refs.Bind(fields, "ImgLight", ImgLight);
    refs.Bind(fields, "TxtName", TxtName);
    refs.Bind(fields, "PanelUnlock", PanelUnlock);
    refs.Bind(fields, "BtnConfirm", BtnConfirm);
}

void NewTreasureForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (BtnTreasure != nullptr)
    {
        // The statue picture is the Image on the button's own object, so it is looked up here and
        // not bound from the template; OnOpen checks it for null before use.
        m_ImgStatue = BtnTreasure->GetSceneObject()->GetComponent<engine::Image>();
        BtnTreasure->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Unveiled once per opening.
                BtnTreasure->SetInteractable(false);
                engine::DOScale(BtnTreasure->GetTransform(), 1.1f, 0.25f)
                    .SetUpdate(true)
                    .OnComplete(
                        [this]
                        {
                            engine::SetActiveIfPresent(PanelUnlock, true);
                            PlayUnlockSound();
                        });
            });
    }
    if (BtnConfirm != nullptr)
    {
        BtnConfirm->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                Close();
            });
    }
}

void NewTreasureForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the type differs. The match
    // is exact: a caller passing a DRSculpture* without const is treated like one passing nothing.
    const auto* row = std::any_cast<const DRSculpture*>(&userData);
    const DRSculpture* sculpture = row != nullptr ? *row : nullptr;
    engine::SetActiveIfPresent(PanelUnlock, false);
    if (BtnTreasure != nullptr)
    {
        BtnTreasure->SetInteractable(true);
        // An earlier unveiling leaves the statue at 1.1, and the tween grows to a fixed 1.1, so
        // without this reset a second opening would show no growth.
        BtnTreasure->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (sculpture == nullptr)
    {
        framework::Log::Warning("The new statue popup was opened without its statue.");
        return;
    }
    LocalizationExtension::SetTerm(TxtName, sculpture->Des());
    if (m_ImgStatue != nullptr)
    {
        m_ImgStatue->SetSprite("Scene", sculpture->Icon());
    }
    if (ImgLight != nullptr)
    {
        ImgLight->SetSprite("Scene", sculpture->LightIcon());
    }
}

void NewTreasureForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (BtnTreasure != nullptr)
    {
        engine::DOKill(BtnTreasure->GetTransform());
        BtnTreasure->SetInteractable(true);
    }
    UGuiForm::OnClose(isShutdown, userData);
}

void NewTreasureForm::PlayUnlockSound()
{
    if (GameEntry::MobileSDK != nullptr)
    {
        GameEntry::MobileSDK->Vibrate(0.0f);
    }
    SoundExtension::PlaySound(kUnlockSound);
}

} // namespace Pavondel2
