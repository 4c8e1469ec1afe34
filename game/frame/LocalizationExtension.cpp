#include "game/frame/LocalizationExtension.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{
namespace
{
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
void Relocalize(engine::Text& text)
{
    if (auto* localize = text.GetSceneObject()->GetComponent<Localize>();
        localize != nullptr && localize->enabled())
    {
        localize->OnLocalize();
    }
}
} // namespace

void Localize::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& /*refs*/)
{
    m_Term = fields.value("term", m_Term);
}

void Localize::SetTerm(std::string term)
{
    m_Term = std::move(term);
    OnLocalize();
}

void Localize::OnLocalize()
{
    framework::LocalizationComponent* localization = GameEntry::Localization;
    m_Language = localization->Language();
    m_DictionaryCount = localization->DictionaryCount();
    if (m_Term.empty())
    {
        return;
    }
    auto* text = GetSceneObject()->GetComponent<engine::Text>();
    if (text == nullptr)
    {
        return;
    }
    const auto* params = GetSceneObject()->GetComponent<LocalizationParams>();
    text->SetText(LocalizationExtension::Translate(
        m_Term, params != nullptr ? params->Parameters() : std::map<std::string, std::string>{}));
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
    if (localization->Language() != m_Language || localization->DictionaryCount() != m_DictionaryCount)
    {
        OnLocalize();
    }
}

void LocalizationParams::SetParameterValue(const std::string& parameter, std::string value)
{
    m_Parameters[parameter] = std::move(value);
}

const std::string* LocalizationParams::GetParameterValue(const std::string& parameter) const
{
    const auto it = m_Parameters.find(parameter);
    return it != m_Parameters.end() ? &it->second : nullptr;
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
    while (i < raw.size())
    {
        if (raw[i] == '{')
        {
            const size_t close = raw.find('}', i + 1);
            if (close != std::string::npos)
            {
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
    Localize& localize = GetOrAdd<Localize>(text);
    localize.SetEnabled(true);
    localize.SetTerm(term);
}

void LocalizationExtension::SetParameterValue(engine::Text& text, const std::string& parameter,
                                              const std::string& value)
{
    GetOrAdd<LocalizationParams>(text).SetParameterValue(parameter, value);
    Relocalize(text);
}

void LocalizationExtension::SetParameterValue(engine::Text& text, const std::string& parameter, int value)
{
    SetParameterValue(text, parameter, std::to_string(value));
}

void LocalizationExtension::SetParameterValueInt(engine::Text& text, int value)
{
    SetParameterValue(text, "Int", std::to_string(value));
}

void LocalizationExtension::SetParameterValueFloat(engine::Text& text, double value)
{
    SetParameterValue(text, "Float", engine::ToText(value, "#,###.##"));
}

void LocalizationExtension::SetParameterValueString(engine::Text& text, const std::string& value)
{
    SetParameterValue(text, "String", value);
}

void LocalizationExtension::SetParameterValueDecimal(engine::Text& text, double value,
                                                     const std::string& format)
{
    SetParameterValue(text, "Decimal", engine::ToText(value, format));
}

void LocalizationExtension::EnableLocalize(engine::Text& text, bool /*enable*/)
{
    // Either value ends the translation: plain text written next must stay.
    if (auto* localize = text.GetSceneObject()->GetComponent<Localize>())
    {
        localize->SetTerm({});
        localize->SetEnabled(false);
    }
}

} // namespace Pavondel2
