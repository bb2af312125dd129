#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velmark {

class ListSort;
class TThemeDBGrid;

/// The search box above the item grid. It finds a value by its beginning, in the column whose title was clicked last.
class ItemSearch : public QWidget
{
    Q_OBJECT

public:
    ItemSearch(TThemeDBGrid& grid, ListSort& sort, QWidget* parent = nullptr);

    /// Brings the first row that begins with the box's text to the top of the grid.
    void search();

private:
    void SetSearchCaption();
    void showCurrentValue();

    TThemeDBGrid& m_grid;
    ListSort& m_sort;
    QLabel* m_title;
    QLineEdit* m_text;
    QTimer m_delay;
};

} // namespace velmark
