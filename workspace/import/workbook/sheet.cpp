#include "workspace/import/workbook/sheet.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace velmark::workbook {

namespace {

/// Row by row, from left to right.
qint64 placeOf(const Cell& cell)
{
    constexpr qint64 columnsPerRow = 1 << 16;
    return cell.row * columnsPerRow + cell.column;
}

constexpr double largestExactWhole = 0x1p53;

bool isExactWhole(double number)
{
    return std::abs(number) <= largestExactWhole && number == std::trunc(number);
}

/// Where the number is neither tiny nor huge, its shortest digits in fixed notation, which read back as the number
/// itself; empty when they are more than the 15 that spreadsheets show, for what follows is the noise of binary
/// arithmetic. Most numbers have no more than that, and the standard library writes them several times faster.
QByteArrayView shortestShown(double number, std::array<char, 64>& buffer)
{
    constexpr int shownDigits = 15;
    const double magnitude = std::abs(number);
    if (magnitude < 1e-20 || magnitude > 1e20)
        return {};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed);
    const QByteArrayView written(buffer.data(), error == std::errc() ? end - buffer.data() : 0);
    const auto isSignificant = [](char c) { return c >= '1' && c <= '9'; };
    qsizetype first = 0;
    qsizetype last = written.size();
    while (first < last && !isSignificant(written[first]))
        ++first;
    while (last > first && !isSignificant(written[last - 1]))
        --last;
    const QByteArrayView digits = written.sliced(first, last - first);
    return digits.size() - digits.contains('.') <= shownDigits ? written : QByteArrayView();
}

QString numberText(double number, int minimumDigits)
{
    if (isExactWhole(number)) {
        const QString digits = QString::number(qint64(std::abs(number))).rightJustified(minimumDigits, '0');
        return number < 0 ? '-' + digits : digits;
    }
    std::array<char, 64> buffer;
    if (const QByteArrayView shown = shortestShown(number, buffer); !shown.isEmpty())
        return QString::fromLatin1(shown);

    constexpr int shownDigits = 15;
    const double magnitude = std::abs(number);
    const QString rounded = QString::number(number, 'g', shownDigits);
    if (!rounded.contains('e') || magnitude < 1e-20 || magnitude > 1e20)
        return rounded;
    return QString::number(rounded.toDouble(), 'f', QLocale::FloatingPointShortest);
}

QString dateText(const QDateTime& moment)
{
    if (moment.date() == dateEpoch().date())
        return moment.time().toString(Qt::ISODate);
    const QString day = moment.date().toString(Qt::ISODate);
    return moment.time() == QTime(0, 0) ? day : day + ' ' + moment.time().toString(Qt::ISODate);
}

} // namespace

QDateTime dateEpoch()
{
    return {QDate(1899, 12, 30), QTime(0, 0), Qt::UTC};
}

bool readsAsItsNumber(const Cell& cell)
{
    if (cell.type != Cell::Type::Number)
        return false;
    if (isExactWhole(cell.number))
        return cell.minimumDigits == 0;
    std::array<char, 64> buffer;
    return !shortestShown(cell.number, buffer).isEmpty();
}

QDateTime Cell::dateTime() const
{
    constexpr int secondsPerDay = 24 * 60 * 60;
    return type == Type::Date ? dateEpoch().addSecs(std::llround(number * secondsPerDay)) : QDateTime();
}

Sheet::Sheet(std::deque<Cell> cells, QString texts)
    : m_cells(std::move(cells))
    , m_texts(std::move(texts))
{
    // Readers give the cells in order, so that one look tells that there is nothing to sort or to drop.
    const auto follows = [](const Cell& a, const Cell& b) { return placeOf(a) >= placeOf(b); };
    if (std::adjacent_find(m_cells.begin(), m_cells.end(), follows) != m_cells.end()) {
        const auto precedes = [](const Cell& a, const Cell& b) { return placeOf(a) < placeOf(b); };
        std::stable_sort(m_cells.begin(), m_cells.end(), precedes);
        const auto samePlace = [](const Cell& a, const Cell& b) { return placeOf(a) == placeOf(b); };
        m_cells.erase(m_cells.begin(), std::unique(m_cells.rbegin(), m_cells.rend(), samePlace).base());
    }

    m_rowStarts.reserve(std::size_t(lastRow()) + 2);
    quint32 index = 0;
    for (const Cell& cell : m_cells) {
        m_lastColumn = std::max<int>(m_lastColumn, cell.column);
        if (m_rowStarts.size() <= std::size_t(cell.row))
            m_rowStarts.resize(std::size_t(cell.row) + 1, index);
        ++index;
    }
    m_rowStarts.push_back(quint32(m_cells.size()));
}

const Cell* Sheet::cell(int row, int column) const
{
    if (row < 0 || row > lastRow())
        return nullptr;
    const auto first = m_cells.begin() + m_rowStarts[row];
    const auto last = m_cells.begin() + m_rowStarts[row + 1];
    const auto found = std::partition_point(first, last, [&](const Cell& cell) { return cell.column < column; });
    return found != last && found->column == column ? &*found : nullptr;
}

QString Sheet::text(int row, int column) const
{
    const Cell* found = cell(row, column);
    return found ? text(*found) : QString();
}

QString Sheet::text(const Cell& cell) const
{
    switch (cell.type) {
    case Cell::Type::Number:
        return numberText(cell.number, cell.minimumDigits);
    case Cell::Type::Boolean:
        return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Cell::Type::Date:
        return dateText(cell.dateTime());
    case Cell::Type::Text:
    case Cell::Type::Error:
        break;
    }
    return characters(cell).toString();
}

QStringView Sheet::characters(const Cell& cell) const
{
    const bool hasCharacters = cell.type == Cell::Type::Text || cell.type == Cell::Type::Error;
    return hasCharacters ? QStringView(m_texts).sliced(cell.textStart, cell.textSize) : QStringView();
}

} // namespace velmark::workbook
