#include "workspace/import/cell_conversion.h"

#include "platform/data/values.h"
#include "platform/system/error.h"
#include "workspace/import/workbook/sheet.h"

#include <cmath>

namespace velmark {

namespace {

constexpr double tolerance = 0.001;
/// Dates beyond it, or before the year 1, are not written in ISO form.
constexpr int lastYear = 9999;

std::optional<QVariant> unless(bool same, const QVariant& value)
{
    return same ? std::nullopt : std::optional(value);
}

template <typename Text>
Text cutToFit(const Text& text, const FieldDef& field)
{
    const bool hasLimit = (field.type == FieldType::String || field.type == FieldType::WideString) && field.size > 0;
    if (!hasLimit || text.size() <= field.size)
        return text;
    return text.left(text[field.size].isLowSurrogate() ? field.size - 1 : field.size);
}

bool differs(double value, const QVariant& current)
{
    bool isNumber = false;
    const double stored = current.toDouble(&isNumber);
    return !current.isValid() || !isNumber || std::abs(value - stored) > tolerance;
}

std::optional<QVariant> importedNumberOrDate(const QString& cell, const FieldDef& field, const QVariant& current)
{
    if (cell.isEmpty()) {
        // A gap in a price list must not wipe out a price.
        if (!values::text(current).isEmpty())
            throw Error(QString("The cell is empty, but the item has a value in %1.").arg(field.name));
        return std::nullopt;
    }

    const QVariant value = values::accepted(cell, field);
    if (kindOf(field.type) != FieldKind::Float)
        return unless(values::identical(value, current), value);
    return unless(!differs(value.toDouble(), current), value);
}

/// What importedValue() of a cell's text gives, where the cell's own value tells it; nothing where only its text can.
/// A cell that is no value for the field is left to the text, which says why.
using Quick = std::optional<std::optional<QVariant>>;

Quick quickText(QStringView text, const FieldDef& field, const QVariant& current)
{
    if (field.type == FieldType::Guid)
        return std::nullopt;
    const QStringView cut = cutToFit(text, field);
    return unless(cut == values::text(current), cut.toString());
}

Quick quickWhole(std::optional<qint64> whole, const FieldDef& field, const QVariant& current)
{
    if (!whole)
        return std::nullopt;
    const QVariant value(*whole);
    try {
        return unless(values::identical(values::accepted(value, field), current), value);
    } catch (const Error&) {
        return std::nullopt;
    }
}

Quick quickNumber(std::optional<double> number, const FieldDef& field, const QVariant& current)
{
    if (!number || field.type == FieldType::Decimal || field.type == FieldType::Currency)
        return std::nullopt;
    return unless(!differs(*number, current), *number);
}

Quick quickMoment(const std::optional<QDateTime>& moment, const FieldDef& field, const QVariant& current)
{
    if (!moment || field.type == FieldType::Time)
        return std::nullopt;
    const QVariant value(*moment);
    return unless(values::identical(value, current), value);
}

Quick quickly(const workbook::Sheet& sheet, const workbook::Cell& cell, const FieldDef& field, const QVariant& current)
{
    using Type = workbook::Cell::Type;
    // Texts that are blank once trimmed are left to the general way, which tells empty from null as it always has.
    const QStringView text = sheet.characters(cell).trimmed();
    const bool isText = cell.type == Type::Text && !text.isEmpty();
    // Zero is written "0", which reads as a zero without a sign.
    const double number = cell.number == 0 ? 0.0 : cell.number;
    constexpr double largestExactWhole = 0x1p53;

    switch (kindOf(field.type)) {
    case FieldKind::String:
        return isText ? quickText(text, field, current) : std::nullopt;
    case FieldKind::Boolean: {
        if (cell.type == Type::Error || (cell.type == Type::Text && !isText))
            return std::nullopt;
        // Only "TRUE" in some case is true: numbers and dates are never written so.
        const bool flag =
            cell.type == Type::Boolean ? cell.number != 0 : isText && text.compare(u"true", Qt::CaseInsensitive) == 0;
        return unless(flag == current.toBool(), flag);
    }
    case FieldKind::Integer:
        if (workbook::readsAsItsNumber(cell) && std::abs(number) <= largestExactWhole && number == std::trunc(number))
            return quickWhole(qint64(number), field, current);
        return isText ? quickWhole(values::parseInteger(text), field, current) : std::nullopt;
    case FieldKind::Float:
        if (workbook::readsAsItsNumber(cell))
            return quickNumber(number, field, current);
        return isText ? quickNumber(values::parseNumber(text), field, current) : std::nullopt;
    case FieldKind::Date: {
        if (isText)
            return quickMoment(values::parseDateTime(text), field, current);
        // A Date cell on the first day is written as its time of day alone, which no date field takes.
        const QDateTime moment = cell.dateTime();
        const bool isWritten = moment.date() != workbook::dateEpoch().date() && moment.date().year() >= 1
                               && moment.date().year() <= lastYear;
        return cell.type == Type::Date && isWritten ? quickMoment(moment, field, current) : std::nullopt;
    }
    case FieldKind::Binary:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> importedValue(const QString& cell, const FieldDef& field, const QVariant& current)
{
    switch (kindOf(field.type)) {
    case FieldKind::String: {
        const QVariant text = values::accepted(cutToFit(cell, field), field);
        return unless(values::text(text) == values::text(current), text);
    }
    case FieldKind::Boolean: {
        const bool flag = cell.compare(u"true", Qt::CaseInsensitive) == 0;
        return unless(flag == current.toBool(), flag);
    }
    case FieldKind::Integer:
    case FieldKind::Float:
    case FieldKind::Date:
        return importedNumberOrDate(cell, field, current);
    case FieldKind::Binary:
        break;
    }
    throw Error(QString("%1 holds binary data, which a cell cannot give.").arg(field.name));
}

std::optional<QVariant> importedValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field,
                                      const QVariant& current)
{
    if (cell) {
        if (Quick quick = quickly(sheet, *cell, field, current))
            return std::move(*quick);
    }
    return importedValue(cell ? sheet.text(*cell).trimmed() : QString(), field, current);
}

} // namespace velmark
