#pragma once

#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/ReferencePool.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace framework_test
{

using testsupport::LogCapture;
using testsupport::LoggedLine;
using testsupport::TempFolder;

// Every test starts and ends with an empty registry and pool.
class FrameworkTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        framework::FrameworkEntry::Shutdown();
        framework::ReferencePool::ClearAll();
    }

    // One framework update of a 1/30 s frame.
    static void Step(float seconds = 1.0f / 30.0f) { framework::FrameworkEntry::Update(seconds, seconds); }
};

} // namespace framework_test
