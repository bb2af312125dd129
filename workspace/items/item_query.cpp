#include "workspace/items/item_query.h"

#include "platform/system/names.h"
#include "workspace/edition/app_context.h"

namespace velmark {

namespace {
constexpr std::chrono::seconds itemTimeout{300};
}

ItemQuery::ItemQuery(AppContext& context)
    : m_context(context)
{}

void ItemQuery::addField(const FieldDef& field)
{
    if (names::find(m_fields, &FieldDef::name, field.name))
        return;
    // Rewriting an item's key would cut it off from its attributes and from the POS's own records.
    const TAPPConfig& config = m_context.config();
    m_fields.push_back(field);
    m_fields.back().readOnly |=
        names::same(field.table, config.RemoteTable) && names::same(field.name, config.RemoteKey);
}

QString ItemQuery::columnSql(const QString& fieldName) const
{
    const FieldDef* field = names::find(m_fields, &FieldDef::name, fieldName);
    const QString column = m_context.DAO.escapeColumnName(fieldName);
    return field ? m_context.DAO.escapeTableName(field->table) + '.' + column : column;
}

void ItemQuery::defineFields(DataSet& items) const
{
    items.setTimeout(itemTimeout);
    items.clearDefinitions();
    m_context.edition.defineKeys(items);
    for (const FieldDef& field : m_fields)
        items.defineField(field);
}

void ItemQuery::BuildItemQuery(DataSet& items, const QString& filterSql) const
{
    QString columns;
    for (const FieldDef& field : m_fields)
        columns += ", " + columnSql(field.name);
    items.setCommandText(m_context.edition.itemSelect(columns, filterSql));
    m_context.log.DebugFile("VEL_qryItems.sql", items.commandText());
    m_context.DebugLog("SQL For Item Retrieval: " + items.commandText());
}

} // namespace velmark
