#pragma once

namespace engine
{

// Registers the engine's own component types with ComponentRegistry under their template names.
// The registry calls it before its first look-up; calling it again changes nothing.
void RegisterBuiltinComponents();

} // namespace engine
