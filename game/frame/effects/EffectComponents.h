#pragma once

namespace Pavondel2
{

// Registers the effect logic classes and the bar, particle-pull and culling components with the
// ComponentRegistry under their class names, so effect templates can carry them. Calling it again
// changes nothing.
void RegisterEffectComponents();

} // namespace Pavondel2
