#include "workspace/filter/list_filter.h"

#include "platform/system/memory.h"
#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/filter/form_filter.h"
#include "workspace/filter/list_sort.h"
#include "workspace/items/column_catalog.h"
#include "workspace/items/connection_lifecycle.h"
#include "workspace/items/item_query.h"
#include "workspace/navigation/navigation.h"

namespace velmark {

namespace {

FilterContext filterContext(AppContext& context, const Navigation& navigation)
{
    const Edition& edition = context.edition;
    return {
        .connection = context.connection,
        .FilterDAO = context.DAO,
        .FieldNameToCaption = std::bind_front(&Edition::FieldNameToCaption, &edition),
        .GetFieldTableFromXML = std::bind_front(&Edition::GetFieldTableFromXML, &edition),
        .DebugLog = std::bind_front(&AppContext::DebugLog, &context),
        .FilterLookupProc = std::bind_front(&Navigation::GetFilterLookupQuery, &navigation),
        .UseStringDataTypeForUnicode = edition.UseStringDataTypeForUnicode(),
    };
}

} // namespace

ListFilter::ListFilter(const Sources& sources, DataSet& items, ListSort& sort, QString fileName, QWidget* window)
    : m_sources(sources)
    , m_items(items)
    , m_sort(sort)
    , m_fileName(std::move(fileName))
    , m_window(window)
{
    connect(&items, &DataSet::afterClose, this, &ListFilter::changed);
}

QString ListFilter::fileName() const
{
    return m_sources.context.settings.GetFilterFilename(m_fileName);
}

bool ListFilter::isFiltered() const
{
    return hasStatements() || m_items.statusFilter() != DataSet::StatusFilter::None;
}

QString ListFilter::GetFilterSQL() const
{
    const TAPPConfig& config = m_sources.context.config();
    if (hasStatements()) {
        return "WHERE "
               + (config.FilterPermanent.isEmpty() ? m_filterSql
                                                   : '(' + m_filterSql + ") AND (" + config.FilterPermanent + ')');
    }
    return config.FilterPermanent.isEmpty() ? config.FilterDefault : "WHERE " + config.FilterPermanent;
}

bool ListFilter::loadFilter(Dialog mode)
{
    AppContext& context = m_sources.context;
    // A filter that the file could not hold is still in force, and the file's older one must not take its place.
    if (mode == Dialog::Skip && hasStatements())
        return apply(m_filterSql);
    if (!m_sources.connection.DBConnectionIsWorking()) {
        context.DebugLog("loadFilter: aborting load because database is not connected");
        return false;
    }

    context.DebugLog("Loading FILTER from " + fileName());
    context.DebugLog("Preparing filter..");
    TfrmFilter dialog(filterContext(context, m_sources.navigation), m_window);
    addFields(dialog);
    loadStatements(dialog);
    addActiveFlag(dialog);
    if (mode == Dialog::Show && (prompt::run(dialog) != QDialog::Accepted || !m_mayClose()))
        return false;

    const QString where = dialog.GenerateWhereQuery();
    context.DebugLog("WHERE SQL Clause: " + where);
    if (where.isEmpty()) {
        QFile::remove(fileName());
        setFilterSql({});
        reopen();
        return false;
    }
    if (!apply(where))
        return false;
    try {
        dialog.saveStatements(fileName());
        m_saveFailed = false;
    } catch (const Error& failure) {
        context.DebugLog("The filter was not saved: " + failure.message());
        // A filter that came from the file is still there.
        m_saveFailed = mode == Dialog::Show;
    }
    emit whereChanged();
    return true;
}

void ListFilter::addFields(TfrmFilter& dialog)
{
    AppContext& context = m_sources.context;
    const TAPPConfig& config = context.config();
    const QStringList& skipped = context.edition.lsUnfilterableFields();
    if (!context.traits().builtInFilterFields)
        dialog.ClearAllFields();
    dialog.bAlwaysSpecifyTable = true;

    dialog.addAttributesFromDataset(m_sources.catalog.qryVELFields, config.PrimaryTable, skipped);
    if (!names::same(config.RemoteTable, config.PrimaryTable))
        dialog.addAttributesFromDataset(m_sources.catalog.qryPrimaryTableFields, config.RemoteTable, skipped);
    for (const QString& table : config.JoinedTables) {
        if (context.DAO.IsMSSQLConnection() || names::same(table, config.PrimaryTable)
            || names::same(table, config.RemoteTable))
            continue;
        DataSet listing(context.connection, context.DAO.getTableColumnsSQL(table));
        dialog.addAttributesFromDataset(listing, table, skipped);
    }
    if (const auto& flag = m_sources.catalog.activeFlag())
        dialog.AddCustomField({flag->fieldName, flag->fieldName, flag->table, TRMSFieldType::RMSftInteger});
    for (const ConfiguredField& field : context.edition.configuredFields())
        dialog.AddCustomField({field.name, field.displayName, field.table, rmsFieldTypeFromOrdinal(field.filterType)});
}

void ListFilter::loadStatements(TfrmFilter& dialog)
{
    try {
        if (QFile::exists(fileName()))
            dialog.lstStatement().LoadFromFile(fileName());
    } catch (const Error& failure) {
        prompt::error(m_window, "Error Loading Filter!",
                      "Unable to load previously saved filter: " + failure.message());
    }
}

/// Puts a statement for the active items on top, unless one on that column is there. A statement that the user has
/// changed has the field's display name, which may differ in case.
void ListFilter::addActiveFlag(TfrmFilter& dialog)
{
    const auto& flag = m_sources.catalog.activeFlag();
    QList<ListRow> rows = dialog.lstStatement().rows();
    if (!flag || (!rows.isEmpty() && names::same(rows.first().caption, flag->fieldName)))
        return;
    if (!rows.isEmpty())
        rows.first().caption.prepend("AND ");
    rows.prepend({flag->fieldName,
                  {"= " + BooleanCaption(flag->value != 0),
                   flag->table + '.' + flag->fieldName + '=' + QString::number(flag->value), flag->fieldName}});
    dialog.lstStatement().setRows(rows);
}

bool ListFilter::apply(const QString& where)
{
    const int position = m_items.position();
    bool applied = true;
    const QString previous = m_filterSql;
    m_filterSql = where;
    try {
        reopen();
        emit changed();
    } catch (const DatabaseError& failure) {
        // These say nothing against the filter, so the user does not lose the one that they had.
        if (failure.kind() == DatabaseError::Kind::Busy || failure.kind() == DatabaseError::Kind::ConnectionLost) {
            m_filterSql = previous;
            emit changed();
            throw;
        }
        applied = false;
        m_sources.context.log.develErrorElseDebugLog("Could not apply filter: " + failure.message());
        prompt::message(m_window,
                        "Could not apply filter - one or more errors occurred. Check your filter and try again.");
        setFilterSql({});
        reopen();
    }
    if (position < m_items.recordCount())
        m_items.moveTo(position);
    return applied;
}

void ListFilter::RemoveFilter(bool unlinkFilterFile)
{
    // Leaving a view of the pending or conflicting rows needs no reload, which would be the end of them.
    if (!hasStatements() && m_items.statusFilter() != DataSet::StatusFilter::None)
        return SetRecordStatusFilter(DataSet::StatusFilter::None);
    if (!m_sources.connection.DBConnectionIsWorking())
        return m_sources.context.DebugLog("removeFilter: aborting load because database is not connected");
    if (!m_mayClose())
        return;

    m_sources.context.DebugLog("Removing filter...");
    if (unlinkFilterFile)
        QFile::remove(fileName());
    setFilterSql({});
    reopen();
}

void ListFilter::SetRecordStatusFilter(DataSet::StatusFilter status)
{
    m_items.setStatusFilter(status);
    emit changed();
}

void ListFilter::reopen()
{
    const WaitCursor busy;
    m_items.close(DataSet::Memory::KeepWithOrder);
    m_sources.query.BuildItemQuery(m_items, GetFilterSQL());
    const DataSet::ControlsLock lock(m_items);
    m_items.open();
    m_sort.sortItems();
    releaseFreedMemory();
}

void ListFilter::setFilterSql(const QString& sql)
{
    m_filterSql = sql;
    emit whereChanged();
    emit changed();
}

} // namespace velmark
