#pragma once

#include "platform/data/field.h"

namespace velmark {

using RowFilter = std::function<bool(const Record&)>;

/// Compiles an expression as DataSet::setFilter() describes it. Throws when it is malformed or names no field.
RowFilter compileFilter(const QString& expression, const DataSet& dataSet);

} // namespace velmark
