#pragma once

#include "framework/config/LoadConfigEventArgs.h"
#include "framework/core/FrameworkComponent.h"

#include <any>
#include <map>
#include <string>
#include <string_view>

namespace framework
{

// Named configuration values read from text assets ("Assets/Game/Configs/DefaultConfig.txt").
//
// Config text: lines separated by LF, CR or CRLF. Empty lines and lines whose first character is
// "#" are skipped. Every other line holds tab-separated cells: column 0 is left empty (the line
// begins with a tab), column 1 is the name, column 2 the type (for the reader's eye only; values
// are typed when read), column 3 the value; further cells are ignored.
//     #	Name	Type	Value
//     	Scene.Main	int	2
// A line with fewer cells, an empty name or a name already present fails the whole read: nothing
// of that asset is added.
//
// Values read as bool ("True"/"False", any letter case), int, float (with "." as the decimal
// point) or string. A value that is not of the asked type logs a warning and reads as the default;
// so does an absent name when no default was passed (false, 0, 0, "").
class ConfigComponent : public FrameworkComponent
{
public:
    ConfigComponent() = default;
    ~ConfigComponent() override;

    void Shutdown() override;

    // Loads through the resource service; the values are added when the text has arrived (a later
    // frame), then LoadConfigSuccessEventArgs or LoadConfigFailureEventArgs is fired.
    void ReadData(const std::string& configAssetName, int priority, std::any userData = {});

    bool HasConfig(const std::string& configName) const;
    bool GetBool(const std::string& configName) const;
    bool GetBool(const std::string& configName, bool defaultValue) const;
    int GetInt(const std::string& configName) const;
    int GetInt(const std::string& configName, int defaultValue) const;
    float GetFloat(const std::string& configName) const;
    float GetFloat(const std::string& configName, float defaultValue) const;
    std::string GetString(const std::string& configName) const;
    std::string GetString(const std::string& configName, const std::string& defaultValue) const;

    // False when the name is empty or already present.
    bool AddConfig(const std::string& configName, const std::string& value);
    bool RemoveConfig(const std::string& configName);
    int Count() const { return static_cast<int>(m_Configs.size()); }

private:
    bool Parse(std::string_view text, std::string_view source, std::string* error);
    const std::string* Find(const std::string& configName) const;

    std::map<std::string, std::string> m_Configs;
};

} // namespace framework
