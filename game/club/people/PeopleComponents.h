#pragma once

namespace Pavondel2
{

// Registers the people's logic classes and RoleConfigs with the ComponentRegistry under their class
// names, so person templates can carry them. Calling it again changes nothing.
void RegisterPeopleComponents();

} // namespace Pavondel2
