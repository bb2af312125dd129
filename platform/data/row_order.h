#pragma once

#include "platform/data/field_def.h"
#include "platform/data/row_store.h"

#include <span>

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

/// The cells that sortRows() compares: those of a column, but for the rows that have a cell of their own in an
/// overlay.
struct SortCells
{
    const ColumnStore& column;
    const ColumnStore* overlay = nullptr;
    /// By row, the overlay's cell, or -1; empty when no row has one.
    std::span<const int> overlayCell;
};

/// Orders row numbers by their cells in `column`; equal cells keep their order.
void sortRows(std::vector<int>& rows, const ColumnStore& column, FieldKind kind, bool descending);
void sortRows(std::vector<int>& rows, const SortCells& cells, FieldKind kind, bool descending);

} // namespace velmark
