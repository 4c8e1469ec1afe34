#pragma once

namespace Pavondel2
{

// Registers the tutors' scene components and entity logics with the template registry under their
// class names; registering again is harmless.
void RegisterTutorComponents();

} // namespace Pavondel2
