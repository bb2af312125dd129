#include "workspace/items/column_catalog.h"

#include "platform/system/names.h"
#include "workspace/edition/app_context.h"

namespace velmark {

namespace {

/// SQL Server lists lengths in bytes, of which a character of an nvarchar or nchar column takes two.
int lengthInCharacters(int xtype, int listed, const TBriskSyncDAOBase& dao)
{
    return (xtype == 231 || xtype == 239) && listed > 0 && dao.IsMSSQLConnection() ? listed / 2 : listed;
}

std::optional<ListedColumn> find(const DataSet& listing, const QString& fieldName, const QString& listedTable,
                                 const TBriskSyncDAOBase& dao)
{
    const Field* table = listing.findField("table_name");
    for (const Record& row : listing.records()) {
        if (names::same(row.text("name").trimmed(), fieldName)) {
            const int xtype = row.value("xtype").toInt();
            return ListedColumn{table ? row.text(*table).trimmed() : listedTable, xtype,
                                lengthInCharacters(xtype, row.value("length").toInt(), dao)};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FieldDef> fieldDefFor(const QString& name, const ListedColumn& column)
{
    const auto def = [&](FieldType type, int size = 0) { return FieldDef{name, type, size, column.table}; };
    switch (column.xtype) {
    case 35: // text
    case 99: // ntext
        return def(FieldType::Memo, column.length);
    case 36: // uniqueidentifier
        return def(FieldType::Guid, 38);
    case 48: // tinyint
    case 52: // smallint
        return def(FieldType::SmallInt);
    case 56: // int
        return def(FieldType::Integer);
    case 127: // bigint
        return def(FieldType::LargeInt);
    case 59:  // real
    case 60:  // money
    case 62:  // float
    case 106: // decimal
        return def(FieldType::Float);
    case 108: // numeric
    case 122: // smallmoney
        return def(FieldType::Decimal);
    case 40: // date
    case 42: // datetime2
    case 58: // smalldatetime
    case 61: // datetime
        return def(FieldType::Date);
    case 41: // time
        return def(FieldType::Time);
    case 104: // bit
        return def(FieldType::Boolean);
    case 189: // timestamp
        return std::nullopt;
    default:
        return column.length == -1 ? def(FieldType::Memo, 100'000) : def(FieldType::String, column.length);
    }
}

ColumnCatalog::ColumnCatalog(AppContext& context)
    : qryPrimaryTableFields(context.connection)
    , qryVELFields(context.connection)
    , m_context(context)
{}

bool ColumnCatalog::setTableFieldFinderState(bool active)
{
    qryPrimaryTableFields.close();
    qryVELFields.close();
    try {
        if (active) {
            const TAPPConfig& config = m_context.config();
            TBriskSyncDAOBase& dao = m_context.DAO;
            qryPrimaryTableFields.setCommandText(config.JoinedTables.isEmpty()
                                                     ? dao.getTableColumnsSQL(config.RemoteTable)
                                                     : dao.getTablesColumnsSQL(config.JoinedTables));
            qryVELFields.setCommandText(dao.getTableColumnsSQL(config.PrimaryTable));
            m_context.log.DebugFile("VEL_qryPrimaryTableFields.sql", qryPrimaryTableFields.commandText(),
                                    "With Filter Text: " + qryPrimaryTableFields.filter());
            qryPrimaryTableFields.open();
            qryVELFields.open();
        }
    } catch (const Error& failure) {
        m_problem = failure.message();
        m_context.log.develErrorElseDebugLog("ERROR setTableFieldFinderState resulted in: " + failure.message());
    }
    const bool succeeded = FieldFinderActive() == active;
    m_context.DebugLog(QString("setTableFieldFinderState() Returning ") + (succeeded ? "True" : "False"));
    return succeeded;
}

void ColumnCatalog::requireListings() const
{
    if (!FieldFinderActive())
        throw Error("The columns of the item tables could not be read. " + m_problem);
}

std::optional<ListedColumn> ColumnCatalog::GetFieldTable(const QString& fieldName) const
{
    if (auto column = find(qryPrimaryTableFields, fieldName, m_context.config().RemoteTable, m_context.DAO)) {
        if (const QString table = m_context.edition.GetFieldTableFromXML(fieldName); !table.isEmpty())
            column->table = table;
        return column;
    }
    auto column = find(qryVELFields, fieldName, {}, m_context.DAO);
    if (column)
        column->table = m_context.config().PrimaryTable;
    return column;
}

std::optional<ListedColumn> ColumnCatalog::columnFor(const QString& fieldName) const
{
    std::optional<ListedColumn> column = GetFieldTable(fieldName);
    if (const auto configured = m_context.edition.configuredField(fieldName)) {
        const ListedColumn listed = column.value_or(ListedColumn());
        column = {configured->table, configured->xtype.value_or(listed.xtype),
                  configured->length.value_or(listed.length)};
    }
    return column;
}

bool ColumnCatalog::FieldExistsInTable(const QString& fieldName, const QString& table) const
{
    DataSet listing(m_context.connection, m_context.DAO.getTableColumnsSQL(table));
    listing.open();
    return listing.locate("name", fieldName);
}

void ColumnCatalog::discoverActiveFlag()
{
    m_context.DebugLog("Discovering default ITEM filter..");
    m_activeFlag.reset();
    if (m_context.traits().activeItemsFilter && FieldFinderActive() && m_context.DAO.IsMSSQLConnection()) {
        if (const auto active = GetFieldTable("Active"))
            m_activeFlag = {active->table, "Active", 1};
        else if (const auto inactive = GetFieldTable("InActive"))
            m_activeFlag = {inactive->table, "InActive", 0};
    }
    m_context.DebugLog(
        "Default Filter: "
        + (m_activeFlag ? QString(" WHERE [%1].[%2]=%3")
                              .arg(m_activeFlag->table, m_activeFlag->fieldName, QString::number(m_activeFlag->value))
                        : QString(" ")));
}

} // namespace velmark
