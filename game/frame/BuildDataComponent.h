#pragma once

#include "engine/scene/Component.h"
#include "game/frame/BuildInfo.h"

#include <memory>
#include <optional>
#include <string>

namespace Pavondel2
{

// Holds the build information bound in the launcher scene and its parsed record.
class BuildDataComponent : public engine::Component
{
public:
    // What the launcher scene binds: the text of the build-information asset, or nothing.
    void BindBuildInfoText(std::optional<std::string> text) { m_BuildInfoTextAsset = std::move(text); }

    void InitBuildInfo();

    // The parsed record; empty until InitBuildInfo has run, and when the text is missing or broken.
    const BuildInfo* GetBuildInfo() const { return m_BuildInfo.get(); }

private:
    std::optional<std::string> m_BuildInfoTextAsset;
    std::unique_ptr<BuildInfo> m_BuildInfo;
};

} // namespace Pavondel2
