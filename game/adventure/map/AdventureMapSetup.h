#pragma once

namespace Pavondel2
{

// The template types of the adventure map, its panels, the map list and the popups.
void RegisterAdventureMapComponents();

} // namespace Pavondel2
