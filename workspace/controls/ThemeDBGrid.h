#pragma once

#include "platform/ui/dataset_model.h"

#include <QTableView>

namespace velmark {

/// A grid over a dataset: its current row is the dataset's, whichever of the two moves.
///
/// Columns are addressed by their position on screen. The grid edits nothing unless it is given a delegate that does.
class TThemeDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TThemeDBGrid(QWidget* parent = nullptr);

    DataSet* dataSet() const { return m_model->dataSet(); }
    void setDataSet(DataSet* dataSet);

    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const;
    int columnCount() const { return m_model->columnCount(); }
    const GridColumn& column(int position) const;
    /// -1 when no column shows the field.
    int positionOf(const QString& fieldName) const;
    int widthAt(int position) const;
    void setWidthAt(int position, int width);
    /// The width that shows the column's whole title, and a sort arrow.
    int titleWidthAt(int position) const;
    /// Keeps the columns at these shares of the grid's width.
    void setColumnShares(const QList<double>& shares);

    int selectedIndex() const;
    void setSelectedIndex(int position);
    /// Null while the dataset is closed.
    Field* selectedField() const { return m_model->field(m_selectedColumn); }
    Field* fieldOf(const QModelIndex& index) const { return m_model->field(index.column()); }

    void setIndicatorVisible(bool visible);
    void setColumnsResizable(bool resizable);
    /// Lets the user drag every column but the first `fixedCount`.
    void setColumnsMovable(int fixedCount);
    /// Puts the arrow on the field's title; on none when no column shows the field.
    void showSortArrow(const QString& fieldName, Qt::SortOrder order);
    void scrollCurrentRowToTop();

    /// Opens the cell's editor, when it has one.
    void beginEditing(const QModelIndex& index) { edit(index, AllEditTriggers, nullptr); }
    /// Closes the open cell editor, keeping what was typed.
    void finishEditing();
    /// Moves the current row by one for each notch of the wheel.
    void wheelEvent(QWheelEvent* event) override;
    /// Typing into a cell that takes no value must not carry the cursor off to another row.
    void keyboardSearch(const QString&) override {}

signals:
    void titleClicked(int position);
    void columnEntered(int position);
    /// These two come only for what the user does.
    void columnMovedByUser(int from, int to);
    void columnResizedByUser(int position);
    void resized();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCursor();
    void sectionMoved(int from, int to);
    void applyColumnShares();
    void applySortArrow();
    void changeFocus(const std::function<void()>& handle);

    DataSetModel* m_model;
    QList<double> m_shares;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_selectedColumn = 0;
    int m_fixedCount = 0;
    int m_sizedColumn = -1;
    int m_wheelRest = 0;
    bool m_arranging = false;
    bool m_finishing = false;
};

} // namespace velmark
