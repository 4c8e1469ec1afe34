#pragma once

namespace engine
{

// Registers the UI toolkit's component types with ComponentRegistry under their type names.
void RegisterUIComponents();

} // namespace engine
