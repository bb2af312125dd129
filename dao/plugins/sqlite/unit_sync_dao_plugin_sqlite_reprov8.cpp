#include "dao/plugins/sqlite/unit_sync_dao_plugin_sqlite_reprov8.h"

#include "dao/plugins/retail_pro.h"
#include "dao/plugins/sqlite/sqlite_pos_tables.h"
#include "dao/plugins/sqlite/sqlite_support_tables.h"

#include <algorithm>

namespace velmark {
namespace {

struct TypeCode
{
    const char* word;
    int xtype;
    int length;
};

/// The first word that a declared type contains decides; the empty one catches the rest.
constexpr TypeCode typeCodes[] = {
    {"text", 99, 200000}, {"date", 61, 19},     {"bit", 104, 1},     {"bool", 104, 1},
    {"float", 62, 250},   {"decimal", 62, 250}, {"double", 62, 250}, {"real", 62, 250},
    {"bigint", 127, 250}, {"int", 56, 250},     {"num", 56, 250},    {"", 175, 250},
};

const TypeCode& sqliteTypeCode(const QString& declaredType)
{
    const std::string type = declaredType.toLower().toStdString();
    return *std::ranges::find_if(typeCodes, [&](const TypeCode& code) { return type.find(code.word) != type.npos; });
}

QStringList sortedWithoutDuplicates(const QStringList& names)
{
    QStringList distinct;
    for (const QString& name : names) {
        if (!distinct.contains(name, Qt::CaseInsensitive))
            distinct.append(name);
    }
    distinct.sort(Qt::CaseInsensitive);
    return distinct;
}

} // namespace

void TBriskSyncDAOPluginSQLiteReproV8::initialize()
{
    tryExecute("PRAGMA journal_mode = WAL");
    tryExecute("PRAGMA synchronous = NORMAL");
    // The embedded driver has this function; a SQLite ODBC driver does not.
    m_hasUnicodeUpper = tryExecute("SELECT UNICODE_UPPER('')", false);
}

// The dialect.

QString TBriskSyncDAOPluginSQLiteReproV8::escapeColumnName(const QString& columnName) const
{
    // SQLite has no way to write a closing bracket between brackets.
    return columnName.contains(']') ? sql::enclosed(columnName, '`', '`') : '[' + columnName + ']';
}

QString TBriskSyncDAOPluginSQLiteReproV8::caseInsensitiveColumn(const QString& value) const
{
    return (m_hasUnicodeUpper ? "UNICODE_UPPER(" : "UPPER(") + value + ')';
}

QString TBriskSyncDAOPluginSQLiteReproV8::concatenate(const QStringList& expressions) const
{
    return '(' + expressions.join(" || ") + ')';
}

TBriskDAOAttributeTypes TBriskSyncDAOPluginSQLiteReproV8::getAttributeTypes() const
{
    return {"bit", "VARCHAR(255)", "INTEGER", "DATETIME", "DOUBLE"};
}

// The schema.

QString TBriskSyncDAOPluginSQLiteReproV8::VELTableName() const
{
    return retailpro::attributeTable;
}

QString TBriskSyncDAOPluginSQLiteReproV8::createTableSQL(const TableDefinition& table) const
{
    return QString("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(escapeTableName(table.name), table.columns);
}

bool TBriskSyncDAOPluginSQLiteReproV8::addIndex(const QString& tableName, const QString& indexName, const QString& keys,
                                                bool /*unique*/)
{
    return tryExecute(QString("CREATE INDEX %1 ON %2 (%3)")
                          .arg(identifier("PK_" + tableName + '_' + indexName), escapeTableName(tableName), keys));
}

bool TBriskSyncDAOPluginSQLiteReproV8::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                                const QString& /*departmentTableName*/,
                                                                bool /*verbose*/, bool /*debugLogging*/)
{
    createIfMissing(sqlite::quendor);
    CreateVelTable();
    createIfMissing(sqlite::webOrder);
    createIfMissing(sqlite::webOrderDetail);
    addColumnIfMissing(sqlite::webOrderDetail.name, {"num", "integer DEFAULT 0"});
    createZevMailTables();
    createIfMissing(sqlite::debugLog);
    tryExecute("DELETE FROM BriskOrb_DebugLog WHERE LogDate < date('now', '-10 days')");
    createIfMissing(sqlite::exchange);
    if (!imageDetailTable.isEmpty())
        createIfMissing(sqlite::pictureStates.named(imageDetailTable));
    createPosSchema();
    return true;
}

void TBriskSyncDAOPluginSQLiteReproV8::CreateVelTable()
{
    createIfMissing(sqlite::attributes.named(VELTableName()));
    createIfMissing(sqlite::webCategory);
    createIfMissing(sqlite::webDepartment);
    for (const char* name : {"Brisklane_WebProductNavigation", "Brisklane_ProductNavigation"})
        createIfMissing({name, productNavigationColumns("string")});
    addColumnIfMissing(VELTableName(), {"UnprocessedQuantity", "integer NOT NULL DEFAULT 0"});
}

void TBriskSyncDAOPluginSQLiteReproV8::createZevMailTables()
{
    createIfMissing(sqlite::mailer);
    createIfMissing(sqlite::mailerTemplates);
}

void TBriskSyncDAOPluginSQLiteReproV8::createPosSchema()
{
    for (const TableDefinition& table : sqlite::posTables(identityColumnType()))
        createIfMissing(table);
    seedPosData();
}

void TBriskSyncDAOPluginSQLiteReproV8::seedPosData()
{
    tryExecute("INSERT OR IGNORE INTO Tender (Name, ID) VALUES ('Web Tender', 1)");
    addColumnIfMissing("customer", {"country", "varchar(100)"});
}

// The column listing.

QString TBriskSyncDAOPluginSQLiteReproV8::getTablesColumnsSQL(const QStringList& tableNames)
{
    const QStringList names = sortedWithoutDuplicates(tableNames);
    const QString condition = "table_name IN (" + literalList(names) + ')';
    execute(createTableSQL(sqlite::tableColumns));
    // Writing would wait for the till's lock, so a listing that is still right is left alone.
    if (const QStringList rows = actualListing(names); rows != storedListing(condition))
        storeListing(condition, rows);

    const QString typeWord = sql::caseOf("xtype",
                                         {{"56, 127, 59, 52", "'Integer'"},
                                          {"231, 175", "'String'"},
                                          {"61, 189", "'DateTime'"},
                                          {"60", "'Price'"},
                                          {"104", "'Boolean'"},
                                          {"62", "'Float'"},
                                          {"99, 35", "'Text'"}},
                                         "xtype");
    return QString("SELECT name, xtype, table_name, %1 AS [type], length FROM _TableColumns WHERE %2")
        .arg(typeWord, condition);
}

QString TBriskSyncDAOPluginSQLiteReproV8::tableInfoSQL(const QString& tableName) const
{
    return "PRAGMA table_info(" + escapeTableName(tableName) + ')';
}

QString TBriskSyncDAOPluginSQLiteReproV8::listingRow(const QString& table, const QString& column, int xtype,
                                                     int length) const
{
    return QString("(%1, %2, %3)").arg(literalList({table, column}), QString::number(xtype), QString::number(length));
}

QStringList TBriskSyncDAOPluginSQLiteReproV8::actualListing(const QStringList& tableNames)
{
    QStringList rows;
    for (const QString& table : tableNames) {
        DataSet columns(connection(), tableInfoSQL(table));
        columns.open();
        for (const Record& column : columns.records()) {
            const TypeCode& code = sqliteTypeCode(column.text("type"));
            rows.append(listingRow(table, column.text("name"), code.xtype, code.length));
        }
    }
    rows.sort();
    return rows;
}

QStringList TBriskSyncDAOPluginSQLiteReproV8::storedListing(const QString& condition)
{
    DataSet columns(connection(), "SELECT table_name, name, xtype, length FROM _TableColumns WHERE " + condition);
    columns.open();
    QStringList rows;
    for (const Record& column : columns.records()) {
        rows.append(listingRow(column.text("table_name"), column.text("name"), column.value("xtype").toInt(),
                               column.value("length").toInt()));
    }
    rows.sort();
    return rows;
}

/// Throws when it fails: the caller would otherwise read a listing that is known to be wrong.
void TBriskSyncDAOPluginSQLiteReproV8::storeListing(const QString& condition, const QStringList& rows)
{
    Transaction transaction(connection());
    execute("DELETE FROM _TableColumns WHERE " + condition);
    // Unlike a compound SELECT, VALUES takes any number of rows.
    if (!rows.isEmpty())
        execute("INSERT INTO _TableColumns ([table_name], [name], [xtype], [length]) VALUES " + rows.join(", "));
    transaction.commit();
}

bool TBriskSyncDAOPluginSQLiteReproV8::fieldIsInTable(const QString& fieldName, const QString& tableName)
{
    return columnValues(tableInfoSQL(tableName), "name").contains(fieldName, Qt::CaseInsensitive);
}

// The synchronisation service's side.

QString TBriskSyncDAOPluginSQLiteReproV8::formatInternalTableName(const QString& tableName,
                                                                  const QString& profileName) const
{
    return retailpro::internalTableName(tableName, profileName);
}

bool TBriskSyncDAOPluginSQLiteReproV8::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                                        const QString& tableType, const QString& /*realTableName*/)
{
    const QString columns = "CheckSumID varchar(250) NOT NULL, Checksum %1 NOT NULL, PRIMARY KEY (CheckSumID)";
    if (!tryExecute(createTableSQL({tableName, columns.arg(checksumField.isEmpty() ? "varchar(240)" : "datetime")})))
        return false;
    if (tableType == "IMAGE")
        addColumnIfMissing(tableName, {"PictureStates", "varchar(200) NOT NULL DEFAULT ''"});
    return true;
}

bool TBriskSyncDAOPluginSQLiteReproV8::UpdateUnprocessedQuantityCount()
{
    return tryExecute(R"(
        UPDATE zevVEL SET UnprocessedQuantity = COALESCE((
            SELECT SUM(CASE WHEN Exchange.Status = 0 THEN d.quantity ELSE 0 END)
            FROM Exchange INNER JOIN brisklane_weborderdetail d ON Exchange.ID = d.weborderid
            WHERE d.itemid = zevVEL.ItemID
            GROUP BY d.itemid), 0))");
}

QString TBriskSyncDAOPluginSQLiteReproV8::getPackingListItemsSQLByExchangeID(const QString& exchangeId,
                                                                             const QString& orderByClause) const
{
    return retailpro::packingListSQL(*this, exchangeId, orderByClause);
}

QString TBriskSyncDAOPluginSQLiteReproV8::getThankYouMailSQL(const TBrisklaneWebOrder& order) const
{
    return queueThankYouMailSQL("Exchange.ID", "CROSS JOIN Exchange ON Comment=" + escapeString(order.Number));
}

} // namespace velmark
