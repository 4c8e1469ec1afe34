#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTableBase.h"

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace framework
{

// The rows of one row type in table order (the order of the lines in the text), with a keyed
// lookup by Id. Rows are owned by the table and handed out as const pointers.
template <class T> class DataTable : public DataTableBase
{
    static_assert(std::is_base_of_v<DataRowBase, T>, "data rows derive from DataRowBase");

public:
    explicit DataTable(std::string name = {}) : DataTableBase(typeid(T), std::move(name)) {}

    int Count() const override { return static_cast<int>(m_Rows.size()); }

    bool HasDataRow(int id) const { return m_ById.find(id) != m_ById.end(); }

    const T* GetDataRow(int id) const
    {
        auto it = m_ById.find(id);
        return it == m_ById.end() ? nullptr : it->second;
    }

    // The first row in table order that satisfies the condition, or null.
    template <std::predicate<const T&> Predicate> const T* GetDataRow(Predicate condition) const
    {
        for (const auto& row : m_Rows)
        {
            if (condition(*row))
            {
                return row.get();
            }
        }
        return nullptr;
    }

    // Every row in table order that satisfies the condition.
    template <std::predicate<const T&> Predicate> std::vector<const T*> GetDataRows(Predicate condition) const
    {
        std::vector<const T*> results;
        GetDataRows(condition, results);
        return results;
    }

    // The same into results, emptied first: a caller that keeps the list allocates nothing once it
    // has grown.
    template <std::predicate<const T&> Predicate>
    void GetDataRows(Predicate condition, std::vector<const T*>& results) const
    {
        results.clear();
        for (const auto& row : m_Rows)
        {
            if (condition(*row))
            {
                results.push_back(row.get());
            }
        }
    }

    std::vector<const T*> GetAllDataRows() const
    {
        std::vector<const T*> results;
        results.reserve(m_Rows.size());
        for (const auto& row : m_Rows)
        {
            results.push_back(row.get());
        }
        return results;
    }

    const T* MaxIdDataRow() const { return m_MaxIdRow; }
    const T* MinIdDataRow() const { return m_MinIdRow; }

    bool AddDataRow(std::string_view dataRowString, int lineNumber, const std::any& userData,
                    std::string* error) override
    {
        auto row = std::make_unique<T>();
        try
        {
            if (!row->ParseDataRow(dataRowString, userData))
            {
                return Fail(error, "the row could not be parsed");
            }
        }
        catch (const std::exception& e)
        {
            return Fail(error, e.what());
        }
        const int id = row->Id();
        if (HasDataRow(id))
        {
            return Fail(error, "data row id '" + std::to_string(id) + "' is already used");
        }
        const T* raw = row.get();
        m_ById.emplace(id, raw);
        m_Rows.push_back(std::move(row));
        NoteLine(id, lineNumber);
        if (m_MaxIdRow == nullptr || id > m_MaxIdRow->Id())
        {
            m_MaxIdRow = raw;
        }
        if (m_MinIdRow == nullptr || id < m_MinIdRow->Id())
        {
            m_MinIdRow = raw;
        }
        return true;
    }

private:
    static bool Fail(std::string* error, std::string reason)
    {
        if (error != nullptr)
        {
            *error = std::move(reason);
        }
        return false;
    }

    std::vector<std::unique_ptr<T>> m_Rows;
    std::unordered_map<int, const T*> m_ById;
    const T* m_MaxIdRow = nullptr;
    const T* m_MinIdRow = nullptr;
};

} // namespace framework
