#pragma once

#include "platform/data/field_def.h"

#include <QVariant>

#include <optional>

namespace velmark {

namespace workbook {
class Sheet;
struct Cell;
} // namespace workbook

/// What a cell's text puts into a field that holds `current`; nothing when the field says the same already.
/// Throws an Error when the text is no value for the field.
std::optional<QVariant> importedValue(const QString& cell, const FieldDef& field, const QVariant& current);

/// The same as the above of the cell's trimmed text, or of an empty text where `cell` is null. Where the cell's type
/// and the field's allow it, the value is taken from the cell without writing out its text and reading that again.
std::optional<QVariant> importedValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field,
                                      const QVariant& current);

} // namespace velmark
