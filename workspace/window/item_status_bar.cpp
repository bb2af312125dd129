#include "workspace/window/item_status_bar.h"

#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/items/cell_commands.h"
#include "workspace/items/column_layout.h"
#include "workspace/items/pending_batch.h"

#include <QLabel>

namespace velmark {

ItemStatusBar::ItemStatusBar(TThemeDBGrid& grid, PendingBatch& batch, CellCommands& commands, QWidget* parent)
    : QStatusBar(parent)
    , m_grid(grid)
    , m_batch(batch)
    , m_commands(commands)
    , m_rows(addPanel("lblRows", 200, 1))
    , m_profile(addPanel("lblProfile", 100))
    , m_position(addPanel("lblPosition", fontMetrics().horizontalAdvance("Col 00, Row 0000000")))
    , m_buffer(addPanel("lblBuffer", 200))
{
    connect(grid.dataSet(), &DataSet::dataChanged, this, &ItemStatusBar::UpdateStatusBar);
    connect(&batch, &PendingBatch::stateChanged, this, &ItemStatusBar::UpdateStatusBar);
    connect(&grid, &TThemeDBGrid::columnEntered, this, &ItemStatusBar::UpdateDataInfo);
    connect(&grid, &TThemeDBGrid::columnEntered, this, &ItemStatusBar::ShowCopyBufferStatus);
    connect(&commands, &CellCommands::bufferChanged, this, &ItemStatusBar::ShowCopyBufferStatus);
    UpdateStatusBar();
}

QLabel* ItemStatusBar::addPanel(const char* name, int width, int stretch)
{
    auto* panel = new QLabel;
    panel->setObjectName(name);
    panel->setTextFormat(Qt::PlainText);
    panel->setIndent(4);
    panel->setMinimumWidth(width);
    if (stretch == 0)
        panel->setMaximumWidth(width);
    addPermanentWidget(panel, stretch);
    return panel;
}

void ItemStatusBar::setProfile(const QString& name)
{
    m_profile->setText(name);
    m_profile->setToolTip(name);
}

void ItemStatusBar::UpdateStatusBar()
{
    const DataSet& items = *m_grid.dataSet();
    if (items.isOpen()) {
        // A conflicting row still holds the change that could not be written.
        const bool modified = items.current().isPending() || items.current().isConflicting();
        m_rows->setText(QString("%1 rows - Current record: %2%3")
                            .arg(items.recordCount())
                            .arg(modified ? "Modified" : "UnModified",
                                 m_batch.InTransaction() ? ", Updates Pending" : ", No Updates Pending"));
    } else {
        m_rows->setText("No records");
    }
    UpdateDataInfo();
}

void ItemStatusBar::UpdateDataInfo()
{
    m_position->setText(QString("Col %1, Row %2").arg(m_grid.selectedIndex()).arg(m_grid.dataSet()->position() + 1));
}

void ItemStatusBar::ShowCopyBufferStatus()
{
    if (m_grid.selectedIndex() < ColumnLayout::intStaticCols)
        return m_buffer->clear();
    const QString text = m_commands.GetColumnBuffer().isEmpty()
                             ? QString("Column buffer empty")
                             : "Buffer value: " + m_commands.displayBuffer().simplified();
    m_buffer->setText(fontMetrics().elidedText(text, Qt::ElideRight, m_buffer->maximumWidth() - m_buffer->indent()));
}

} // namespace velmark
