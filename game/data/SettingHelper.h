#pragma once

#include "engine/storage/PreferenceStore.h"
#include "framework/setting/ISettingHelper.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Pavondel2
{

// The game's back end of the settings service: one in-memory cache per kind of value over the
// preference store. Reads go through the cache; a default returned for a key the store does not
// hold is cached too, so it sticks for the rest of the run. Writes go to the store, then the cache.
class SettingHelper final : public framework::ISettingHelper
{
public:
    explicit SettingHelper(std::shared_ptr<engine::PreferenceStore> store);

    int Count() const override;
    bool Load() override;
    bool Save() override;
    std::vector<std::string> GetAllSettingNames() const override;
    void GetAllSettingNames(std::vector<std::string>* results) const override;
    bool HasSetting(const std::string& settingName) const override;
    bool RemoveSetting(const std::string& settingName) override;
    void RemoveAllSettings() override;
    bool SetAsideSetting(const std::string& settingName, const std::string& asideName) override;

    bool GetBool(const std::string& settingName) override;
    bool GetBool(const std::string& settingName, bool defaultValue) override;
    void SetBool(const std::string& settingName, bool value) override;
    int GetInt(const std::string& settingName) override;
    int GetInt(const std::string& settingName, int defaultValue) override;
    void SetInt(const std::string& settingName, int value) override;
    float GetFloat(const std::string& settingName) override;
    float GetFloat(const std::string& settingName, float defaultValue) override;
    void SetFloat(const std::string& settingName, float value) override;
    std::string GetString(const std::string& settingName) override;
    std::string GetString(const std::string& settingName, const std::string& defaultValue) override;
    std::optional<std::string> GetStringOrNull(const std::string& settingName) override;
    void SetString(const std::string& settingName, const std::string& value) override;
    void SetObjectText(const std::string& settingName, const std::optional<std::string>& json) override;

    engine::PreferenceStore& Store() { return *m_Store; }

private:
    // A key the store holds as another kind than it is read as is damaged: set aside, with a warning,
    // so the read gives the default and the next write does not silently replace it.
    bool HoldsAnotherKind(const std::string& settingName, engine::PreferenceKind kind);

    // A map that remembers the order in which keys first arrived, so the names list in a stable order.
    template <class V> class Cache
    {
    public:
        const V* Find(const std::string& key) const
        {
            auto it = m_Values.find(key);
            return it == m_Values.end() ? nullptr : &it->second;
        }
        void Set(const std::string& key, V value)
        {
            auto [it, inserted] = m_Values.insert_or_assign(key, std::move(value));
            if (inserted)
            {
                m_Order.push_back(key);
            }
        }
        void Remove(const std::string& key);
        void Clear()
        {
            m_Values.clear();
            m_Order.clear();
        }
        size_t Size() const { return m_Values.size(); }
        const std::vector<std::string>& Keys() const { return m_Order; }

    private:
        std::unordered_map<std::string, V> m_Values;
        std::vector<std::string> m_Order;
    };

    std::shared_ptr<engine::PreferenceStore> m_Store;
    Cache<int> m_CachedIntData;
    Cache<bool> m_CachedBoolData;
    Cache<float> m_CachedFloatData;
    Cache<std::string> m_CachedStringData;
};

} // namespace Pavondel2
