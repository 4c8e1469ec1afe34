#pragma once

#include <optional>
#include <string>
#include <vector>

namespace framework
{

// The back end of the settings service: where the values actually live. SettingComponent forwards
// every call here and decides when to Save.
class ISettingHelper
{
public:
    virtual ~ISettingHelper() = default;

    virtual int Count() const = 0;
    virtual bool Load() = 0;
    virtual bool Save() = 0;

    virtual std::vector<std::string> GetAllSettingNames() const = 0;
    // Clears results, then fills it. A null results throws GameFrameworkException("Results is invalid.").
    virtual void GetAllSettingNames(std::vector<std::string>* results) const = 0;

    virtual bool HasSetting(const std::string& settingName) const = 0;
    virtual bool RemoveSetting(const std::string& settingName) = 0;
    virtual void RemoveAllSettings() = 0;
    // A value found damaged: kept under asideName, of whatever kind it is, and removed from
    // settingName; the saved game's copies are then left as they are for this run. False when absent.
    virtual bool SetAsideSetting(const std::string& settingName, const std::string& asideName) = 0;

    virtual bool GetBool(const std::string& settingName) = 0;
    virtual bool GetBool(const std::string& settingName, bool defaultValue) = 0;
    virtual void SetBool(const std::string& settingName, bool value) = 0;

    virtual int GetInt(const std::string& settingName) = 0;
    virtual int GetInt(const std::string& settingName, int defaultValue) = 0;
    virtual void SetInt(const std::string& settingName, int value) = 0;

    virtual float GetFloat(const std::string& settingName) = 0;
    virtual float GetFloat(const std::string& settingName, float defaultValue) = 0;
    virtual void SetFloat(const std::string& settingName, float value) = 0;

    virtual std::string GetString(const std::string& settingName) = 0;
    virtual std::string GetString(const std::string& settingName, const std::string& defaultValue) = 0;
    // The read with a null default: no value when the store does not hold the key.
    virtual std::optional<std::string> GetStringOrNull(const std::string& settingName) = 0;
    virtual void SetString(const std::string& settingName, const std::string& value) = 0;

    // The text of a record; no value stores "no record" under the key.
    virtual void SetObjectText(const std::string& settingName, const std::optional<std::string>& json) = 0;
};

} // namespace framework
