#pragma once

#include <QWidget>

namespace velmark {

class ListSort;
class TThemeDBGrid;

/// The search box above the item grid, which is kept at a height that shows only whole rows.
class ListPane : public QWidget
{
public:
    /// Takes the grid as its child.
    ListPane(TThemeDBGrid& grid, ListSort& sort);

private:
    void fitWholeRows();

    TThemeDBGrid& m_grid;
};

} // namespace velmark
