#pragma once

#include <QDateTime>
#include <QString>

#include <deque>
#include <vector>

namespace velmark::workbook {

/// A cell that holds a value. Rows and columns count from 0.
struct Cell
{
    enum class Type : quint8 { Text, Number, Boolean, Date, Error };

    int row = 0;
    quint16 column = 0;
    Type type = Type::Text;
    /// The value is what a formula gave when the workbook was saved.
    bool isFormulaResult : 1 = false;
    /// The width to which a format such as "000000" fills a whole Number with zeros.
    quint8 minimumDigits : 7 = 0;
    /// A Number; 0 or 1 for a Boolean; for a Date the days since 30 December 1899, whatever the workbook counts from.
    double number = 0;
    /// Where a Text, or an Error's name such as "#DIV/0!", is among the characters of its sheet.
    quint32 textStart = 0;
    quint32 textSize = 0;

    /// A Date to the second, under the UTC label so that no zone moves it.
    QDateTime dateTime() const;
};

/// The day on which a Date cell's number is 0.
QDateTime dateEpoch();

/// Whether the text of a Number cell, which Sheet::text() gives, reads back as exactly its number. It does not where
/// the number has more digits than a spreadsheet shows, or is filled with zeros; a zero reads back without its sign.
bool readsAsItsNumber(const Cell& cell);

/// The values of a worksheet. Empty cells take no room, so the last row and column say nothing of its size.
class Sheet
{
public:
    Sheet() = default;
    /// The cells may come in any order; of two in one place the later holds. `texts` holds the characters of every
    /// Text and Error, one after the other, so that a sheet of many texts takes few allocations.
    Sheet(std::deque<Cell> cells, QString texts);

    /// Row by row, from left to right.
    const std::deque<Cell>& cells() const { return m_cells; }
    /// Both are -1 when the sheet is empty.
    int lastRow() const { return m_cells.empty() ? -1 : m_cells.back().row; }
    int lastColumn() const { return m_lastColumn; }

    /// Null for an empty cell.
    const Cell* cell(int row, int column) const;
    QString text(int row, int column) const;
    /// Any value, untrimmed: numbers with a point and all their whole digits, "TRUE" and "FALSE", dates as
    /// "yyyy-MM-dd" with the time of day when there is one, a time alone as "HH:mm:ss".
    QString text(const Cell& cell) const;
    /// The characters of a Text or an Error, untrimmed and without a copy; nothing for other cells.
    QStringView characters(const Cell& cell) const;

private:
    std::deque<Cell> m_cells;
    QString m_texts;
    int m_lastColumn = -1;
    /// Where each row's cells begin, and after the last row where they end: an import asks for every cell.
    std::vector<quint32> m_rowStarts;
};

} // namespace velmark::workbook
