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

/// What the cell puts into the field where its own value tells it, as far as that does not hang on the item; nothing
/// where only its text can tell. A cell that is no value for the field is left to the text, which says why.
using Prepared = std::optional<PreparedValue>;
using Test = PreparedValue::Test;

Prepared preparedText(QStringView text, const FieldDef& field)
{
    if (field.type == FieldType::Guid)
        return std::nullopt;
    return PreparedValue{Test::SameText, cutToFit(text, field).toString()};
}

Prepared preparedWhole(std::optional<qint64> whole, const FieldDef& field)
{
    if (!whole)
        return std::nullopt;
    const QVariant value(*whole);
    try {
        // A whole number is accepted as itself, or refused.
        values::accepted(value, field);
    } catch (const Error&) {
        return std::nullopt;
    }
    return PreparedValue{Test::Identical, value};
}

Prepared preparedNumber(std::optional<double> number, const FieldDef& field)
{
    if (!number || field.type == FieldType::Decimal || field.type == FieldType::Currency)
        return std::nullopt;
    return PreparedValue{Test::Near, *number};
}

Prepared preparedMoment(const std::optional<QDateTime>& moment, const FieldDef& field)
{
    if (!moment || field.type == FieldType::Time)
        return std::nullopt;
    return PreparedValue{Test::Identical, *moment};
}

Prepared prepared(const workbook::Sheet& sheet, const workbook::Cell& cell, const FieldDef& field)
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
        return isText ? preparedText(text, field) : std::nullopt;
    case FieldKind::Boolean: {
        if (cell.type == Type::Error || (cell.type == Type::Text && !isText))
            return std::nullopt;
        // Only "TRUE" in some case is true: numbers and dates are never written so.
        const bool flag =
            cell.type == Type::Boolean ? cell.number != 0 : isText && text.compare(u"true", Qt::CaseInsensitive) == 0;
        return PreparedValue{Test::SameFlag, flag};
    }
    case FieldKind::Integer:
        if (workbook::readsAsItsNumber(cell) && std::abs(number) <= largestExactWhole && number == std::trunc(number))
            return preparedWhole(qint64(number), field);
        return isText ? preparedWhole(values::parseInteger(text), field) : std::nullopt;
    case FieldKind::Float:
        if (workbook::readsAsItsNumber(cell))
            return preparedNumber(number, field);
        return isText ? preparedNumber(values::parseNumber(text), field) : std::nullopt;
    case FieldKind::Date: {
        if (isText)
            return preparedMoment(values::parseDateTime(text), field);
        // A Date cell on the first day is written as its time of day alone, which no date field takes.
        const QDateTime moment = cell.dateTime();
        const bool isWritten = moment.date() != workbook::dateEpoch().date() && moment.date().year() >= 1
                               && moment.date().year() <= lastYear;
        return cell.type == Type::Date && isWritten ? preparedMoment(moment, field) : std::nullopt;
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

PreparedValue prepareValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field)
{
    Prepared value = cell ? prepared(sheet, *cell, field) : std::nullopt;
    return value ? std::move(*value) : PreparedValue();
}

std::optional<QVariant> importedValue(const PreparedValue& prepared, const QVariant& current)
{
    switch (prepared.test) {
    case Test::SameText:
        return unless(prepared.value.toString() == values::text(current), prepared.value);
    case Test::SameFlag:
        return unless(prepared.value.toBool() == current.toBool(), prepared.value);
    case Test::Identical:
        return unless(values::identical(prepared.value, current), prepared.value);
    case Test::Near:
        return unless(!differs(prepared.value.toDouble(), current), prepared.value);
    case Test::Unprepared:
        break;
    }
    throw Error("The cell's value was not prepared.");
}

std::optional<QVariant> importedValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field,
                                      const QVariant& current)
{
    if (const PreparedValue value = prepareValue(sheet, cell, field); value.isPrepared())
        return importedValue(value, current);
    return importedValue(cell ? sheet.text(*cell).trimmed() : QString(), field, current);
}

} // namespace velmark
