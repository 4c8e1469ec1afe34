/*
 * Opens the settings form, presses its parts and checks that each choice reaches the running game,
 * the stored settings and the form's own display. Clicks go straight to the part's click handler,
 * without a screen position. The fixture listens for the language-changed event, so tests can tell
 * a real switch from a choice that changes nothing. Several tests close and reopen the form,
 * because state left over from one showing would appear in the next.
 */
#include "FormTestSupport.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/event/EventComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/ui/LanguageEvents.h"
#include "game/frame/ui/LanguageItem.h"
#include "game/frame/ui/SettingForm.h"

namespace Pavondel2::formtest
{
namespace
{

// Counts announcements of a language change and remembers who sent the last one.
class SettingFormTest : public FormFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the subscription needs the event component to be there.
        FormFixture::SetUp();
        GameEntry::Event->Subscribe(LanguageChangedArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs&)
                                    {
                                        ++m_LanguageChanges;
                                        m_Sender = sender;
                                    });
    }

    SettingForm* OpenSettings() { return Open<SettingForm>(UIFormId::SettingForm); }

    // A finger's click on the part.
    void Click(engine::Component& form, const std::string& path)
    {
        engine::SceneObject* part = Object(form, path);
        ASSERT_NE(part, nullptr) << path;
        engine::PointerEventData pointer;
        // Set by hand because no press came before this click that would have marked the pointer.
        pointer.eligibleForClick = true;
        // A null result means nothing took the click. The assertion ends only this helper; the
        // calling test goes on.
        ASSERT_NE(engine::ui::ExecuteHierarchy<engine::IPointerClickHandler>(
                      part, pointer, &engine::IPointerClickHandler::OnPointerClick),
                  nullptr)
            << path;
    }

    int m_LanguageChanges = 0;
    const void* m_Sender = nullptr;
};

TEST_F(SettingFormTest, TurningMusicOffMutesTheGroupAndStoresItAtOnce)
{
    SettingForm* form = OpenSettings();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->BtnMusicOn->isOn());
    EXPECT_FALSE(form->BtnMusicOff->isOn());

    Click(*form, "BtnMusicOff");
    EXPECT_TRUE(form->BtnMusicOff->isOn());
    EXPECT_FALSE(form->BtnMusicOn->isOn());
    EXPECT_TRUE(SoundExtension::IsMuted("Music"));
    EXPECT_FALSE(SoundExtension::IsMuted("Sound"));
    // Saved through, so it survives a restart.
    EXPECT_EQ(engine::PreferenceStore(m_Save.Path()).GetInt(Constant::Setting::MusicMuted), 1);
    // Muting is stored apart from the volume, so the volume setting is still absent.
    EXPECT_FALSE(GameEntry::Setting->HasSetting(Constant::Setting::MusicVolume));

    Click(*form, "BtnSoundOff");
    Click(*form, "BtnVibrateOff");
    EXPECT_TRUE(SoundExtension::IsMuted("Sound"));
    EXPECT_TRUE(GameEntry::Setting->GetBool(Constant::Setting::Vibrate, Constant::Setting::VibrateDefault));

    // Reopened, the form shows what is stored.
    form->Close();
    Frame();
    form = OpenSettings();
    // The switches must now come from the stored values, as the form was closed in between.
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->BtnMusicOff->isOn());
    EXPECT_FALSE(form->BtnMusicOn->isOn());
    EXPECT_TRUE(form->BtnVibrateOff->isOn());
    Click(*form, "BtnMusicOn");
    EXPECT_FALSE(SoundExtension::IsMuted("Music"));
}

TEST_F(SettingFormTest, OpeningInTraditionalChineseChecksTheSecondLine)
{
    // Set before opening, because the form picks its current line from the language while it
    // opens.
    GameEntry::Localization->SetLanguage("Chinese Traditional");
    SettingForm* form = OpenSettings();
    ASSERT_NE(form, nullptr);
    // Lines count from zero: 0 is Simplified Chinese and 1 Traditional.
    EXPECT_EQ(form->CurIndex(), 1);
    ASSERT_EQ(form->LangItems().size(), 2u);
    EXPECT_FALSE(form->LangItems()[0]->CheckMark->ActiveSelf());
    EXPECT_TRUE(form->LangItems()[1]->CheckMark->ActiveSelf());
    // The label holds a dictionary term, not fixed words, so its text comes from the dictionary.
    EXPECT_EQ(form->LanguageText->GetSceneObject()->GetComponent<Localize>()->Term(),
              "Language_ChineseTraditional");
    EXPECT_EQ(form->LanguageText->text(), "繁體中文");
    EXPECT_FALSE(form->LanguagePanel->ActiveSelf());
}

TEST_F(SettingFormTest, ChoosingAnotherLanguageSwitchesStoresAndAnnouncesIt)
{
    SettingForm* form = OpenSettings();
    ASSERT_NE(form, nullptr);
    Click(*form, "LanguageButton");
    EXPECT_TRUE(form->LanguagePanel->ActiveSelf());

    // The language already current: the list closes, nothing is announced.
    Click(*form, "LangItem0");
    // The choice takes effect over the following frames, so the checks wait for it.
    Frames(2);
    EXPECT_FALSE(form->LanguagePanel->ActiveSelf());
    EXPECT_EQ(m_LanguageChanges, 0);

    Click(*form, "LanguageButton");
    Click(*form, "LangItem1");
    Frames(2);
    EXPECT_FALSE(form->LanguagePanel->ActiveSelf());
    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese Traditional");
    EXPECT_EQ(GameEntry::Setting->GetString(Constant::Setting::Language), "Chinese Traditional");
    // Sprites that carry text switch to their twins with it.
    EXPECT_EQ(engine::SpriteVariants::Suffix(), "_T");
    // One in total: the earlier pick of the current language added nothing.
    EXPECT_EQ(m_LanguageChanges, 1);
    EXPECT_EQ(m_Sender, form);
    EXPECT_EQ(form->CurIndex(), 1);
    EXPECT_FALSE(form->LangItems()[0]->CheckMark->ActiveSelf());
    EXPECT_TRUE(form->LangItems()[1]->CheckMark->ActiveSelf());
    EXPECT_EQ(form->LanguageText->text(), "繁體中文");
    // The form's fixed labels follow the language too.
    EXPECT_EQ(Part<engine::Text>(*form, "Frame/Title/TxtTitle")->text(), "設置");
}

TEST_F(SettingFormTest, ClosingDestroysTheLanguageLinesAndStopsListening)
{
    SettingForm* form = OpenSettings();
    ASSERT_NE(form, nullptr);
    form->Close();
    Frame();
    // The form object is still there to be read after closing, but its language lines must be
    // gone, from its list and from the object tree.
    EXPECT_TRUE(form->LangItems().empty());
    EXPECT_EQ(Object(*form, "LangItem0"), nullptr);

    // Imitates a press on the second line. A form still listening would switch to Traditional
    // Chinese, so an unchanged language shows that it has stopped.
    auto* args = framework::ReferencePool::Acquire<LanguageItemArgs>();
    args->Index = 1;
    // FireNow delivers the event within the call, so the language can be checked on the next line
    // without a frame in between.
    GameEntry::Event->FireNow(this, args);
    EXPECT_EQ(GameEntry::Localization->Language(), "Chinese-Simplified");
    // Reopened: one line per language again, not four.
    form = OpenSettings();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LangItems().size(), 2u);
    EXPECT_NE(Object(*form, "LangItem1"), nullptr);
}

} // namespace
} // namespace Pavondel2::formtest
