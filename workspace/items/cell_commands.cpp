#include "workspace/items/cell_commands.h"

#include "platform/data/values.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/app_log.h"
#include "workspace/items/column_layout.h"
#include "workspace/items/pending_batch.h"
#include "workspace/navigation/navigation_columns.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velmark {

CellCommands::CellCommands(TThemeDBGrid& grid, NavigationColumns& navigation, PendingBatch& batch, AppLog& log)
    : m_grid(grid)
    , m_navigation(navigation)
    , m_batch(batch)
    , m_log(log)
{}

void CellCommands::copy()
{
    const Field* field = m_grid.selectedField();
    if (!field || !m_batch.DoCheckBrowseMode())
        return;
    const QString text = field->asString();
    const auto level = NavigationColumns::levelOf(*field);
    m_buffers[field->name().toLower()] = {(level ? values::text(m_navigation.key(*level)) : text).trimmed(), text};
    QGuiApplication::clipboard()->setText(text);
    emit bufferChanged();
}

void CellCommands::paste(bool fromClipboard)
{
    if (m_grid.selectedIndex() >= ColumnLayout::intStaticCols)
        PasteValues(1, fromClipboard);
}

void CellCommands::PasteValues(int count, bool fromClipboard)
{
    if (SelectedFieldIsReadOnly() || m_grid.dataSet()->isEmpty() || !m_batch.DoCheckBrowseMode())
        return;
    Field& field = *m_grid.selectedField();
    const QString text = fromClipboard ? QGuiApplication::clipboard()->text() : GetColumnBuffer();
    const DataSet::ControlsLock lock(*m_grid.dataSet());
    for (int done = 0; done < count; ++done) {
        writeCopied(field, text);
        if (!DoMoveNext())
            break;
    }
}

void CellCommands::writeCopied(Field& field, const QString& text)
{
    if (const auto level = NavigationColumns::levelOf(field))
        return m_navigation.setKey(*level, text);
    m_grid.dataSet()->edit();
    field.setValue(text);
}

void CellCommands::cancelRowUpdates()
{
    m_batch.DoCheckBrowseMode();
    m_grid.dataSet()->cancelRowUpdates();
    DoMoveNext();
}

CellCommands::Buffer CellCommands::selectedBuffer() const
{
    const Field* field = m_grid.selectedField();
    return field ? m_buffers.value(field->name().toLower()) : Buffer();
}

QString CellCommands::GetColumnBuffer() const
{
    return selectedBuffer().value;
}

QString CellCommands::displayBuffer() const
{
    return selectedBuffer().display;
}

bool CellCommands::SelectedFieldIsReadOnly() const
{
    const Field* field = m_grid.selectedField();
    if (!field)
        return true;
    const bool readOnly = field->isReadOnly() || m_grid.column(m_grid.selectedIndex()).readOnly;
    if (readOnly)
        m_log.DebugLog("ABORTING OPERATION BECASUE FIELD " + field->name() + " is READONLY!");
    return readOnly;
}

bool CellCommands::DoMoveNext()
{
    return m_moveForward ? m_grid.dataSet()->next() : m_grid.dataSet()->prior();
}

} // namespace velmark
