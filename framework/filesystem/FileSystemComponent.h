#pragma once

#include "framework/core/FrameworkComponent.h"

namespace framework
{

// Packed file systems for assets; assets are plain files for now, so it holds none.
class FileSystemComponent : public FrameworkComponent
{
};

} // namespace framework
