#include "engine/ui/PointerEvents.h"

#include "engine/core/Log.h"

#include <string>

namespace engine::ui
{

bool ReportHandlerException(const SceneObject& object, const char* what)
{
    Log::Write(LogLevel::Error,
               "A pointer event handler on '" + object.name() + "' failed: " + std::string(what));
    return false;
}

} // namespace engine::ui
