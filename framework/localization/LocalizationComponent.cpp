/*
 * Stores texts by language and key, and fills them from dictionary assets or from strings given
 * directly. ReadData asks the resource component for a text asset, ParseData hands its text to the
 * custom parser or to the built-in XML one, and the entries land in m_Strings through
 * AddRawString. Each outcome of a load ends in one shared lambda, which calls the reader's
 * callback and then raises the event. The methods without a language argument work on the table of
 * m_Language alone.
 */
#include "framework/localization/LocalizationComponent.h"

#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceComponent.h"

#include <pugixml.hpp>

namespace framework
{

LocalizationComponent::LocalizationComponent() = default;

void LocalizationComponent::SetDictionaryParser(DictionaryParser parser)
{
    // An empty function brings back the built-in XML parser, as ParseData tests for it on each
    // call.
    m_Parser = std::move(parser);
}

void LocalizationComponent::ReadData(const std::string& dictionaryAssetName, int priority,
                                     DictionaryReadCallback callback, std::any userData)
{
    // The userData the reader gave comes back with the outcome's event.
    auto finish = [this, callback](const std::string& name, bool success, const std::string& error,
                                   float duration, const std::any& data)
    {
        // Lowered before the callback and the event, so neither counts this load as still running.
        --m_LoadingCount;
        if (!success)
        {
            Log::Warning("Load dictionary failure, asset name '{0}', error message '{1}'.", name, error);
        }
        if (callback)
        {
            callback(name, success, error);
        }
        // The two event types are unrelated pointers to the conditional operator, so one side is
        // cast to their base to give the expression a type.
        GameEventArgs* e =
            success
                ? static_cast<GameEventArgs*>(LoadDictionarySuccessEventArgs::Create(name, duration, data))
                : LoadDictionaryFailureEventArgs::Create(name, error, data);
        if (auto* events = FrameworkEntry::GetComponent<EventComponent>())
        {
            events->Fire(this, e);
        }
        else
        {
            // With nobody to take the event, it goes back to the pool here; otherwise it would be
            // left without an owner.
            ReferencePool::Release(e);
        }
    };

    // Raised before the early exit below, because finish lowers it on every path: a request with
    // an empty name goes from 0 to 1 and back to 0.
    ++m_LoadingCount;
    ResourceComponent* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr || dictionaryAssetName.empty())
    {
        // This failure is reported inside the call, so the reader's callback runs before ReadData
        // returns. When both conditions hold, the message names the empty name.
        finish(dictionaryAssetName, false,
               dictionaryAssetName.empty() ? "the asset name is empty" : "there is no resource service", 0.0f,
               userData);
        return;
    }
    resource->LoadAsset(dictionaryAssetName, priority,
                        LoadAssetCallbacks(
                            [this, finish](const std::string& name, std::shared_ptr<const Asset> asset,
                                           float duration, const std::any& data)
                            {
                                // A null asset also gives null here, so it is reported the same
                                // way as an asset of another type.
                                const auto* text = dynamic_cast<const TextAsset*>(asset.get());
                                if (text == nullptr)
                                {
                                    finish(name, false, "the asset is not a text", duration, data);
                                    return;
                                }
                                const bool parsed = ParseData(text->Text(), data);
                                finish(name, parsed,
                                       parsed ? std::string() : "the dictionary data is damaged", duration,
                                       data);
                            },
                            [finish](const std::string& name, LoadResourceStatus, const std::string& error,
                                     const std::any& data) { finish(name, false, error, 0.0f, data); }),
                        std::move(userData));
}

bool LocalizationComponent::ParseData(const std::string& dictionaryString, const std::any& userData)
{
    if (m_Parser)
    {
        // The custom parser gets this component to add its strings to, along with the user data.
        // The XML parser has no use for the latter.
        return m_Parser(*this, dictionaryString, userData);
    }
    return ParseXmlDictionary(*this, dictionaryString);
}

bool LocalizationComponent::ParseXmlDictionary(LocalizationComponent& localization,
                                               const std::string& dictionaryString)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(dictionaryString.data(), dictionaryString.size());
    if (!result)
    {
        Log::Warning(
            "Can not parse dictionary data with exception '{0}'.",
            engine::Format("{0} at offset {1}", result.description(), static_cast<int64_t>(result.offset)));
        return false;
    }
    const pugi::xml_node root = document.child("Dictionaries");
    if (!root)
    {
        Log::Warning("Can not parse dictionary data with exception '{0}'.",
                     "there is no 'Dictionaries' element");
        return false;
    }
    bool ok = true;
    // A bad entry doesn't stop the loop. With three entries of which the second repeats the first
    // key, the first and third are stored and the result is still false, so a load reported as
    // damaged may have added strings.
    for (const pugi::xml_node dictionary : root.children("Dictionary"))
    {
        // as_string gives an empty text for a missing attribute. Without Language or Key the entry
        // is refused, while a missing Value is stored as an empty string.
        const std::string language = dictionary.attribute("Language").as_string();
        for (const pugi::xml_node entry : dictionary.children("String"))
        {
            const std::string key = entry.attribute("Key").as_string();
            const std::string value = entry.attribute("Value").as_string();
            if (language.empty() || !localization.AddRawString(language, key, value))
            {
                Log::Warning("Can not add raw string with key '{0}' which may be invalid or duplicate.", key);
                ok = false;
            }
        }
    }
    return ok;
}

bool LocalizationComponent::HasRawString(const std::string& key) const
{
    return HasRawString(m_Language, key);
}

std::string LocalizationComponent::GetRawString(const std::string& key) const
{
    const std::string* raw = FindRawString(m_Language, key);
    // An unknown key and a key with an empty text look the same to the caller; HasRawString tells
    // them apart.
    return raw != nullptr ? *raw : std::string();
}

bool LocalizationComponent::AddRawString(const std::string& key, const std::string& value)
{
    return AddRawString(m_Language, key, value);
}

bool LocalizationComponent::RemoveRawString(const std::string& key)
{
    auto language = m_Strings.find(m_Language);
    return language != m_Strings.end() && language->second.erase(key) != 0;
}

void LocalizationComponent::RemoveAllRawStrings()
{
    // Drops the table of the current language only; strings of other languages stay.
    m_Strings.erase(m_Language);
}

int LocalizationComponent::DictionaryCount() const
{
    // Counts the strings of the current language, not the languages or the files read.
    auto language = m_Strings.find(m_Language);
    return language == m_Strings.end() ? 0 : static_cast<int>(language->second.size());
}

bool LocalizationComponent::HasRawString(const std::string& language, const std::string& key) const
{
    return FindRawString(language, key) != nullptr;
}

bool LocalizationComponent::AddRawString(const std::string& language, const std::string& key,
                                         const std::string& value)
{
    // Checked before the table is touched, so a refused key doesn't create an empty table for its
    // language.
    if (key.empty())
    {
        return false;
    }
    // emplace never overwrites: adding a key twice keeps the first value and returns false. To
    // replace a text, remove it first.
    return m_Strings[language].emplace(key, value).second;
}

const std::string* LocalizationComponent::FindRawString(const std::string& language,
                                                        const std::string& key) const
{
    // Uses find rather than [], so asking for an unknown language doesn't create a table. The
    // result points at the stored string, not a copy, and must not be used after that entry is
    // removed.
    auto table = m_Strings.find(language);
    if (table == m_Strings.end())
    {
        return nullptr;
    }
    auto it = table->second.find(key);
    return it == table->second.end() ? nullptr : &it->second;
}

void LocalizationComponent::ReportFormatError(const std::string& key, const std::string& message)
{
    Log::Warning("Can not format localization string '{0}': {1}", key, message);
}

void LocalizationComponent::Shutdown()
{
    // Clears every language, while the chosen language and the parser stay set.
    m_Strings.clear();
    m_LoadingCount = 0;
}

} // namespace framework
