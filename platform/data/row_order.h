#pragma once

#include "platform/data/field_def.h"
#include "platform/data/row_store.h"

namespace velmark {

struct SortTerm
{
    QString field;
    bool descending = false;
};

/// Reads "Name, [Unit Price] DESC".
std::vector<SortTerm> parseSortOrder(const QString& order);

/// Bytes that compare as the cell sorts.
std::string sortKey(const ColumnStore& column, int row, FieldKind kind);

/// Orders row numbers by their cells in `column`; equal cells keep their order.
void sortRows(std::vector<int>& rows, const ColumnStore& column, FieldKind kind, bool descending);

} // namespace velmark
