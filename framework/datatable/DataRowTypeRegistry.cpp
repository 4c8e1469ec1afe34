/*
 * Holds the row types in a single map keyed by class name and created on first use. Register
 * builds an entry and passes it to RegisterEntry, which rejects conflicts; Find then serves it by
 * name.
 */
#include "framework/datatable/DataRowTypeRegistry.h"

#include "framework/core/GameFrameworkException.h"

#include <map>

namespace framework
{
namespace
{
std::map<std::string, DataRowTypeEntry>& Entries()
{
    static std::map<std::string, DataRowTypeEntry> entries;
    return entries;
}
} // namespace

void DataRowTypeRegistry::RegisterEntry(DataRowTypeEntry entry)
{
    if (entry.ClassName.empty())
    {
        throw GameFrameworkException("Data row type name is invalid.");
    }
    auto it = Entries().find(entry.ClassName);
    if (it != Entries().end())
    {
        // The first entry stays and the new one is dropped.
        if (it->second.RowType == entry.RowType)
        {
            return;
        }
        throw GameFrameworkException("Data row type '" + entry.ClassName + "' is already registered.");
    }
    // Copied so the key does not depend on the entry being moved.
    std::string name = entry.ClassName;
    Entries().emplace(std::move(name), std::move(entry));
}

const DataRowTypeEntry* DataRowTypeRegistry::Find(const std::string& className)
{
    auto it = Entries().find(className);
    // Map nodes do not move, so this pointer survives later registrations.
    return it == Entries().end() ? nullptr : &it->second;
}

int DataRowTypeRegistry::Count()
{
    return static_cast<int>(Entries().size());
}

} // namespace framework
