#include "framework/setting/SettingComponent.h"

#include "framework/core/GameFrameworkException.h"

namespace framework
{

SettingComponent::~SettingComponent() = default;

void SettingComponent::SetHelper(std::unique_ptr<ISettingHelper> helper)
{
    if (helper == nullptr)
    {
        throw GameFrameworkException("Setting helper is invalid.");
    }
    m_Helper = std::move(helper);
    m_Dirty = false;
    m_UnsavedSeconds = 0.0f;
}

ISettingHelper& SettingComponent::RequireHelper() const
{
    if (m_Helper == nullptr)
    {
        throw GameFrameworkException("Setting helper is invalid.");
    }
    return *m_Helper;
}

void SettingComponent::MarkDirty()
{
    ++m_ChangeCount;
    if (!m_Dirty)
    {
        m_Dirty = true;
        m_UnsavedSeconds = 0.0f;
    }
}

void SettingComponent::Flush()
{
    if (m_Helper != nullptr)
    {
        Save();
    }
}

void SettingComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    (void)elapseSeconds;
    if (!m_Dirty || m_Helper == nullptr)
    {
        return;
    }
    // Real time, so a paused or sped-up game saves on the same rhythm.
    m_UnsavedSeconds += realElapseSeconds;
    if (m_UnsavedSeconds >= AutoSaveInterval)
    {
        Save();
    }
}

void SettingComponent::Shutdown()
{
    Flush();
}

void SettingComponent::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
    {
        Flush();
    }
}

void SettingComponent::OnApplicationPause(bool pauseStatus)
{
    if (pauseStatus)
    {
        Flush();
    }
}

void SettingComponent::OnApplicationQuit()
{
    Flush();
}

int SettingComponent::Count() const
{
    return RequireHelper().Count();
}

bool SettingComponent::Load()
{
    return RequireHelper().Load();
}

bool SettingComponent::Save()
{
    const bool saved = RequireHelper().Save();
    // A failed save keeps the writes pending, so the next autosave tries again.
    m_UnsavedSeconds = 0.0f;
    if (saved)
    {
        m_Dirty = false;
    }
    return saved;
}

std::vector<std::string> SettingComponent::GetAllSettingNames() const
{
    return RequireHelper().GetAllSettingNames();
}

void SettingComponent::GetAllSettingNames(std::vector<std::string>* results) const
{
    if (results == nullptr)
    {
        throw GameFrameworkException("Results is invalid.");
    }
    RequireHelper().GetAllSettingNames(results);
}

bool SettingComponent::HasSetting(const std::string& settingName) const
{
    return RequireHelper().HasSetting(settingName);
}

bool SettingComponent::RemoveSetting(const std::string& settingName)
{
    const bool removed = RequireHelper().RemoveSetting(settingName);
    MarkDirty();
    return removed;
}

void SettingComponent::RemoveAllSettings()
{
    RequireHelper().RemoveAllSettings();
    MarkDirty();
}

bool SettingComponent::SetAsideSetting(const std::string& settingName, const std::string& asideName)
{
    const bool setAside = RequireHelper().SetAsideSetting(settingName, asideName);
    MarkDirty();
    return setAside;
}

bool SettingComponent::GetBool(const std::string& settingName)
{
    return RequireHelper().GetBool(settingName);
}

bool SettingComponent::GetBool(const std::string& settingName, bool defaultValue)
{
    return RequireHelper().GetBool(settingName, defaultValue);
}

void SettingComponent::SetBool(const std::string& settingName, bool value)
{
    RequireHelper().SetBool(settingName, value);
    MarkDirty();
}

int SettingComponent::GetInt(const std::string& settingName)
{
    return RequireHelper().GetInt(settingName);
}

int SettingComponent::GetInt(const std::string& settingName, int defaultValue)
{
    return RequireHelper().GetInt(settingName, defaultValue);
}

void SettingComponent::SetInt(const std::string& settingName, int value)
{
    RequireHelper().SetInt(settingName, value);
    MarkDirty();
}

float SettingComponent::GetFloat(const std::string& settingName)
{
    return RequireHelper().GetFloat(settingName);
}

float SettingComponent::GetFloat(const std::string& settingName, float defaultValue)
{
    return RequireHelper().GetFloat(settingName, defaultValue);
}

void SettingComponent::SetFloat(const std::string& settingName, float value)
{
    RequireHelper().SetFloat(settingName, value);
    MarkDirty();
}

std::string SettingComponent::GetString(const std::string& settingName)
{
    return RequireHelper().GetString(settingName);
}

std::string SettingComponent::GetString(const std::string& settingName, const std::string& defaultValue)
{
    return RequireHelper().GetString(settingName, defaultValue);
}

std::optional<std::string> SettingComponent::GetStringOrNull(const std::string& settingName)
{
    return RequireHelper().GetStringOrNull(settingName);
}

void SettingComponent::SetString(const std::string& settingName, const std::string& value)
{
    RequireHelper().SetString(settingName, value);
    MarkDirty();
}

void SettingComponent::SetObjectText(const std::string& settingName, const std::optional<std::string>& json)
{
    RequireHelper().SetObjectText(settingName, json);
    MarkDirty();
}

} // namespace framework
