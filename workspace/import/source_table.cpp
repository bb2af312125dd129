#include "workspace/import/source_table.h"

namespace velmark {

SourceTable::SourceTable(workbook::Sheet sheet, Options options)
    : m_sheet(std::move(sheet))
    , m_options(options)
{
    const auto& cells = m_sheet.cells();
    const auto last =
        std::find_if(cells.rbegin(), cells.rend(), [this](const workbook::Cell& cell) { return isRead(cell.row); });
    m_rowCount = last == cells.rend() ? 0 : last->row + 1;
}

bool SourceTable::isRead(int row) const
{
    return m_options.directAccess || row == 0 || !m_sheet.text(row, 0).trimmed().isEmpty();
}

QStringList SourceTable::headers() const
{
    QStringList headers;
    for (int column = 0; column <= m_sheet.lastColumn(); ++column) {
        const QString title = m_options.firstRowHeaders ? m_sheet.text(0, column).trimmed() : QString();
        headers.append(title.isEmpty() ? "Column " + columnLetters(column) : title);
    }
    return headers;
}

QString SourceTable::text(int record, int column) const
{
    const int row = firstRow() + record;
    return isRead(row) ? m_sheet.text(row, column).trimmed() : QString();
}

bool SourceTable::isError(int record, int column) const
{
    const workbook::Cell* cell = m_sheet.cell(firstRow() + record, column);
    return cell && cell->type == workbook::Cell::Type::Error;
}

SourceTable::Entry SourceTable::entry(int record, int column) const
{
    const int row = firstRow() + record;
    const workbook::Cell* cell = m_sheet.cell(row, column);
    if (!cell)
        return {};
    return {isRead(row) ? cell : nullptr, cell->type == workbook::Cell::Type::Error};
}

QString SourceTable::columnLetters(int column)
{
    constexpr int alphabet = 26;
    QString letters;
    for (; column >= 0; column = column / alphabet - 1)
        letters.prepend(QChar('A' + column % alphabet));
    return letters;
}

} // namespace velmark
