#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Downloads of files from the network; the game makes none, so it holds no work.
class DownloadComponent : public FrameworkComponent
{
};

} // namespace framework
