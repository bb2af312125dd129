#include "workspace/attributes/attribute_table.h"

#include "platform/system/names.h"
#include "platform/ui/prompt.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/edition/app_context.h"
#include "workspace/items/column_catalog.h"
#include "workspace/navigation/navigation_columns.h"

namespace velmark {

namespace {

bool lists(const DataSet& listing, const QString& name)
{
    return std::ranges::any_of(listing.records(),
                               [&](const Record& column) { return names::same(column.text("name").trimmed(), name); });
}

} // namespace

AttributeTable::AttributeTable(AppContext& context, ColumnCatalog& catalog, FieldVisibility& visibility)
    : m_context(context)
    , m_catalog(catalog)
    , m_visibility(visibility)
{}

DataSet& AttributeTable::columnList() const
{
    return m_catalog.qryVELFields;
}

void AttributeTable::RefreshColumnList()
{
    // A requery would not do: on SQLite the listing is a table, which is filled when its query is built.
    m_catalog.setTableFieldFinderState(true);
    m_catalog.requireListings();
}

bool AttributeTable::isProtected(const QString& name) const
{
    const QString lower = name.toLower();
    return lower.startsWith("vel_") || lower.contains("id") || lower == "dbtimestamp" || lower == "webdescription"
           || names::same(name, m_context.config().PrimaryKey);
}

bool AttributeTable::existsInItemTable(const QString& name) const
{
    // The item list looks a name up in the POS's tables first, in any case: it would show and edit that column.
    return lists(m_catalog.qryPrimaryTableFields, name) || m_catalog.FieldExistsInTable(name, "Item");
}

bool AttributeTable::exists(const QString& name) const
{
    // The item list has one set of names for the columns of all its tables and for those that it calculates.
    return lists(columnList(), name) || m_catalog.columnFor(name) || NavigationColumns::isNameColumn(name);
}

void AttributeTable::add(const QString& name, int typeIndex)
{
    const WaitCursor busy;
    TBriskSyncDAOBase& dao = m_context.DAO;
    if (!dao.addColumn(m_context.config().PrimaryTable, name, dao.getAttributeTypes().at(typeIndex), true))
        throw Error(QString("The database refused to add the attribute \"%1\": %2").arg(name, dao.lastError()));
    m_visibility.addField(name);
    RefreshColumnList();
}

void AttributeTable::remove(const QString& name)
{
    const WaitCursor busy;
    if (!m_context.DAO.dropColumn(m_context.config().PrimaryTable, name))
        throw Error(
            QString("The database refused to remove the attribute \"%1\": %2").arg(name, m_context.DAO.lastError()));
    m_visibility.removeField(name);
    RefreshColumnList();
}

} // namespace velmark
