#include "workspace/window/list_pane.h"

#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/filter/item_search.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace velmark {

ListPane::ListPane(TThemeDBGrid& grid, ListSort& sort)
    : m_grid(grid)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(new ItemSearch(grid, sort));
    layout->addWidget(&grid);
    // Queued, because the grid's parts are still being placed when it tells of its new size.
    connect(&grid, &TThemeDBGrid::resized, this, &ListPane::fitWholeRows, Qt::QueuedConnection);
}

/// What is too low for a row becomes a margin, so the window keeps the size that the user gave it.
void ListPane::fitWholeRows()
{
    const int titlesAndBorders = m_grid.height() - m_grid.viewport()->height();
    const int room = std::max(0, height() - m_grid.y() - titlesAndBorders);
    layout()->setContentsMargins(0, 0, 0, room % m_grid.verticalHeader()->defaultSectionSize());
}

} // namespace velmark
