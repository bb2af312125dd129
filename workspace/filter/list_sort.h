#pragma once

#include <QObject>

namespace velmark {

class AppContext;
class TThemeDBGrid;

/// The order of a grid of items, which a click on a title changes and which outlasts every reload.
class ListSort : public QObject
{
    Q_OBJECT

public:
    /// Until a title is clicked, and whenever that column is gone, the list is sorted by `defaultField`.
    ListSort(AppContext& context, TThemeDBGrid& grid, QString defaultField);

    /// Sorts the open dataset in the order asked for last. False when it is too large to sort.
    bool sortItems();
    /// The column whose title was clicked last.
    const QString& fieldName() const { return m_clickedField; }

signals:
    void columnChosen();

private:
    void grdMainTitleClick(int position);

    AppContext& m_context;
    TThemeDBGrid& m_grid;
    QString m_defaultField;
    QString m_clickedField;
    QString m_sortField;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace velmark
