#include "workspace/import/cell_conversion.h"

#include "platform/data/values.h"
#include "platform/system/error.h"

#include <cmath>

namespace velmark {

namespace {

constexpr double tolerance = 0.001;

std::optional<QVariant> unless(bool same, const QVariant& value)
{
    return same ? std::nullopt : std::optional(value);
}

QString cutToFit(const QString& text, const FieldDef& field)
{
    const bool hasLimit = (field.type == FieldType::String || field.type == FieldType::WideString) && field.size > 0;
    if (!hasLimit || text.size() <= field.size)
        return text;
    return text.left(text[field.size].isLowSurrogate() ? field.size - 1 : field.size);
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
    bool isNumber = false;
    const double stored = current.toDouble(&isNumber);
    return unless(current.isValid() && isNumber && std::abs(value.toDouble() - stored) <= tolerance, value);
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

} // namespace velmark
