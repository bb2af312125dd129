#include "workspace/items/item_list.h"

#include "platform/ui/prompt.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/controls/ThemeDBGrid.h"
#include "workspace/edition/app_context.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/items/column_catalog.h"
#include "workspace/items/connection_lifecycle.h"
#include "workspace/items/pending_batch.h"
#include "workspace/navigation/navigation.h"
#include "workspace/navigation/navigation_columns.h"

#include <QScopeGuard>

namespace velmark {

ItemList::ItemList(const Parts& parts)
    : m_parts(parts)
    , m_query(parts.context)
    , m_layout(parts.context, parts.grid)
    , m_sort(parts.context, parts.grid, parts.context.config().DescriptionField)
    , m_filter({parts.context, parts.catalog, parts.navigation, parts.connection, m_query}, parts.items, m_sort, {},
               &parts.grid)
{
    m_filter.setCloseQuery([this] { return m_parts.batch.ConfirmPendingUpdates(); });
    connect(&m_filter, &ListFilter::whereChanged, this, guarded([this] {
        SettingsStore& registry = m_parts.context.settings.registry();
        if (registry.readBool("Settings", "Filtered", !m_filter.isSaved()) != m_filter.isSaved())
            registry.writeBool("Settings", "Filtered", m_filter.isSaved());
    }));
}

bool ItemList::Reload()
{
    emit reloading();
    if (!m_parts.connection.DBConnectionIsWorking() || !m_parts.batch.ConfirmPendingUpdates())
        return false;

    const WaitCursor busy;
    const int position = m_parts.items.position();
    const auto announce = qScopeGuard([this] {
        // The memory that the rows took is kept for the new ones, unless there are none.
        if (!m_parts.items.isOpen())
            m_parts.items.close();
        emit reloaded();
    });
    m_parts.items.close(DataSet::Memory::KeepWithOrder);
    m_parts.catalog.setTableFieldFinderState(true);
    m_layout.setColumns(chooseFields());
    RefreshList(position);
    return true;
}

QList<GridColumn> ItemList::chooseFields()
{
    m_query.clear();
    const ViewOptions& options = m_parts.options;
    QList<GridColumn> columns;
    if (options.showNavigationFields)
        columns = m_parts.navigationColumns.gridColumns();
    for (const QString& name : m_parts.visibility.enabledFields()) {
        const std::optional<GridColumn> column = AddAttributeField(name, true);
        if (column && FieldIsViewable(name))
            columns.append(*column);
    }

    const TAPPConfig& config = m_parts.context.config();
    const QStringList hidden =
        editionInUse::extraFields(m_parts.context.traits(),
                                  {.sidePanel = options.showExtendedEditor, .useNotes = options.useNotes})
        + QStringList{config.SKUField, config.DescriptionField} + m_parts.navigationColumns.keyFields();
    for (const QString& name : hidden)
        AddAttributeField(name, false);
    return columns;
}

/// Adds the column to the query and gives its grid column; nothing when it cannot be loaded.
std::optional<GridColumn> ItemList::AddAttributeField(const QString& fieldName, bool warnIfMissing)
{
    if (fieldName.trimmed().isEmpty())
        return std::nullopt;

    AppContext& context = m_parts.context;
    const std::optional<ListedColumn> column = m_parts.catalog.columnFor(fieldName);
    const std::optional<ConfiguredField> configured = context.edition.configuredField(fieldName);
    if (!column || fieldName.compare("dbtimestamp", Qt::CaseInsensitive) == 0) {
        // While a table cannot be listed, every column of it would seem to be missing.
        const ColumnCatalog& catalog = m_parts.catalog;
        if (warnIfMissing && !catalog.qryPrimaryTableFields.isEmpty() && !catalog.qryVELFields.isEmpty()) {
            prompt::warning(&m_parts.grid, "Field Not Found",
                            "The field \"" + fieldName + "\" could not be found - this field will not be displayed.");
            runGuarded([&] { m_parts.visibility.switchOff(fieldName); });
        }
        return std::nullopt;
    }

    const std::optional<FieldDef> field = fieldDefFor(fieldName, *column);
    if (!field)
        return std::nullopt;
    m_query.addField(*field);
    return GridColumn{fieldName, context.edition.FieldNameToCaption(fieldName),
                      context.settings.FieldFile().readBool("ReadOnly", fieldName, configured && configured->readOnly)};
}

bool ItemList::FieldIsViewable(const QString& fieldName) const
{
    const TAPPConfig& config = m_parts.context.config();
    const QStringList never{"dbtimestamp",
                            config.PrimaryKey,
                            config.DescriptionField,
                            config.SKUField,
                            m_parts.navigation.getActiveNavField(NavLevel::Department).InheritedFieldName,
                            m_parts.navigation.getActiveNavField(NavLevel::Category).InheritedFieldName};
    return !never.contains(fieldName, Qt::CaseInsensitive);
}

void ItemList::RefreshList(int position)
{
    AppContext& context = m_parts.context;
    DataSet& items = m_parts.items;
    context.DebugLog("RefreshList: BEGINS!");
    context.DAO.DoVelBeforeLoadItems();
    m_parts.navigation.openLists();
    m_query.defineFields(items);
    m_parts.navigationColumns.defineFields();

    try {
        m_parts.catalog.requireListings();
        openItems();
    } catch (const Error& failure) {
        context.log.develErrorElseDebugLog("ERROR OPENING ITEM DATASET: " + failure.message() + " RETRYING..");
        context.log.develErrorElseDebugLog("Item Dataset CommandText: " + items.commandText());
        context.log.develErrorElseDebugLog("Item Dataset Filter: " + items.filter());
        prompt::message(&m_parts.grid, "Error initializing item dataset: " + failure.message());
    }

    context.DebugLog("Everything looks good still... restoring row num");
    if (position < items.recordCount())
        items.moveTo(position);
}

bool ItemList::startsFiltered() const
{
    return QFile::exists(m_filter.fileName())
           && m_parts.context.settings.registry().readBool("Settings", "Filtered", true);
}

void ItemList::forgetUnusedFilter()
{
    if (!m_filter.hasStatements() && !startsFiltered())
        QFile::remove(m_filter.fileName());
}

void ItemList::openItems()
{
    AppContext& context = m_parts.context;
    context.DebugLog("Opening Item dataset, here we go!");
    if (m_filter.hasStatements() || startsFiltered()) {
        context.DebugLog("Filter is present .. ");
        m_filter.loadFilter(ListFilter::Dialog::Skip);
    }
    if (!m_parts.items.isOpen()) {
        context.DebugLog("No filter present or not filtered.. loading vanilla dataset");
        m_filter.reopen();
    }
}

} // namespace velmark
