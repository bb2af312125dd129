#include "workspace/filter/list_sort.h"

#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"

namespace velmark {

namespace {
constexpr int mostRowsSorted = 499'999;
}

ListSort::ListSort(AppContext& context, TThemeDBGrid& grid, QString defaultField)
    : m_context(context)
    , m_grid(grid)
    , m_defaultField(std::move(defaultField))
    , m_clickedField(m_defaultField)
    , m_sortField(m_defaultField)
{
    connect(&grid, &TThemeDBGrid::titleClicked, this,
            [this](int position) { runGuarded([&] { grdMainTitleClick(position); }); });
}

bool ListSort::sortItems()
{
    DataSet& items = *m_grid.dataSet();
    if (!items.isOpen())
        return false;
    if (m_grid.positionOf(m_clickedField) < 0 || m_grid.positionOf(m_sortField) < 0) {
        m_clickedField = m_sortField =
            m_grid.positionOf(m_defaultField) >= 0 ? m_defaultField : m_grid.column(1).fieldName;
        m_order = Qt::AscendingOrder;
    }

    const QString sortString =
        '[' + QString(m_sortField).replace("]", "]]") + (m_order == Qt::AscendingOrder ? "] ASC" : "] DESC");
    m_context.DebugLog("Doing sort: " + sortString);
    m_grid.showSortArrow({}, m_order);
    if (items.recordCount() > mostRowsSorted && !m_context.traits().sortsAnyNumberOfRows) {
        m_context.DebugLog("Aborting sort.. too many items! " + sortString);
        return false;
    }
    try {
        const WaitCursor busy;
        items.setSort(sortString);
    } catch (const Error&) {
        m_context.DebugLog("SORT EXCEPTION! ERROR SORTING BY " + sortString);
        return false;
    }
    m_grid.showSortArrow(m_sortField, m_order);
    m_context.DebugLog("Sort completed");
    return true;
}

void ListSort::grdMainTitleClick(int position)
{
    DataSet& items = *m_grid.dataSet();
    const Field* field = items.findField(m_grid.column(position).fieldName);
    if (!field || field->isCalculated())
        return;

    items.checkBrowseMode();
    m_clickedField = field->name();
    if (!items.isEmpty()) {
        const bool again = names::same(m_sortField, m_clickedField) && m_order == Qt::AscendingOrder;
        m_order = again ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_sortField = m_clickedField;
        sortItems();
    }
    emit columnChosen();
}

} // namespace velmark
