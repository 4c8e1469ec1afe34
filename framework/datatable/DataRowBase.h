#pragma once

#include <any>
#include <string_view>

namespace framework
{

// One row of a data table. ParseDataRow fills the row from one line of the table text; it may
// return false or throw any std::exception for a bad cell, which fails the table at that line.
class DataRowBase
{
public:
    virtual ~DataRowBase();
    virtual int Id() const = 0;
    virtual bool ParseDataRow(std::string_view dataRowString, const std::any& userData) = 0;
};

} // namespace framework
