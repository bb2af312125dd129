#pragma once

#include "platform/ui/dataset_model.h"

namespace velmark {

class AppContext;
class TThemeDBGrid;

/// The order and the widths of the item grid's columns: as the user left them, else fitted to the window.
class ColumnLayout : public QObject
{
    Q_OBJECT

public:
    /// The look-up code and the description, which never move.
    static constexpr int intStaticCols = 2;

    ColumnLayout(AppContext& context, TThemeDBGrid& grid);

    /// Shows the two static columns and then these, in the stored order.
    void setColumns(const QList<GridColumn>& columns);
    void AutoSizeColumns();
    void saveColumnWidthsAndOrder();

private:
    QList<GridColumn> staticColumns() const;
    int ApplyColumnWidth(int position, int defaultWidth);

    AppContext& m_context;
    TThemeDBGrid& m_grid;
};

} // namespace velmark
