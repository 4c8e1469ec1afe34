/*
 * Passes each setting call on to the helper and adds the bookkeeping around it. Reads of a named
 * setting first note the name for the watch that is recording; writes go to the helper first and
 * then through MarkDirty, which raises the change counts and starts the autosave clock. Update,
 * Flush and direct calls all save through Save. Service and watches hold raw pointers to each
 * other, so whichever is destroyed first detaches itself from the other.
 */
#include "framework/setting/SettingComponent.h"

#include "framework/core/GameFrameworkException.h"

namespace framework
{

// Watches are not owned and may live longer; a null pointer tells their destructors there is no
// list left to leave.
SettingComponent::~SettingComponent()
{
    for (Watch* watch : m_Watches)
    {
        watch->m_Settings = nullptr;
    }
}

void SettingComponent::SetHelper(std::unique_ptr<ISettingHelper> helper)
{
    if (helper == nullptr)
    {
        throw GameFrameworkException("Setting helper is invalid.");
    }
    m_Helper = std::move(helper);
    // The flag and clock start afresh for the new helper; writes pending in a replaced one are not
    // saved here.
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

// Holds no names until a Recording runs, so before that only a clear or a load raises its count.
SettingComponent::Watch::Watch(SettingComponent& settings) : m_Settings(&settings)
{
    settings.m_Watches.push_back(this);
}

SettingComponent::Watch::~Watch()
{
    if (m_Settings == nullptr)
    {
        return;
    }
    std::erase(m_Settings->m_Watches, this);
    // Destroyed while recording: stop it, or the next Read would insert into a freed set.
    if (m_Settings->m_Recording == this)
    {
        m_Settings->m_Recording = nullptr;
    }
}

// The service must still exist, as its current recorder is read here. Recordings nest: while an
// inner one runs, reads go to its watch alone and not to the outer one.
SettingComponent::Watch::Recording::Recording(Watch& watch)
    : m_Watch(watch), m_Previous(watch.m_Settings->m_Recording)
{
    watch.m_Names.clear();
    watch.m_Settings->m_Recording = &watch;
}

// Hands recording back to the outer watch, so scopes must end in the reverse order of their start.
SettingComponent::Watch::Recording::~Recording()
{
    if (m_Watch.m_Settings != nullptr)
    {
        m_Watch.m_Settings->m_Recording = m_Previous;
    }
}

// Getters call this before asking the helper, so a name is noted even when the store lacks it, and
// the watch hears of its first write.
void SettingComponent::Read(const std::string& settingName) const
{
    if (m_Recording != nullptr)
    {
        m_Recording->m_Names.insert(settingName);
    }
}

void SettingComponent::MarkDirty(const std::string* settingName)
{
    ++m_ChangeCount;
    for (Watch* watch : m_Watches)
    {
        // A null name means the whole store changed, which raises every watch, even one without
        // names.
        if (settingName == nullptr || watch->m_Names.contains(*settingName))
        {
            ++watch->m_Changes;
        }
    }
    // The clock starts at the first unsaved write and later ones do not restart it, so steady
    // writing cannot put the save off: writes at 0 s and 4 s are both saved at about 5 s.
    if (!m_Dirty)
    {
        m_Dirty = true;
        m_UnsavedSeconds = 0.0f;
    }
}

// Saves whether or not anything is dirty. Without a helper it does nothing, where Save would
// throw, so shutdown and focus changes work before one is set.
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
    // All watches are raised whether or not the load succeeded, since any value may now differ;
    // the dirty flag and ChangeCount are left alone.
    const bool loaded = RequireHelper().Load();
    for (Watch* watch : m_Watches)
    {
        ++watch->m_Changes;
    }
    return loaded;
}

// The clock restarts even on failure, so the retry comes a full interval later and not on every
// Update.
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

// Listing names is not noted for a watch, so a reader that depends on the list gets no count for a
// newly added name.
std::vector<std::string> SettingComponent::GetAllSettingNames() const
{
    return RequireHelper().GetAllSettingNames();
}

void SettingComponent::GetAllSettingNames(std::vector<std::string>* results) const
{
    // Checked before the helper, so a null list gives this error even when no helper is set.
    if (results == nullptr)
    {
        throw GameFrameworkException("Results is invalid.");
    }
    RequireHelper().GetAllSettingNames(results);
}

// Presence counts as a read too: a watch that only asked whether the name exists is raised when it
// is written or removed.
bool SettingComponent::HasSetting(const std::string& settingName) const
{
    Read(settingName);
    return RequireHelper().HasSetting(settingName);
}

bool SettingComponent::RemoveSetting(const std::string& settingName)
{
    const bool removed = RequireHelper().RemoveSetting(settingName);
    // Marked after the helper call, so a throw leaves the counts untouched, but marked even when
    // nothing was removed.
    MarkDirty(&settingName);
    return removed;
}

void SettingComponent::RemoveAllSettings()
{
    RequireHelper().RemoveAllSettings();
    MarkDirty(nullptr);
}

bool SettingComponent::SetAsideSetting(const std::string& settingName, const std::string& asideName)
{
    const bool setAside = RequireHelper().SetAsideSetting(settingName, asideName);
    // Both names change, one losing its value and the other gaining it, so watches of either are
    // raised; ChangeCount grows by 2.
    MarkDirty(&settingName);
    MarkDirty(&asideName);
    return setAside;
}

bool SettingComponent::GetBool(const std::string& settingName)
{
    Read(settingName);
    return RequireHelper().GetBool(settingName);
}

bool SettingComponent::GetBool(const std::string& settingName, bool defaultValue)
{
    Read(settingName);
    return RequireHelper().GetBool(settingName, defaultValue);
}

void SettingComponent::SetBool(const std::string& settingName, bool value)
{
    // Like the other setters, this does not compare with the old value: writing the same value
    // again still raises the counts and leads to a save.
    RequireHelper().SetBool(settingName, value);
    MarkDirty(&settingName);
}

int SettingComponent::GetInt(const std::string& settingName)
{
    Read(settingName);
    return RequireHelper().GetInt(settingName);
}

int SettingComponent::GetInt(const std::string& settingName, int defaultValue)
{
    Read(settingName);
    return RequireHelper().GetInt(settingName, defaultValue);
}

void SettingComponent::SetInt(const std::string& settingName, int value)
{
    RequireHelper().SetInt(settingName, value);
    MarkDirty(&settingName);
}

float SettingComponent::GetFloat(const std::string& settingName)
{
    Read(settingName);
    return RequireHelper().GetFloat(settingName);
}

float SettingComponent::GetFloat(const std::string& settingName, float defaultValue)
{
    Read(settingName);
    return RequireHelper().GetFloat(settingName, defaultValue);
}

void SettingComponent::SetFloat(const std::string& settingName, float value)
{
    RequireHelper().SetFloat(settingName, value);
    MarkDirty(&settingName);
}

std::string SettingComponent::GetString(const std::string& settingName)
{
    Read(settingName);
    return RequireHelper().GetString(settingName);
}

std::string SettingComponent::GetString(const std::string& settingName, const std::string& defaultValue)
{
    Read(settingName);
    return RequireHelper().GetString(settingName, defaultValue);
}

std::optional<std::string> SettingComponent::GetStringOrNull(const std::string& settingName)
{
    Read(settingName);
    return RequireHelper().GetStringOrNull(settingName);
}

void SettingComponent::SetString(const std::string& settingName, const std::string& value)
{
    RequireHelper().SetString(settingName, value);
    MarkDirty(&settingName);
}

// SetObject ends up here for both a record and a null one, so storing "no record" also counts as a
// write.
void SettingComponent::SetObjectText(const std::string& settingName, const std::optional<std::string>& json)
{
    RequireHelper().SetObjectText(settingName, json);
    MarkDirty(&settingName);
}

} // namespace framework
