#include "workspace/items/grid_fields.h"

#include "workspace/controls/ThemeDBGrid.h"

namespace velmark {

QStringList CollectColumnFieldsOfKinds(const TThemeDBGrid& grid, const QList<FieldKind>& kinds)
{
    QStringList names;
    for (const GridColumn& column : grid.columns()) {
        const Field* field = grid.dataSet()->findField(column.fieldName);
        if (field && kinds.contains(field->kind()) && !names.contains(column.fieldName))
            names.append(column.fieldName);
    }
    return names;
}

} // namespace velmark
