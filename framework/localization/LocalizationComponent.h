#pragma once

#include <string>

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Localisation dictionaries and the current language.
class LocalizationComponent : public FrameworkComponent
{
public:
    const std::string& Language() const { return m_Language; }
    void SetLanguage(std::string language) { m_Language = std::move(language); }

private:
    std::string m_Language;
};

} // namespace framework
