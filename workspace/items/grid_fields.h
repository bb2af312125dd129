#pragma once

#include "platform/data/field_def.h"

#include <QStringList>

namespace velmark {

class TThemeDBGrid;

/// The names of the grid's fields of these kinds, in column order.
QStringList CollectColumnFieldsOfKinds(const TThemeDBGrid& grid, const QList<FieldKind>& kinds);

} // namespace velmark
