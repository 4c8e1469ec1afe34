#pragma once

#include <string>

namespace engine
{

// A new version-4 GUID as 36 lower-case characters ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"). It is drawn
// from its own stream seeded with the shared random seed, so a seeded run makes the same GUIDs without
// taking draws from Random::Shared().
std::string NewGuidText();

} // namespace engine
