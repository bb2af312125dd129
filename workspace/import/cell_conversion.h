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

/// What a cell puts into a field as far as the cell alone tells it, without writing out its text and reading that
/// again. Unprepared where only the general reading of its text can tell.
struct PreparedValue
{
    /// How the value is compared with what the field holds.
    enum class Test : quint8 { Unprepared, SameText, SameFlag, Identical, Near };

    Test test = Test::Unprepared;
    QVariant value;

    bool isPrepared() const { return test != Test::Unprepared; }
};

/// Reads nothing but the sheet and throws no Error, so that many cells can be prepared on several threads at once; a
/// cell that is no value for the field stays unprepared, and its text tells why.
PreparedValue prepareValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field);
/// What the prepared value puts into a field that holds `current`; nothing when the field says the same already.
std::optional<QVariant> importedValue(const PreparedValue& prepared, const QVariant& current);

/// The same as the first of the cell's trimmed text, or of an empty text where `cell` is null. Where the cell's type
/// and the field's allow it, the value is taken from the cell without writing out its text and reading that again.
std::optional<QVariant> importedValue(const workbook::Sheet& sheet, const workbook::Cell* cell, const FieldDef& field,
                                      const QVariant& current);

} // namespace velmark
