/*
 * Ties each template type name to its component class; the strings are the lookup names, so
 * renaming one affects the templates that use it.
 */
#include "engine/pathfinding/PathfindingComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/pathfinding/NavObstacle.h"
#include "engine/pathfinding/Seeker.h"

namespace engine
{

void RegisterPathfindingComponents()
{
    ComponentRegistry::Register<AstarPath>("AstarPath");
    ComponentRegistry::Register<Seeker>("Seeker");
    ComponentRegistry::Register<NavObstacle>("NavObstacle");
}

} // namespace engine
