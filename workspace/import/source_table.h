#pragma once

#include "workspace/import/workbook/sheet.h"

#include <QStringList>

namespace velmark {

/// A worksheet seen as titled columns of records.
class SourceTable
{
public:
    struct Options
    {
        bool firstRowHeaders = true;
        /// Without it, a row whose first cell is empty is not read.
        bool directAccess = true;
    };

    SourceTable() = default;
    SourceTable(workbook::Sheet sheet, Options options);

    /// One for every column up to the last that holds a value; "Column C" where the sheet gives none.
    QStringList headers() const;
    int recordCount() const { return std::max(0, m_rowCount - firstRow()); }
    /// The number that a spreadsheet program shows beside the record.
    int rowNumber(int record) const { return firstRow() + record + 1; }

    /// Trimmed.
    QString text(int record, int column) const;
    /// The cell holds a formula's failure, such as "#N/A", in place of a value.
    bool isError(int record, int column) const;
    /// Both of the above, from one look for the cell.
    struct Entry
    {
        /// Null for an empty cell, and for every cell of a row that is not read.
        const workbook::Cell* cell = nullptr;
        bool isError = false;
    };
    Entry entry(int record, int column) const;
    /// The entry's text, trimmed.
    QString text(const Entry& entry) const { return entry.cell ? m_sheet.text(*entry.cell).trimmed() : QString(); }
    const workbook::Sheet& sheet() const { return m_sheet; }

    /// A to Z, then AA, AB and so on.
    static QString columnLetters(int column);

private:
    int firstRow() const { return m_options.firstRowHeaders ? 1 : 0; }
    bool isRead(int row) const;

    workbook::Sheet m_sheet;
    Options m_options;
    int m_rowCount = 0;
};

} // namespace velmark
