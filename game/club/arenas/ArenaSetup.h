#pragma once

namespace Pavondel2
{

// Registers the scene components of the plots and arena templates ("TrainingArea", "ArenaConfigs",
// "DecorationMaterial") under their class names. Called once at start-up.
void RegisterArenaComponents();

} // namespace Pavondel2
