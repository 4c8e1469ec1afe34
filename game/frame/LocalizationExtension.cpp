/*
 * Puts translated text on UI texts and scene text meshes and keeps it in step with the language.
 * The static setters add a Localize or a LocalizationParams to the text's own object, and the two
 * find each other there. A term goes through Localize::OnLocalize into Translate, together with
 * the object's parameters, and the result is written to the text. Localize remembers the language
 * and dictionary count it last used, and LateUpdate translates again when either differs.
 * GameEntry::Localization must be set before a term is set or a frame runs, as it is used
 * unchecked.
 */
#include "game/frame/LocalizationExtension.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{
namespace
{
// The part is looked up on the text's own object, so repeated calls for one text reach the same
// component and its parameters add up.
template <class T> T& GetOrAdd(engine::Component& part)
{
    engine::SceneObject& object = *part.GetSceneObject();
    if (T* found = object.GetComponent<T>())
    {
        return *found;
    }
    return *object.AddComponent<T>();
}

// Re-translates the text when it carries a term.
void Relocalize(engine::Component& text)
{
    // With no Localize, or a disabled one, the text is left alone: a parameter set after
    // StopLocalizing is stored but does not overwrite plain text.
    if (auto* localize = text.GetSceneObject()->GetComponent<Localize>();
        localize != nullptr && localize->enabled())
    {
        localize->OnLocalize();
    }
}

// Either kind of text: a UI text or a scene text mesh.
void SetTermOn(engine::Component& text, const std::string& term)
{
    Localize& localize = GetOrAdd<Localize>(text);
    // Undoes StopLocalizing, which leaves the component disabled; otherwise Relocalize would pass
    // over later parameter changes.
    localize.SetEnabled(true);
    localize.SetTerm(term);
}

void SetParameterOn(engine::Component& text, const std::string& parameter, const std::string& value)
{
    // Stored before translating, so the new value is already in the text. A parameter set before
    // any term simply waits for SetTerm.
    GetOrAdd<LocalizationParams>(text).SetParameterValue(parameter, value);
    Relocalize(text);
}

void StopLocalizing(engine::Component& text)
{
    // Either value ends the translation: plain text written next must stay.
    if (auto* localize = text.GetSceneObject()->GetComponent<Localize>())
    {
        // An empty term makes OnLocalize return before it writes, so the words on screen stay, and
        // LateUpdate has nothing left to translate.
        localize->SetTerm({});
        localize->SetEnabled(false);
    }
}

std::string FloatParameter(double value)
{
    return engine::ToText(value, "#,###.##");
}
} // namespace

void Localize::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& /*refs*/)
{
    // A template without "term" keeps the present value. Nothing is translated here; OnEnable or
    // LateUpdate does that.
    m_Term = fields.value("term", m_Term);
}

void Localize::SetTerm(std::string term)
{
    // There is no check for an unchanged term: setting the same one again rewrites the text.
    m_Term = std::move(term);
    OnLocalize();
}

void Localize::OnLocalize()
{
    framework::LocalizationComponent* localization = GameEntry::Localization;
    // Noted before the early returns, so a term on an object without a text is not tried again
    // every frame by LateUpdate.
    m_Language = localization->Language();
    m_DictionaryCount = localization->DictionaryCount();
    if (m_Term.empty())
    {
        return;
    }
    auto* text = GetSceneObject()->GetComponent<engine::Text>();
    // The UI text wins when an object carries both kinds.
    auto* mesh = text == nullptr ? GetSceneObject()->GetComponent<engine::TextMesh>() : nullptr;
    if (text == nullptr && mesh == nullptr)
    {
        return;
    }
    const auto* params = GetSceneObject()->GetComponent<LocalizationParams>();
    std::string translated = LocalizationExtension::Translate(
        m_Term, params != nullptr ? params->Parameters() : std::map<std::string, std::string>{});
    if (text != nullptr)
    {
        text->SetText(std::move(translated));
    }
    else
    {
        mesh->SetText(std::move(translated));
    }
}

void Localize::OnEnable()
{
    if (!m_Term.empty())
    {
        OnLocalize();
    }
}

void Localize::LateUpdate()
{
    // A language change (or dictionaries read after the term was set) shows at the end of the frame.
    framework::LocalizationComponent* localization = GameEntry::Localization;
    if (m_Term.empty())
    {
        return;
    }
    // The count matters for a term set before its dictionary was read: it shows the missing-key
    // text until the count changes.
    if (localization->Language() != m_Language || localization->DictionaryCount() != m_DictionaryCount)
    {
        OnLocalize();
    }
}

void LocalizationParams::SetParameterValue(const std::string& parameter, std::string value)
{
    // Replaces an earlier value of the same name but does not translate; SetParameterOn does that
    // afterwards.
    m_Parameters[parameter] = std::move(value);
}

const std::string* LocalizationParams::GetParameterValue(const std::string& parameter) const
{
    const auto it = m_Parameters.find(parameter);
    // Points into the map, so a later SetParameterValue for the same name changes what the caller
    // sees through it.
    return it != m_Parameters.end() ? &it->second : nullptr;
}

void LocalizationExtension::SetLanguage(const std::string& language)
{
    GameEntry::Localization->SetLanguage(language);
    // Any language but traditional Chinese clears the suffix, so switching back returns to the
    // plain sprites. Texts follow in each Localize's LateUpdate.
    engine::SpriteVariants::SetSuffix(language == Constant::Language::ChineseTraditional
                                          ? Constant::Language::TraditionalSpriteSuffix
                                          : "");
}

std::string LocalizationExtension::Translate(const std::string& term,
                                             const std::map<std::string, std::string>& parameters)
{
    framework::LocalizationComponent* localization = GameEntry::Localization;
    if (!localization->HasRawString(term))
    {
        return framework::LocalizationComponent::MissingKey(term);
    }
    const std::string raw = localization->GetRawString(term);
    if (parameters.empty())
    {
        return raw;
    }
    // "{Name}" takes the parameter of that name; anything else in braces stays as written.
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    // With Int = 5, "Lv {Int}/{Max}" becomes "Lv 5/{Max}". After a failed match only the brace is
    // copied and the scan moves on by one character, so "{a{Int}" still gives "{a5". Inserted
    // values are not scanned again.
    while (i < raw.size())
    {
        if (raw[i] == '{')
        {
            const size_t close = raw.find('}', i + 1);
            if (close != std::string::npos)
            {
                // In "Lv {Int}" the braces stand at 3 and 7, so the name is the 3 characters from
                // position 4.
                const auto it = parameters.find(raw.substr(i + 1, close - i - 1));
                if (it != parameters.end())
                {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += raw[i];
        ++i;
    }
    return out;
}

void LocalizationExtension::SetTerm(engine::Text& text, const std::string& term)
{
    SetTermOn(text, term);
}

void LocalizationExtension::SetParameterValue(engine::Text& text, const std::string& parameter,
                                              const std::string& value)
{
    SetParameterOn(text, parameter, value);
}

void LocalizationExtension::SetParameterValue(engine::Text& text, const std::string& parameter, int value)
{
    SetParameterOn(text, parameter, std::to_string(value));
}

void LocalizationExtension::SetParameterValueInt(engine::Text& text, int value)
{
    SetParameterOn(text, "Int", std::to_string(value));
}

void LocalizationExtension::SetParameterValueFloat(engine::Text& text, double value)
{
    SetParameterOn(text, "Float", FloatParameter(value));
}

void LocalizationExtension::SetParameterValueString(engine::Text& text, const std::string& value)
{
    SetParameterOn(text, "String", value);
}

void LocalizationExtension::SetParameterValueDecimal(engine::Text& text, double value,
                                                     const std::string& format)
{
    SetParameterOn(text, "Decimal", engine::ToText(value, format));
}

void LocalizationExtension::EnableLocalize(engine::Text& text, bool /*enable*/)
{
    StopLocalizing(text);
}

void LocalizationExtension::SetTerm(engine::Text* text, const std::string& term)
{
    if (text != nullptr)
    {
        SetTerm(*text, term);
    }
}

void LocalizationExtension::SetPlainText(engine::Text* text, const std::string& value)
{
    if (text != nullptr)
    {
        // Without this, the next language change would write the old term's translation over the
        // value.
        StopLocalizing(*text);
        text->SetText(value);
    }
}

// The mesh overloads share the helpers of the UI ones; OnLocalize finds out which kind of text to
// write.
void LocalizationExtension::SetTerm(engine::TextMesh& text, const std::string& term)
{
    SetTermOn(text, term);
}

void LocalizationExtension::SetParameterValue(engine::TextMesh& text, const std::string& parameter,
                                              const std::string& value)
{
    SetParameterOn(text, parameter, value);
}

void LocalizationExtension::SetParameterValue(engine::TextMesh& text, const std::string& parameter, int value)
{
    SetParameterOn(text, parameter, std::to_string(value));
}

void LocalizationExtension::SetParameterValueInt(engine::TextMesh& text, int value)
{
    SetParameterOn(text, "Int", std::to_string(value));
}

void LocalizationExtension::SetParameterValueFloat(engine::TextMesh& text, double value)
{
    SetParameterOn(text, "Float", FloatParameter(value));
}

void LocalizationExtension::EnableLocalize(engine::TextMesh& text, bool /*enable*/)
{
    StopLocalizing(text);
}

} // namespace Pavondel2
