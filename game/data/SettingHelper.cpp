/*
 * Answers typed setting reads from memory where it can and from the preference store otherwise,
 * and passes writes to both. A getter looks in the cache for its type, then has HoldsAnotherKind
 * move a mistyped value out of the way, then asks the store and caches the answer. That order
 * matters, because the store read relies on the mistyped value being gone. Names and counts come
 * from the caches, so they cover what this run has touched, while HasSetting asks the store.
 * Changes last once Save has succeeded.
 */
#include "game/data/SettingHelper.h"

#include "framework/core/GameFrameworkException.h"
#include "framework/core/Log.h"
#include "game/data/SettingExtension.h"

#include <algorithm>

namespace Pavondel2
{

// The order list is searched only when the map really held the key. Set adds to both together, so
// the find then succeeds; erasing at end() would be undefined behaviour.
template <class V> void SettingHelper::Cache<V>::Remove(const std::string& key)
{
    if (m_Values.erase(key) > 0)
    {
        m_Order.erase(std::find(m_Order.begin(), m_Order.end(), key));
    }
}

// Shares ownership of the store, which must not be null: later calls dereference it without a
// check.
SettingHelper::SettingHelper(std::shared_ptr<engine::PreferenceStore> store) : m_Store(std::move(store)) {}

// Adds up cache entries, not stored keys. A key read through both GetInt and GetBool sits in two
// caches and counts as 2.
int SettingHelper::Count() const
{
    return static_cast<int>(m_CachedIntData.Size() + m_CachedBoolData.Size() + m_CachedFloatData.Size() +
                            m_CachedStringData.Size());
}

// There is nothing to read up front, since values are fetched from the store on first use.
bool SettingHelper::Load()
{
    return true;
}

bool SettingHelper::Save()
{
    // The store logs its own failure and keeps the changes; the caller stays dirty and tries again.
    return m_Store->Save();
}

std::vector<std::string> SettingHelper::GetAllSettingNames() const
{
    std::vector<std::string> names;
    GetAllSettingNames(&names);
    return names;
}

// Replaces the contents of results. Names come grouped as int, bool, float, string, and by first
// arrival within a group, so a key cached under two types is listed twice.
void SettingHelper::GetAllSettingNames(std::vector<std::string>* results) const
{
    if (results == nullptr)
    {
        throw framework::GameFrameworkException("Results is invalid.");
    }
    results->clear();
    for (const auto* keys : {&m_CachedIntData.Keys(), &m_CachedBoolData.Keys(), &m_CachedFloatData.Keys(),
                             &m_CachedStringData.Keys()})
    {
        results->insert(results->end(), keys->begin(), keys->end());
    }
}

// A default that a getter cached does not count: such a key is listed among the names, yet this
// returns false for it.
bool SettingHelper::HasSetting(const std::string& settingName) const
{
    return m_Store->HasKey(settingName);
}

// The type of the key is not known here, so it is dropped from the four caches. Returns true even
// when the key was nowhere.
bool SettingHelper::RemoveSetting(const std::string& settingName)
{
    m_CachedIntData.Remove(settingName);
    m_CachedBoolData.Remove(settingName);
    m_CachedFloatData.Remove(settingName);
    m_CachedStringData.Remove(settingName);
    if (m_Store->HasKey(settingName))
    {
        m_Store->DeleteKey(settingName);
    }
    return true;
}

bool SettingHelper::SetAsideSetting(const std::string& settingName, const std::string& asideName)
{
    // The store changes what both names hold, so a value cached under either would be stale
    // afterwards.
    for (const std::string* key : {&settingName, &asideName})
    {
        m_CachedIntData.Remove(*key);
        m_CachedBoolData.Remove(*key);
        m_CachedFloatData.Remove(*key);
        m_CachedStringData.Remove(*key);
    }
    return m_Store->SetAside(settingName, asideName);
}

bool SettingHelper::HoldsAnotherKind(const std::string& settingName, engine::PreferenceKind kind)
{
    // No kind means the key is not in the store, which is no mismatch; the caller's read then
    // gives the default.
    const std::optional<engine::PreferenceKind> held = m_Store->KindOf(settingName);
    if (!held || *held == kind)
    {
        return false;
    }
    // Indexed by the numeric value of PreferenceKind, so the entries must follow the order of that
    // enum.
    static constexpr const char* s_KindNames[] = {"whole number", "number", "text"};
    const std::string asideName = settingName + SettingExtension::kDamagedSuffix;
    SetAsideSetting(settingName, asideName);
    framework::Log::Warning(
        "Saved value '{0}' holds a {1} where a {2} is read; it is kept as '{3}' and read as "
        "not set.",
        settingName, s_KindNames[static_cast<int>(*held)], s_KindNames[static_cast<int>(kind)], asideName);
    return true;
}

// The caches must be emptied along with the store, or getters would go on returning the deleted
// values.
void SettingHelper::RemoveAllSettings()
{
    m_CachedIntData.Clear();
    m_CachedBoolData.Clear();
    m_CachedFloatData.Clear();
    m_CachedStringData.Clear();
    m_Store->DeleteAll();
}

bool SettingHelper::GetBool(const std::string& settingName)
{
    return GetBool(settingName, false);
}

// Booleans are stored as whole numbers, 1 or 0 when written here, and a nonzero number reads as
// true, so a stored 2 gives true.
bool SettingHelper::GetBool(const std::string& settingName, bool defaultValue)
{
    if (const bool* cached = m_CachedBoolData.Find(settingName))
    {
        return *cached;
    }
    HoldsAnotherKind(settingName, engine::PreferenceKind::Int);
    const bool value = m_Store->GetInt(settingName, defaultValue ? 1 : 0) != 0;
    m_CachedBoolData.Set(settingName, value);
    return value;
}

void SettingHelper::SetBool(const std::string& settingName, bool value)
{
    m_Store->SetInt(settingName, value ? 1 : 0);
    m_CachedBoolData.Set(settingName, value);
}

int SettingHelper::GetInt(const std::string& settingName)
{
    return GetInt(settingName, 0);
}

// The first default wins while the key is missing: GetInt(key, 5) caches 5, and a later
// GetInt(key, 7) returns 5 until the key is set or removed.
int SettingHelper::GetInt(const std::string& settingName, int defaultValue)
{
    if (const int* cached = m_CachedIntData.Find(settingName))
    {
        return *cached;
    }
    HoldsAnotherKind(settingName, engine::PreferenceKind::Int);
    const int value = m_Store->GetInt(settingName, defaultValue);
    m_CachedIntData.Set(settingName, value);
    return value;
}

void SettingHelper::SetInt(const std::string& settingName, int value)
{
    m_Store->SetInt(settingName, value);
    m_CachedIntData.Set(settingName, value);
}

float SettingHelper::GetFloat(const std::string& settingName)
{
    return GetFloat(settingName, 0.0f);
}

float SettingHelper::GetFloat(const std::string& settingName, float defaultValue)
{
    if (const float* cached = m_CachedFloatData.Find(settingName))
    {
        return *cached;
    }
    // Has to come before the store read, so that a text or whole number under this key is out of
    // the way and the default comes back.
    HoldsAnotherKind(settingName, engine::PreferenceKind::Float);
    const float value = m_Store->GetFloat(settingName, defaultValue);
    m_CachedFloatData.Set(settingName, value);
    return value;
}

void SettingHelper::SetFloat(const std::string& settingName, float value)
{
    m_Store->SetFloat(settingName, value);
    m_CachedFloatData.Set(settingName, value);
}

std::string SettingHelper::GetString(const std::string& settingName)
{
    return GetString(settingName, std::string());
}

std::string SettingHelper::GetString(const std::string& settingName, const std::string& defaultValue)
{
    if (const std::string* cached = m_CachedStringData.Find(settingName))
    {
        return *cached;
    }
    HoldsAnotherKind(settingName, engine::PreferenceKind::String);
    std::string value = m_Store->GetString(settingName, defaultValue);
    m_CachedStringData.Set(settingName, value);
    return value;
}

// Shares its cache with GetString, so if that was called first for a missing key, its default
// comes back here instead of null.
std::optional<std::string> SettingHelper::GetStringOrNull(const std::string& settingName)
{
    if (const std::string* cached = m_CachedStringData.Find(settingName))
    {
        return *cached;
    }
    HoldsAnotherKind(settingName, engine::PreferenceKind::String);
    // A null default that comes back means the store has no text: nothing to cache.
    std::optional<std::string> value = m_Store->FindString(settingName);
    if (value)
    {
        m_CachedStringData.Set(settingName, *value);
    }
    return value;
}

// The store is written first, so if that call throws, the cache still holds the previous value.
void SettingHelper::SetString(const std::string& settingName, const std::string& value)
{
    m_Store->SetString(settingName, value);
    m_CachedStringData.Set(settingName, value);
}

void SettingHelper::SetObjectText(const std::string& settingName, const std::optional<std::string>& json)
{
    if (!json)
    {
        // "No record": an empty text in the store, and nothing cached, so the key reads as no record.
        m_Store->SetString(settingName, std::string());
        // Without this, a text cached earlier would still be returned by the next read.
        m_CachedStringData.Remove(settingName);
        return;
    }
    SetString(settingName, *json);
}

} // namespace Pavondel2
