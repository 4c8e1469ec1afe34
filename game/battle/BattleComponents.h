#pragma once

namespace Pavondel2
{

// The battle forms the templates name.
void RegisterBattleComponents();

} // namespace Pavondel2
