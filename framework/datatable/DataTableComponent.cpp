/*
 * Keeps data tables in one map keyed by row type and name, and fills them from text. A table is
 * created first, then filled at once by ParseData or through the resource service by ReadData;
 * both end in Parse, which hands the lines one by one to the table's AddDataRow. The map owns the
 * tables, so the raw pointers given out last only until the table is destroyed or the service
 * shuts down. A bad line is logged and reported as a failure, not thrown.
 */
#include "framework/datatable/DataTableComponent.h"

#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/TextLines.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"

#include <cstdlib>
#include <cxxabi.h>

namespace framework
{
namespace
{
std::string Describe(const DataTableBase& table)
{
    // The row type's readable name ("Pavondel2::DRScene"), not the compiler's mangled one.
    int status = 0;
    // With a null buffer the result is allocated with malloc, so it must go back through free
    // below. On failure it is null, which free accepts, and the raw type name is used.
    char* demangled = abi::__cxa_demangle(table.RowType().name(), nullptr, nullptr, &status);
    std::string text = status == 0 && demangled != nullptr ? demangled : table.RowType().name();
    std::free(demangled);
    // An unnamed table shows its row type alone; one named Main reads "Pavondel2::DRScene.Main".
    if (!table.Name().empty())
    {
        text += "." + table.Name();
    }
    return text;
}

// Hands the event to the event service; without one it goes back to the pool it was acquired from.
void FireEvent(GameEventArgs* e, const void* sender)
{
    if (auto* events = FrameworkEntry::GetComponent<EventComponent>())
    {
        events->Fire(sender, e);
    }
    else
    {
        ReferencePool::Release(e);
    }
}
} // namespace

DataTableComponent::~DataTableComponent() = default;

void DataTableComponent::Shutdown()
{
    m_Tables.clear();
}

DataTableBase* DataTableComponent::CreateDataTable(const DataRowTypeEntry& rowType, const std::string& name)
{
    if (!rowType.CreateTable)
    {
        throw GameFrameworkException("Data row type is invalid.");
    }
    return AddTable(rowType.RowType, name, rowType.CreateTable(name));
}

DataTableBase* DataTableComponent::AddTable(std::type_index rowType, const std::string& name,
                                            std::unique_ptr<DataTableBase> table)
{
    // Checked before the insert, because emplace would keep the old table and silently drop the
    // new one. On the throw the unique_ptr deletes the rejected table.
    if (Find(rowType, name) != nullptr)
    {
        throw GameFrameworkException("Already exist data table '" + Describe(*table) + "'.");
    }
    // Read before the move, which leaves table null.
    DataTableBase* raw = table.get();
    m_Tables.emplace(Key(rowType, name), std::move(table));
    return raw;
}

DataTableBase* DataTableComponent::Find(std::type_index rowType, const std::string& name) const
{
    auto it = m_Tables.find(Key(rowType, name));
    return it == m_Tables.end() ? nullptr : it->second.get();
}

bool DataTableComponent::DestroyDataTable(DataTableBase* dataTable)
{
    if (dataTable == nullptr)
    {
        return false;
    }
    // The key is built while the table is alive; erasing the entry then deletes the table it
    // holds.
    return m_Tables.erase(Key(dataTable->RowType(), dataTable->Name())) != 0;
}

void DataTableComponent::ReadData(DataTableBase* dataTable, const std::string& dataTableAssetName,
                                  int priority, std::any userData)
{
    // Only tables of this service: the table is looked up again when its text arrives.
    if (dataTable == nullptr || Find(dataTable->RowType(), dataTable->Name()) != dataTable)
    {
        throw GameFrameworkException("Data table is invalid.");
    }
    if (dataTableAssetName.empty())
    {
        throw GameFrameworkException("Data table asset name is invalid.");
    }
    auto* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        throw GameFrameworkException("Resource component is invalid.");
    }

    // It may have been destroyed by then.
    const Key key(dataTable->RowType(), dataTable->Name());
    // The callbacks hold the key by value and not the pointer, so a table destroyed during the
    // load is found missing instead of being used after its end.
    LoadAssetCallbacks callbacks(
        [this, key](const std::string& assetName, const std::shared_ptr<const Asset>& asset, float duration,
                    const std::any& data)
        {
            DataTableBase* table = Find(key.first, key.second);
            // Filled by one of the two checks below or by Parse, and sent with the failure event.
            std::string error;
            const auto* text = dynamic_cast<const TextAsset*>(asset.get());
            if (table == nullptr)
            {
                error = "Data table of '" + assetName + "' was destroyed before it was read.";
            }
            else if (text == nullptr)
            {
                error = "Data table asset '" + assetName + "' is not a text asset.";
            }
            else if (Parse(table, text->Text(), data, assetName, &error))
            {
                FireEvent(LoadDataTableSuccessEventArgs::Create(assetName, duration, data), this);
                return;
            }
            FireEvent(LoadDataTableFailureEventArgs::Create(assetName, error, data), this);
        },
        [this](const std::string& assetName, LoadResourceStatus, const std::string& errorMessage,
               const std::any& data)
        { FireEvent(LoadDataTableFailureEventArgs::Create(assetName, errorMessage, data), this); });
    resource->LoadAsset(dataTableAssetName, priority, std::move(callbacks), std::move(userData));
}

bool DataTableComponent::ParseData(DataTableBase* dataTable, std::string_view text, const std::any& userData,
                                   std::string* error)
{
    if (dataTable == nullptr)
    {
        throw GameFrameworkException("Data table is invalid.");
    }
    // No asset is involved here, so messages name the table itself, where ReadData passes the
    // asset name.
    return Parse(dataTable, text, userData, Describe(*dataTable), error);
}

bool DataTableComponent::Parse(DataTableBase* dataTable, std::string_view text, const std::any& userData,
                               std::string_view source, std::string* error)
{
    dataTable->m_Source = std::string(source);
    return ForEachLine(text,
                       [&](std::string_view line, int lineNumber)
                       {
                           if (line.empty() || line.front() == '#')
                           {
                               // True goes on to the next line; false ends the walk and makes
                               // Parse fail.
                               return true;
                           }
                           std::string reason;
                           if (dataTable->AddDataRow(line, lineNumber, userData, &reason))
                           {
                               return true;
                           }
                           // The message adds its own full stop, so those ending the reason are
                           // cut first: "Bad id." becomes "Bad id" and the message still ends in
                           // one stop.
                           while (!reason.empty() && reason.back() == '.')
                           {
                               reason.pop_back();
                           }
                           std::string message = "Can not parse data table '" + std::string(source) +
                                                 "' at line " + std::to_string(lineNumber) + ": " + reason +
                                                 ".";
                           engine::Log::Write(engine::LogLevel::Warning, message);
                           if (error != nullptr)
                           {
                               *error = std::move(message);
                           }
                           return false;
                       });
}

} // namespace framework
