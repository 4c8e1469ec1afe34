/*
 * Turns the stored sound, vibration and language settings into the state of the form's controls,
 * and the player's taps back into settings. Deserialize binds the parts, OnInit attaches the
 * listeners, and each OnOpen reads the settings again and builds the language lines that OnClose
 * destroys. A tap on a line arrives as a LanguageItemArgs event, not as a direct call, so the form
 * listens for it only while open. m_CurIndex ties the parts together: it indexes both LanguageList
 * and LanguageTerms, so those two arrays must keep the same order.
 */
#include "game/frame/ui/SettingForm.h"

#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/core/Log.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/LanguageEvents.h"
#include "game/frame/ui/LanguageItem.h"

#include <exception>

namespace Pavondel2
{
namespace
{
// Pixels between two language lines.
constexpr float kLineSpacing = 24.0f;
} // namespace

void SettingForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "BtnMusicOn", BtnMusicOn);
    refs.Bind(fields, "BtnMusicOff", BtnMusicOff);
    refs.Bind(fields, "BtnSoundOn", BtnSoundOn);
    refs.Bind(fields, "BtnSoundOff", BtnSoundOff);
    refs.Bind(fields, "BtnVibrateOn", BtnVibrateOn);
    refs.Bind(fields, "BtnVibrateOff", BtnVibrateOff);
    refs.Bind(fields, "LanguageButton", LanguageButton);
    refs.Bind(fields, "LanguageText", LanguageText);
    refs.Bind(fields, "LanguagePanel", LanguagePanel);
    refs.Bind(fields, "LanguagePanelCloseButton", LanguagePanelCloseButton);
    refs.Bind(fields, "ItemCont", ItemCont);

    // The field holds the line's template itself, so it is written back to text and parsed as a
    // template of its own. When the field is missing or null, or parsing throws, LangItemPrefab
    // stays empty and OnOpen builds no lines; the rest of the form still works.
    const auto prefab = fields.find("LangItemPrefab");
    if (prefab != fields.end() && !prefab->is_null())
    {
        try
        {
            LangItemPrefab =
                engine::Template::Parse(prefab->dump(), refs.TemplateName() + " (LangItemPrefab)");
        }
        catch (const std::exception& e)
        {
            framework::Log::Warning("The language line of '{0}' can not be read: {1}", refs.TemplateName(),
                                    std::string(e.what()));
        }
    }
}

// Listeners are attached here and not in OnOpen, which would add another set at every opening and
// make one tap act several times. Each part is optional, so a template without one loses only that
// control. Only the "On" toggles are listened to; their value alone says whether the setting is
// on.
void SettingForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (BtnMusicOn != nullptr)
    {
        BtnMusicOn->onValueChanged().AddListener([this](bool value) { OnMusicChanged(value); });
    }
    if (BtnSoundOn != nullptr)
    {
        BtnSoundOn->onValueChanged().AddListener([this](bool value) { OnSoundChanged(value); });
    }
    if (BtnVibrateOn != nullptr)
    {
        BtnVibrateOn->onValueChanged().AddListener([this](bool value) { OnVibrateChanged(value); });
    }
    if (LanguageButton != nullptr)
    {
        LanguageButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                ShowLanguagePanel(true);
            });
    }
    if (LanguagePanelCloseButton != nullptr)
    {
        LanguagePanelCloseButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                ShowLanguagePanel(false);
            });
    }
}

void SettingForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // Paired with the Unsubscribe in OnClose. The handler captures this, so the subscription must
    // not outlive the open form.
    GameEntry::Event->Subscribe(LanguageItemArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                { OnLanguageItem(e); });

    // Shown without notifying: opening the form changes no setting.
    const auto show = [](engine::Toggle* on, engine::Toggle* off, bool stateOff)
    {
        if (on != nullptr)
        {
            on->SetIsOnWithoutNotify(!stateOff);
        }
        if (off != nullptr)
        {
            off->SetIsOnWithoutNotify(stateOff);
        }
    };
    // All three stored flags mean "off": true in the store shows the "Off" toggle as set. The
    // change handlers write the inverse of the "On" toggle for the same reason.
    show(BtnMusicOn, BtnMusicOff, GameEntry::Setting->GetBool(Constant::Setting::MusicMuted, false));
    show(BtnSoundOn, BtnSoundOff, GameEntry::Setting->GetBool(Constant::Setting::SoundMuted, false));
    show(BtnVibrateOn, BtnVibrateOff,
         GameEntry::Setting->GetBool(Constant::Setting::Vibrate, Constant::Setting::VibrateDefault));

    AnimateOpen();
    ShowLanguagePanel(false);

    // Index 0 is the fallback when the current language is not in LanguageList, which keeps the
    // index valid for the LanguageTerms lookup below.
    m_CurIndex = 0;
    const std::string& current = GameEntry::Localization->Language();
    for (size_t i = 0; i < LanguageList.size(); ++i)
    {
        if (current == LanguageList[i])
        {
            m_CurIndex = static_cast<int>(i);
        }
    }
    if (LangItemPrefab && ItemCont != nullptr)
    {
        for (size_t i = 0; i < LanguageList.size(); ++i)
        {
            engine::SceneObject* line = engine::Instantiate(*LangItemPrefab, ItemCont);
            if (line == nullptr)
            {
                continue;
            }
            // Named by index so scripts and tests can tap a line; the container stacks them top-down.
            line->SetName("LangItem" + std::to_string(i));
            if (auto* rect = dynamic_cast<engine::RectTransform*>(line->GetTransform()))
            {
                const engine::Vector2 at = rect->anchoredPosition();
                rect->SetAnchoredPosition(
                    {at.x, at.y - static_cast<float>(i) * (rect->sizeDelta().y + kLineSpacing)});
            }
            auto* item = line->GetComponent<LanguageItem>();
            if (item == nullptr)
            {
                framework::Log::Warning("The language line of the settings form has no LanguageItem.");
                // A line without its component could be neither filled nor tracked for OnClose, so
                // it is destroyed at once.
                engine::World::Destroy(line);
                continue;
            }
            item->SetData(static_cast<int>(i), LanguageTerms[i]);
            item->SetCheck(static_cast<int>(i) == m_CurIndex);
            // Skipped lines leave no gap here, so a position in m_LangItems need not equal the
            // language index.
            m_LangItems.push_back(item);
        }
    }
    if (LanguageText != nullptr)
    {
        LocalizationExtension::SetTerm(*LanguageText, LanguageTerms[static_cast<size_t>(m_CurIndex)]);
    }
}

void SettingForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    GameEntry::Event->Unsubscribe(LanguageItemArgs::EventId(), this);
    // The next OnOpen builds new lines, so these must go or the list would double. Clearing the
    // vector afterwards keeps no pointers to destroyed lines.
    for (LanguageItem* item : m_LangItems)
    {
        engine::World::Destroy(item->GetSceneObject());
    }
    m_LangItems.clear();
}

void SettingForm::OnMusicChanged(bool value)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // The toggle says "on" while Mute takes "muted", hence the inversion: switching music off
    // gives value false and Mute("Music", true).
    SoundExtension::Mute("Music", !value);
}

void SettingForm::OnSoundChanged(bool value)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    SoundExtension::Mute("Sound", !value);
}

void SettingForm::OnVibrateChanged(bool value)
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // Flushed with the store's next save.
    GameEntry::Setting->SetBool(Constant::Setting::Vibrate, !value);
}

// Applies a tapped language. Tapping the current one, or an index outside LanguageList, changes
// nothing and just closes the panel. The cast relies on the handler being subscribed under
// LanguageItemArgs::EventId() alone.
void SettingForm::OnLanguageItem(const framework::GameEventArgs& e)
{
    const int index = static_cast<const LanguageItemArgs&>(e).Index;
    if (index != m_CurIndex && index >= 0 && index < static_cast<int>(LanguageList.size()))
    {
        m_CurIndex = index;
        for (LanguageItem* item : m_LangItems)
        {
            // Compared by the line's own Index, not its place in the vector, and only after
            // m_CurIndex has changed, so the old check goes and the new one appears in one pass.
            item->SetCheck(item->Index == m_CurIndex);
        }
        const std::string language = LanguageList[static_cast<size_t>(m_CurIndex)];
        LocalizationExtension::SetLanguage(language);
        GameEntry::Setting->SetString(Constant::Setting::Language, language);
        if (LanguageText != nullptr)
        {
            LocalizationExtension::SetTerm(*LanguageText, LanguageTerms[static_cast<size_t>(m_CurIndex)]);
        }
        // Fired last, when the new language is already set and stored, so a listener that looks it
        // up does not find the old one.
        GameEntry::Event->Fire(this, framework::ReferencePool::Acquire<LanguageChangedArgs>());
    }
    ShowLanguagePanel(false);
}

void SettingForm::ShowLanguagePanel(bool show)
{
    if (LanguagePanel != nullptr)
    {
        LanguagePanel->SetActive(show);
    }
}

} // namespace Pavondel2
