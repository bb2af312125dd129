#include "workspace/import/workbook/sheet_builder.h"

#include "workspace/import/workbook/failures.h"

#include <cmath>
#include <optional>

namespace velmark::workbook {

namespace {

constexpr int rowLimit = 1'048'576;
constexpr int columnLimit = 16'384;
constexpr int allocationOverhead = 32;

/// A serial number as days since the epoch; nothing when no date has it.
std::optional<double> daysSinceEpoch(double serial, NumberFormat::Kind kind, bool dates1904)
{
    constexpr double startOf1904 = 1462, startOf10000 = 2'958'466;
    // The 1900 system counts a 29 February that the year did not have.
    constexpr double falseLeapDay = 60;

    if (kind == NumberFormat::Kind::Number || serial < 0)
        return std::nullopt;
    if (serial < 1 && (kind == NumberFormat::Kind::TimeOfDay || !dates1904))
        return serial;
    const double days = dates1904 ? serial + startOf1904 : serial < falseLeapDay ? serial + 1 : serial;
    return days < startOf10000 ? std::optional(days) : std::nullopt;
}

} // namespace

void SheetBuilder::defineFormat(int id, QStringView code)
{
    charge(allocationOverhead);
    m_formats.insert(id, NumberFormat::parse(code));
}

void SheetBuilder::defineStyle(int formatId)
{
    charge(sizeof formatId);
    m_styleFormats.push_back(formatId);
}

void SheetBuilder::defineSharedText(QStringView text)
{
    charge(sizeof(TextPlace));
    m_sharedTexts.push_back(keep(text));
}

void SheetBuilder::addText(const Place& place, QStringView text)
{
    if (!text.isEmpty())
        addWithText(place, Cell::Type::Text, keep(text));
}

void SheetBuilder::addText(const Place& place, QLatin1StringView text)
{
    if (!text.isEmpty())
        addWithText(place, Cell::Type::Text, keep(text));
}

void SheetBuilder::addSharedText(const Place& place, quint32 index)
{
    if (index >= m_sharedTexts.size())
        throw damaged();
    if (m_sharedTexts[index].size > 0)
        addWithText(place, Cell::Type::Text, m_sharedTexts[index]);
}

void SheetBuilder::addNumber(const Place& place, double number)
{
    if (!std::isfinite(number))
        return addError(place, u"#NUM!");

    const NumberFormat format = formatOf(place.style);
    const std::optional<double> days = daysSinceEpoch(number, format.kind, m_dates1904);
    Cell& cell = add(place, days ? Cell::Type::Date : Cell::Type::Number);
    cell.number = days.value_or(number);
    cell.minimumDigits = format.minimumDigits;
}

void SheetBuilder::addDate(const Place& place, const QDateTime& moment)
{
    constexpr double millisecondsPerDay = 24 * 60 * 60 * 1000;
    add(place, Cell::Type::Date).number = double(dateEpoch().msecsTo(moment)) / millisecondsPerDay;
}

void SheetBuilder::addBoolean(const Place& place, bool value)
{
    add(place, Cell::Type::Boolean).number = value;
}

void SheetBuilder::addError(const Place& place, QStringView name)
{
    addWithText(place, Cell::Type::Error, keep(name));
}

void SheetBuilder::charge(qint64 bytes)
{
    m_memoryLeft -= bytes;
    if (m_memoryLeft < 0)
        throw tooLarge();
}

Cell& SheetBuilder::add(const Place& place, Cell::Type type)
{
    if (place.row < 0 || place.row >= rowLimit || place.column < 0 || place.column >= columnLimit)
        throw damaged();
    charge(sizeof(Cell));
    return m_cells.emplace_back(
        Cell{.row = place.row, .column = quint16(place.column), .type = type, .isFormulaResult = place.isFormula});
}

Cell& SheetBuilder::addWithText(const Place& place, Cell::Type type, TextPlace text)
{
    Cell& cell = add(place, type);
    cell.textStart = text.start;
    cell.textSize = text.size;
    return cell;
}

SheetBuilder::TextPlace SheetBuilder::keep(QStringView text)
{
    charge(text.size() * qint64(sizeof(QChar)));
    const TextPlace place{quint32(m_texts.size()), quint32(text.size())};
    m_texts.append(text);
    return place;
}

SheetBuilder::TextPlace SheetBuilder::keep(QLatin1StringView text)
{
    charge(text.size() * qint64(sizeof(QChar)));
    const TextPlace place{quint32(m_texts.size()), quint32(text.size())};
    m_texts.append(text);
    return place;
}

Sheet SheetBuilder::finish()
{
    m_texts.squeeze();
    return {std::move(m_cells), std::move(m_texts)};
}

NumberFormat SheetBuilder::formatOf(int style) const
{
    if (style < 0 || size_t(style) >= m_styleFormats.size())
        return {};
    const int id = m_styleFormats[style];
    return m_formats.value(id, NumberFormat::builtIn(id));
}

} // namespace velmark::workbook
