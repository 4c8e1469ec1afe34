#pragma once

#include "engine/core/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace engine
{

// The answer to one path request.
struct Path
{
    // True when no walk could be found; vectorPath is then empty and errorLog says why.
    bool error = false;
    std::string errorLog;
    // World points in walking order: where the walker stood when it asked, the grid points where the
    // walk turns, and last the requested end point (or, when that lies in an obstacle, the centre of
    // the nearest free node).
    std::vector<Vector3> vectorPath;
};

// Called once with the answer to a request.
using OnPathDelegate = std::function<void(const Path& path)>;

} // namespace engine
