#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/core/Log.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace framework
{

class LocalizationComponent;

// Reads one dictionary text into the service; false when the text is damaged (after logging why).
using DictionaryParser = std::function<bool(LocalizationComponent& localization,
                                            const std::string& dictionaryString, const std::any& userData)>;

// Called when a dictionary has been read (success) or could not be (with the reason).
using DictionaryReadCallback = std::function<void(const std::string& dictionaryAssetName, bool success,
                                                  const std::string& errorMessage)>;

// Localisation dictionaries and the current language.
//
// Terms are kept per language, so every shipped language can be read at start and a language change
// takes effect at once. The built-in dictionary format is XML:
//
//     <Dictionaries>
//       <Dictionary Language="Chinese-Simplified">
//         <String Key="Tips_NoMoney" Value="金币不足" />
//         <String Key="Lv_Value" Value="等级 {0}" />
//       </Dictionary>
//     </Dictionaries>
//
// Each "Dictionary" fills the terms of its own language. A term asked for that the current language
// lacks answers "<NoKey>" followed by the key, so a missing translation shows on screen.
class LocalizationComponent : public FrameworkComponent
{
public:
    LocalizationComponent();

    const std::string& Language() const { return m_Language; }
    void SetLanguage(std::string language) { m_Language = std::move(language); }

    // Replaces the built-in XML reader (null puts it back).
    void SetDictionaryParser(DictionaryParser parser);

    // Loads the dictionary asset through the resource service ("Assets/Game/Localization/{language}/
    // Dictionaries/{name}.xml") and parses it in a later update. The outcome is fired as
    // LoadDictionarySuccessEventArgs or LoadDictionaryFailureEventArgs with userData (a failure is
    // logged as well); the callback, when given, hears it first. Without a resource service the read
    // fails at once.
    void ReadData(const std::string& dictionaryAssetName, int priority = 0,
                  DictionaryReadCallback callback = {}, std::any userData = {});
    // Dictionaries asked for and not read yet.
    int LoadingDictionaryCount() const { return m_LoadingCount; }
    // Parses a dictionary text now, with the current parser.
    bool ParseData(const std::string& dictionaryString, const std::any& userData = {});

    // The built-in XML reader: false with the warning "Can not parse dictionary data with exception
    // '{0}'." for a damaged document, or "Can not add raw string with key '{0}' which may be invalid
    // or duplicate." for an empty or repeated key (the rest of the document is still read).
    static bool ParseXmlDictionary(LocalizationComponent& localization, const std::string& dictionaryString);

    // The current language's term with "{0}"-style parameters filled in (engine::Format). A term whose
    // parameters do not fit (a placeholder past the arguments) is logged and given unfilled.
    template <class... Args> std::string GetString(const std::string& key, const Args&... args) const
    {
        const std::string* raw = FindRawString(m_Language, key);
        if (raw == nullptr)
        {
            return MissingKey(key);
        }
        if constexpr (sizeof...(Args) == 0)
        {
            return *raw;
        }
        else
        {
            try
            {
                return engine::Format(*raw, args...);
            }
            catch (const engine::FormatException& e)
            {
                ReportFormatError(key, e.what());
                return *raw;
            }
        }
    }

    // Terms of the current language.
    bool HasRawString(const std::string& key) const;
    // The unformatted term, or the empty text when missing.
    std::string GetRawString(const std::string& key) const;
    // False for an empty key or one the language already has.
    bool AddRawString(const std::string& key, const std::string& value);
    bool RemoveRawString(const std::string& key);
    void RemoveAllRawStrings();
    int DictionaryCount() const;

    // The same for a named language (dictionary readers fill languages other than the current one).
    bool HasRawString(const std::string& language, const std::string& key) const;
    bool AddRawString(const std::string& language, const std::string& key, const std::string& value);

    void Shutdown() override;

    static std::string MissingKey(const std::string& key) { return "<NoKey>" + key; }

private:
    const std::string* FindRawString(const std::string& language, const std::string& key) const;
    static void ReportFormatError(const std::string& key, const std::string& message);

    std::string m_Language;
    DictionaryParser m_Parser;
    // Language → key → term.
    std::map<std::string, std::unordered_map<std::string, std::string>> m_Strings;
    int m_LoadingCount = 0;
};

} // namespace framework
