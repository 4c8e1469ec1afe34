/*
 * Defines the destructors of the row and table base classes.
 */
#include "framework/datatable/DataRowBase.h"

#include "framework/datatable/DataTableBase.h"

namespace framework
{

DataRowBase::~DataRowBase() = default;
DataTableBase::~DataTableBase() = default;

} // namespace framework
