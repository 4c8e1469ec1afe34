#pragma once

namespace Pavondel2
{

// Registers the club scene's component types ("GameScene", "GameSceneConfigs") with the template
// reader. Calling it again changes nothing.
void RegisterBusinessComponents();

} // namespace Pavondel2
