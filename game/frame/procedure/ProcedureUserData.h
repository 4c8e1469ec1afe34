#pragma once

#include <any>

namespace framework
{
class ProcedureBase;
}

namespace Pavondel2
{

// Loads started by a procedure carry the procedure itself as their user data, so it can tell its own
// answers from others'.
inline std::any ProcedureUserData(const framework::ProcedureBase* procedure)
{
    return procedure;
}

inline bool IsUserData(const std::any& userData, const framework::ProcedureBase* procedure)
{
    const auto* held = std::any_cast<const framework::ProcedureBase*>(&userData);
    return held != nullptr && *held == procedure;
}

} // namespace Pavondel2
