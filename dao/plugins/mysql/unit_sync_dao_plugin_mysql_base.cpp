#include "dao/plugins/mysql/unit_sync_dao_plugin_mysql_base.h"

#include "dao/plugins/mysql/mysql_support_tables.h"
#include "dao/plugins/sql_text.h"

namespace velmark {

// The dialect.

QString TBriskSyncDAOPluginBaseMYSQL::escapeColumnName(const QString& columnName) const
{
    return sql::enclosed(columnName, '`', '`');
}

QString TBriskSyncDAOPluginBaseMYSQL::escapeString(const QString& text) const
{
    return ServerPlugin::escapeString(QString(text).replace('\\', R"(\\)"));
}

QString TBriskSyncDAOPluginBaseMYSQL::concatenate(const QStringList& expressions) const
{
    return "CONCAT(" + expressions.join(", ") + ')';
}

QString TBriskSyncDAOPluginBaseMYSQL::getTablesColumnsSQL(const QStringList& tableNames)
{
    const QString xtype = sql::caseOf("DATA_TYPE",
                                      {{"'smallint', 'int', 'mediumint', 'bigint'", "56"},
                                       {"'datetime', 'date'", "61"},
                                       {"'tinyint', 'bit'", "104"},
                                       {"'decimal', 'double', 'float'", "62"},
                                       {"'text', 'blob', 'longblob', 'mediumtext', 'longtext', 'enum'", "99"}},
                                      "175");
    const QString typeWord = sql::caseOf("DATA_TYPE",
                                         {{"'int'", "'Integer'"},
                                          {"'varchar'", "'String'"},
                                          {"'datetime'", "'DateTime'"},
                                          {"'bit', 'tinyint'", "'Boolean'"},
                                          {"'text', 'blob', 'mediumblob'", "'Text'"}},
                                         "DATA_TYPE");
    return QString(R"(
        SELECT COLUMN_NAME AS `name`, %1 AS xtype, TABLE_NAME AS table_name, %2 AS `type`,
            CHARACTER_MAXIMUM_LENGTH AS `length`
        FROM INFORMATION_SCHEMA.COLUMNS
        WHERE table_schema=DATABASE() AND table_name IN (%3))")
        .arg(xtype, typeWord, literalList(tableNames));
}

/// Whether a view of INFORMATION_SCHEMA has a row for the table with this value in that column.
bool TBriskSyncDAOPluginBaseMYSQL::catalogueLists(const QString& view, const QString& tableName, const QString& column,
                                                  const QString& value)
{
    const QString query =
        "SELECT 1 FROM INFORMATION_SCHEMA.%1 WHERE table_schema=DATABASE() AND table_name=%2 AND %3=%4";
    return connection().scalar(query.arg(view, escapeString(tableName), column, escapeString(value))).isValid();
}

bool TBriskSyncDAOPluginBaseMYSQL::fieldIsInTable(const QString& fieldName, const QString& tableName)
{
    return catalogueLists("COLUMNS", tableName, "column_name", fieldName);
}

// Schema changes.

bool TBriskSyncDAOPluginBaseMYSQL::RenameTable(const QString& oldName, const QString& newName)
{
    return tryExecute(QString("RENAME TABLE %1 TO %2").arg(escapeTableName(oldName), escapeTableName(newName)));
}

bool TBriskSyncDAOPluginBaseMYSQL::executeUnlessIndexed(const QString& tableName, const QString& indexName,
                                                        const QString& statement)
{
    try {
        return catalogueLists("STATISTICS", tableName, "index_name", indexName) || tryExecute(statement);
    } catch (const Error& error) {
        DebugNamed("The indexes of " + tableName + " could not be listed: " + error.message());
        return false;
    }
}

bool TBriskSyncDAOPluginBaseMYSQL::addPrimaryKey(const QString& tableName, const QString& keyName)
{
    return executeUnlessIndexed(
        tableName, "PRIMARY", QString("ALTER TABLE %1 ADD PRIMARY KEY (%2)").arg(escapeTableName(tableName), keyName));
}

bool TBriskSyncDAOPluginBaseMYSQL::addIndex(const QString& tableName, const QString& indexName, const QString& keys,
                                            bool unique)
{
    const QString name = "PK_" + tableName + '_' + indexName;
    return executeUnlessIndexed(tableName, name,
                                QString("CREATE %1INDEX %2 ON %3 (%4)")
                                    .arg(unique ? "UNIQUE " : "", identifier(name), escapeTableName(tableName), keys));
}

bool TBriskSyncDAOPluginBaseMYSQL::ExecuteDatabaseUninstall()
{
    throw Error("Uninstalling is not supported on MySQL databases.");
}

// The support tables.

bool TBriskSyncDAOPluginBaseMYSQL::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                            const QString& /*departmentTableName*/, bool /*verbose*/,
                                                            bool debugLogging)
{
    createIfMissing(mysql::quendor);
    tryExecute("INSERT IGNORE INTO Quendor (id, webusernamefield, webpasswordfield) VALUES (1,0,5)");
    tryCreateVelTable();
    createIfMissing(mysql::applicationSettings);
    createIfMissing(mysql::webOrderDetail);
    createZevMailTables();
    createIfMissing(mysql::productPhotos);
    createIfMissing(mysql::categoryPictures);
    if (debugLogging) {
        createIfMissing(mysql::debugLog);
        tryExecute("DELETE FROM BriskOrb_DebugLog WHERE logdate < DATE_SUB(CURRENT_TIMESTAMP, INTERVAL 10 DAY)");
    }
    createIfMissing(mysql::exchange);
    createWebOrderTable();
    if (!imageDetailTable.isEmpty())
        createIfMissing(mysql::pictureStates.named(imageDetailTable));
    return true;
}

QString TBriskSyncDAOPluginBaseMYSQL::velTableCreateSQL() const
{
    return createTableSQL(mysql::attributes.named(VELTableName()));
}

void TBriskSyncDAOPluginBaseMYSQL::CreateVelTable()
{
    if (!TableExists(VELTableName())) {
        tryExecute(velTableCreateSQL());
        addPrimaryKey(VELTableName(), "ItemID");
    }
    CreateProductNavigationTables("Web");
    CreateProductNavigationTables({});
}

ServerPlugin::NavigationTables TBriskSyncDAOPluginBaseMYSQL::navigationTables() const
{
    return {{.columns = productNavigationColumns("varchar(60) NOT NULL")}, mysql::categories, mysql::departments};
}

void TBriskSyncDAOPluginBaseMYSQL::createZevMailTables()
{
    createIfMissing(mysql::mailerTemplates);
    createIfMissing(mysql::mailer);
}

void TBriskSyncDAOPluginBaseMYSQL::createWebOrderTable()
{
    createIfMissing(mysql::webOrder);
}

// The synchronisation service's side.

bool TBriskSyncDAOPluginBaseMYSQL::updateSyncProperty(const QString& key, const QString& value)
{
    return tryExecute(QString("INSERT INTO briskorb_applicationsettings (app, `key`, value) VALUES ('sync', %1, %2) "
                              "ON DUPLICATE KEY UPDATE value=%2")
                          .arg(escapeString(key), escapeString(value)));
}

bool TBriskSyncDAOPluginBaseMYSQL::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                                    const QString& tableType, const QString& /*realTableName*/)
{
    const QString columns = "CheckSumID varchar(250) NOT NULL PRIMARY KEY, Checksum %1 NOT NULL";
    if (!createIfMissing({tableName, columns.arg(checksumField.isEmpty() ? "varchar(240)" : "datetime")}))
        return false;
    if (tableType == "IMAGE")
        addColumnIfMissing(tableName, {"PictureStates", "varchar(200) NOT NULL DEFAULT ''"});
    return true;
}

bool TBriskSyncDAOPluginBaseMYSQL::UpdateUnprocessedQuantityCount()
{
    // Whole units, cut towards zero as SQL Server's CAST does: MySQL's CAST would round.
    return tryExecute(QString(R"(
        UPDATE %1 v INNER JOIN (%2) q ON q.itemid = v.ItemID
        SET v.UnprocessedQuantity = TRUNCATE(q.quantity, 0)
        WHERE v.UnprocessedQuantity <> TRUNCATE(q.quantity, 0))")
                          .arg(VELTableName(), unprocessedQuantitiesSQL()));
}

} // namespace velmark
