/*
 * Parses the bound build text into a record, leaving the record as it was when the text is absent
 * or empty.
 */
#include "game/frame/BuildDataComponent.h"

#include "framework/core/Log.h"
#include "game/data/JsonHelper.h"

namespace Pavondel2
{

void BuildDataComponent::InitBuildInfo()
{
    if (!m_BuildInfoTextAsset || m_BuildInfoTextAsset->empty())
    {
        framework::Log::Info("Build info can not be found or empty.");
        return;
    }
    m_BuildInfo = JsonHelper::ToObject<BuildInfo>(*m_BuildInfoTextAsset);
    // A null result marks a failed parse, and GetBuildInfo then returns null.
    if (!m_BuildInfo)
    {
        framework::Log::Warning("Parse build info failure.");
    }
}

} // namespace Pavondel2
