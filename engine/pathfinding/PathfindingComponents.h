#pragma once

namespace engine
{

// Adds "AstarPath", "Seeker" and "NavObstacle" to the component registry.
void RegisterPathfindingComponents();

} // namespace engine
