#pragma once

#include "engine/text/Json.h"
#include "framework/core/FrameworkComponent.h"
#include "framework/setting/ISettingHelper.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace framework
{

// The persistent settings store. Every call goes to the helper; this service decides when the
// helper saves: AutoSaveInterval seconds of real time after the first write that was not saved
// yet, when the application loses focus or pauses, when it quits and at shutdown, and on Save.
// Records are kept as JSON texts (engine::ToJson / engine::ToObject).
class SettingComponent : public FrameworkComponent
{
public:
    static constexpr float AutoSaveInterval = 5.0f;

    SettingComponent() = default;
    ~SettingComponent() override;

    int Priority() const override { return UpdatePriority::Setting; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

    // A null helper throws GameFrameworkException. Every other call before a helper is set throws
    // GameFrameworkException("Setting helper is invalid.").
    void SetHelper(std::unique_ptr<ISettingHelper> helper);
    ISettingHelper* Helper() const { return m_Helper.get(); }
    // Writes not yet saved by the helper.
    bool HasUnsavedChanges() const { return m_Dirty; }
    // Grows with every write or removal, so a reader can keep what it derived from the settings until
    // they change.
    uint64_t ChangeCount() const { return m_ChangeCount; }

    // The names read while a watch records; the watch's count grows when one of them is written or
    // removed (or the store is cleared or loaded), so a reader that derived something from many keys
    // reads again only when one of its own changed. A watch is removed from the service when it goes.
    class Watch
    {
    public:
        explicit Watch(SettingComponent& settings);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

        uint64_t ChangeCount() const { return m_Changes; }
        // Null once the service is gone.
        SettingComponent* Settings() const { return m_Settings; }
        // Forgets the names read before and records those read until the scope ends.
        class Recording
        {
        public:
            explicit Recording(Watch& watch);
            ~Recording();
            Recording(const Recording&) = delete;
            Recording& operator=(const Recording&) = delete;

        private:
            Watch& m_Watch;
            Watch* m_Previous;
        };

    private:
        friend class SettingComponent;
        SettingComponent* m_Settings;
        std::unordered_set<std::string> m_Names;
        uint64_t m_Changes = 0;
    };

    int Count() const;
    bool Load();
    bool Save();

    std::vector<std::string> GetAllSettingNames() const;
    // A null results throws GameFrameworkException("Results is invalid.").
    void GetAllSettingNames(std::vector<std::string>* results) const;

    bool HasSetting(const std::string& settingName) const;
    bool RemoveSetting(const std::string& settingName);
    void RemoveAllSettings();
    bool SetAsideSetting(const std::string& settingName, const std::string& asideName);

    bool GetBool(const std::string& settingName);
    bool GetBool(const std::string& settingName, bool defaultValue);
    void SetBool(const std::string& settingName, bool value);

    int GetInt(const std::string& settingName);
    int GetInt(const std::string& settingName, int defaultValue);
    void SetInt(const std::string& settingName, int value);

    float GetFloat(const std::string& settingName);
    float GetFloat(const std::string& settingName, float defaultValue);
    void SetFloat(const std::string& settingName, float value);

    std::string GetString(const std::string& settingName);
    std::string GetString(const std::string& settingName, const std::string& defaultValue);
    std::optional<std::string> GetStringOrNull(const std::string& settingName);
    void SetString(const std::string& settingName, const std::string& value);

    void SetObjectText(const std::string& settingName, const std::optional<std::string>& json);

    // The record stored under the name; null when the text is absent or empty. A text that is not
    // valid JSON for T throws engine::JsonException.
    template <class T> std::unique_ptr<T> GetObject(const std::string& settingName)
    {
        return ToRecord<T>(GetString(settingName));
    }

    // The default when the store holds no text under the name; an empty text is no record.
    template <class T>
    std::unique_ptr<T> GetObject(const std::string& settingName, std::unique_ptr<T> defaultValue)
    {
        std::optional<std::string> text = GetStringOrNull(settingName);
        if (!text.has_value())
        {
            return defaultValue;
        }
        return ToRecord<T>(*text);
    }

    // A null record stores "no record" under the name.
    template <class T> void SetObject(const std::string& settingName, const T* record)
    {
        if (record == nullptr)
        {
            SetObjectText(settingName, std::nullopt);
        }
        else
        {
            SetObjectText(settingName, engine::ToJson(*record));
        }
    }

private:
    template <class T> static std::unique_ptr<T> ToRecord(const std::string& text)
    {
        if (text.empty())
        {
            return nullptr;
        }
        return std::make_unique<T>(engine::ToObject<T>(text));
    }

    ISettingHelper& RequireHelper() const;
    // A write: of one name, or (null) of any.
    void MarkDirty(const std::string* settingName);
    void Read(const std::string& settingName) const;
    void Flush();

    std::unique_ptr<ISettingHelper> m_Helper;
    bool m_Dirty = false;
    uint64_t m_ChangeCount = 0;
    std::vector<Watch*> m_Watches;
    Watch* m_Recording = nullptr;
    float m_UnsavedSeconds = 0.0f;
};

} // namespace framework
