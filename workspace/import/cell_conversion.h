#pragma once

#include "platform/data/field_def.h"

#include <QVariant>

#include <optional>

namespace velmark {

/// What a cell's text puts into a field that holds `current`; nothing when the field says the same already.
/// Throws an Error when the text is no value for the field.
std::optional<QVariant> importedValue(const QString& cell, const FieldDef& field, const QVariant& current);

} // namespace velmark
