#include "workspace/items/column_layout.h"

#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/app_context.h"

namespace velmark {

namespace {

constexpr char widthsSection[] = "ColumnWidths";
constexpr char orderSection[] = "ColumnSortIndexes";
constexpr int narrowestWidth = 30;
constexpr int usualWidth = 100;

} // namespace

ColumnLayout::ColumnLayout(AppContext& context, TThemeDBGrid& grid)
    : m_context(context)
    , m_grid(grid)
{
    grid.setColumnsMovable(intStaticCols);
    connect(&grid, &TThemeDBGrid::resized, this, &ColumnLayout::AutoSizeColumns);
    connect(&grid, &TThemeDBGrid::columnMovedByUser, this, [this](int from, int to) {
        m_context.DebugLog(QString("Column %1 moved to %2").arg(from).arg(to));
        runGuarded([this] { saveColumnWidthsAndOrder(); });
    });
    connect(&grid, &TThemeDBGrid::columnResizedByUser, this, [this](int position) {
        runGuarded([&] {
            m_grid.finishEditing();
            m_context.settings.registry().writeInteger(widthsSection, m_grid.column(position).fieldName,
                                                       m_grid.widthAt(position));
        });
    });
    setColumns({});
}

QList<GridColumn> ColumnLayout::staticColumns() const
{
    const TAPPConfig& config = m_context.config();
    const SettingsStore& file = m_context.settings.FieldFile();
    const bool descriptionIsReadOnly =
        file.readBool("Settings", "Col2ReadOnly", true) && file.readBool("ReadOnly", config.DescriptionField, true);
    return {{config.SKUField, config.SKUCaption, true},
            {config.DescriptionField, config.DescriptionCaption, descriptionIsReadOnly}};
}

void ColumnLayout::setColumns(const QList<GridColumn>& columns)
{
    QList<GridColumn> ordered = staticColumns() + columns;
    std::vector<std::pair<int, QString>> wanted;
    for (int position = intStaticCols; position < ordered.size(); ++position) {
        const QString& name = ordered[position].fieldName;
        if (const int stored = m_context.settings.registry().readInteger(orderSection, name, 0);
            stored >= intStaticCols)
            wanted.emplace_back(stored, name);
    }
    std::ranges::stable_sort(wanted, {}, &std::pair<int, QString>::first);
    for (const auto& [position, name] : wanted) {
        const qsizetype from = names::find(ordered, &GridColumn::fieldName, name) - ordered.data();
        ordered.move(from, std::min<qsizetype>(position, ordered.size() - 1));
    }
    m_grid.setColumns(ordered);
    AutoSizeColumns();
}

void ColumnLayout::AutoSizeColumns()
{
    const int width = m_grid.viewport()->width();
    const int further = m_grid.columnCount() - intStaticCols;
    if (further < 0)
        return;
    if (further == 0) {
        m_grid.setWidthAt(0, qRound((width - 3) * 0.5));
        m_grid.setWidthAt(1, qRound((width - 3) * 0.5));
        return;
    }

    int used = ApplyColumnWidth(0, qRound((width - 3) * 0.15)) + ApplyColumnWidth(1, qRound((width - 3) * 0.25));
    const int share = qRound(double(width - used - 6) / further);
    for (int position = intStaticCols; position < m_grid.columnCount(); ++position)
        used += ApplyColumnWidth(position, share);
    const int last = m_grid.columnCount() - 1;
    ApplyColumnWidth(last, m_grid.widthAt(last) + width - used - 10);
}

int ColumnLayout::ApplyColumnWidth(int position, int defaultWidth)
{
    // A width that nobody chose never cuts the title short.
    const int fitting =
        std::max(defaultWidth < narrowestWidth ? usualWidth : defaultWidth, m_grid.titleWidthAt(position));
    const int stored =
        m_context.settings.registry().readInteger(widthsSection, m_grid.column(position).fieldName, fitting);
    const int width = stored < narrowestWidth ? usualWidth : stored;
    m_grid.setWidthAt(position, width);
    return width;
}

void ColumnLayout::saveColumnWidthsAndOrder()
{
    m_context.DebugLog("saveColumnWidthsAndOrder triggered");
    // Alone, the static columns are halves of the window; stored, those would crowd out every attribute.
    if (m_grid.columnCount() <= intStaticCols)
        return;

    SettingsStore::Entries widths;
    SettingsStore::Entries positions;
    for (int position = 0; position < m_grid.columnCount(); ++position) {
        const QString& name = m_grid.column(position).fieldName;
        widths.append({name, QString::number(m_grid.widthAt(position))});
        positions.append({name, QString::number(position)});
        m_context.DebugLog("Column " + name + " width is " + widths.last().second
                           + " sort order index is: " + positions.last().second);
    }
    m_context.settings.registry().writeEntries(widthsSection, widths);
    m_context.settings.registry().writeEntries(orderSection, positions);
}

} // namespace velmark
