#pragma once

#include "engine/text/Json.h"
#include "framework/core/FrameworkComponent.h"
#include "framework/setting/ISettingHelper.h"

#include <memory>
#include <optional>
#include <string>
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
    void MarkDirty();
    void Flush();

    std::unique_ptr<ISettingHelper> m_Helper;
    bool m_Dirty = false;
    uint64_t m_ChangeCount = 0;
    float m_UnsavedSeconds = 0.0f;
};

} // namespace framework
