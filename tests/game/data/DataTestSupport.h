#pragma once

#include "engine/core/Log.h"
#include "framework/datatable/DataTable.h"
#include "framework/datatable/DataTableComponent.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Pavondel2::Tests
{

using testsupport::LogCapture;
using testsupport::ReadFile;
using testsupport::SourceDir;

// Parses table text into a fresh unnamed table of T; error receives the reason on failure.
template <class T>
bool ParseTable(framework::DataTable<T>& table, const std::string& text, std::string* error = nullptr)
{
    framework::DataTableComponent service;
    return service.ParseData(&table, text, {}, error);
}

} // namespace Pavondel2::Tests
