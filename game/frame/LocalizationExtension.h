#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

#include <map>
#include <string>

namespace engine
{
class Text;
class TextMesh;
} // namespace engine

namespace Pavondel2
{

// A text's term: the text (a UI text or a scene text mesh on the same object) shows the term's
// translation in the current language, now and again whenever the language (or the set of
// dictionaries) changes. Named parameters of the text's
// LocalizationParams replace "{Name}" in the translation.
//
// Template type "Localize"; field "term", so templates can carry their fixed labels.
class Localize : public engine::Component
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    const std::string& Term() const { return m_Term; }
    // Sets the term and translates at once.
    void SetTerm(std::string term);
    // Translates now.
    void OnLocalize();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::string m_Term;
    std::string m_Language;
    int m_DictionaryCount = -1;
};

// Named values put into a text's translation ("Int", "Float", "String", "Decimal", or any name).
class LocalizationParams : public engine::Component
{
public:
    void SetParameterValue(const std::string& parameter, std::string value);
    // The value, or null when the parameter is not set.
    const std::string* GetParameterValue(const std::string& parameter) const;
    const std::map<std::string, std::string>& Parameters() const { return m_Parameters; }

private:
    std::map<std::string, std::string> m_Parameters;
};

// How forms and entities put a term or a parameter on a text, a UI text or a scene text mesh; the
// per-text components are added on first use and kept.
class LocalizationExtension
{
public:
    LocalizationExtension() = delete;

    // Makes language the current one: its texts, and in traditional Chinese the "_T" twins of the
    // sprites that carry text.
    static void SetLanguage(const std::string& language);

    // The current language's term with the named parameters filled in; "<NoKey>term" when missing.
    static std::string Translate(const std::string& term,
                                 const std::map<std::string, std::string>& parameters = {});

    static void SetTerm(engine::Text& text, const std::string& term);
    static void SetParameterValue(engine::Text& text, const std::string& parameter, const std::string& value);
    static void SetParameterValue(engine::Text& text, const std::string& parameter, int value);
    // "Int": the value in decimal digits.
    static void SetParameterValueInt(engine::Text& text, int value);
    // "Float": the value as "#,###.##" (0 gives the empty text, 0.5 gives ".5").
    static void SetParameterValueFloat(engine::Text& text, double value);
    static void SetParameterValueString(engine::Text& text, const std::string& value);
    // "Decimal": the value in the caller's pattern.
    static void SetParameterValueDecimal(engine::Text& text, double value, const std::string& format);
    // Stops the text's translation for good (either value of enable), so plain text written
    // afterwards stays; a later SetTerm starts it again.
    static void EnableLocalize(engine::Text& text, bool enable);
    // For parts a template may leave out: nothing happens without a text. SetPlainText stops the
    // translation and writes the value as it is.
    static void SetTerm(engine::Text* text, const std::string& term);
    static void SetPlainText(engine::Text* text, const std::string& value);

    // The same for text meshes in the scene.
    static void SetTerm(engine::TextMesh& text, const std::string& term);
    static void SetParameterValue(engine::TextMesh& text, const std::string& parameter,
                                  const std::string& value);
    static void SetParameterValue(engine::TextMesh& text, const std::string& parameter, int value);
    static void SetParameterValueInt(engine::TextMesh& text, int value);
    static void SetParameterValueFloat(engine::TextMesh& text, double value);
    static void EnableLocalize(engine::TextMesh& text, bool enable);
};

} // namespace Pavondel2
