#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_base.h"

#include "dao/plugins/mssql/mssql_support_tables.h"
#include "dao/plugins/mssql/rms_buttons.h"
#include "dao/plugins/sql_text.h"

#include <algorithm>

namespace velmark {

namespace {

QString nationalLiteral(const QString& text)
{
    return 'N' + sql::enclosed(text, '\'', '\'');
}

} // namespace

// The dialect.

QString TBriskSyncDAOPluginBaseMSSQL::escapeColumnName(const QString& columnName) const
{
    return sql::enclosed(columnName, '[', ']');
}

QString TBriskSyncDAOPluginBaseMSSQL::escapeString(const QString& text) const
{
    // A plain literal loses what the database's code page lacks; a national one cannot use a narrow column's index.
    const bool isAscii = std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
    return isAscii ? ServerPlugin::escapeString(text) : nationalLiteral(text);
}

QString TBriskSyncDAOPluginBaseMSSQL::getTablesColumnsSQL(const QStringList& tableNames)
{
    if (tableNames.isEmpty())
        throw Error("A column listing needs at least one table.");
    const QString typeWord = sql::caseOf("c.xtype",
                                         {{"56, 127, 59, 52", "'Integer'"},
                                          {"231, 167", "'String'"},
                                          {"61, 40, 189", "'DateTime'"},
                                          {"60, 106", "'Price'"},
                                          {"104", "'Boolean'"},
                                          {"62", "'Float'"},
                                          {"99, 35", "'Text'"},
                                          {"175", "'char(' + CAST(c.length AS varchar(10)) + ')'"}},
                                         "CAST(c.xtype AS varchar(10))");
    return QString(R"(
        SELECT c.name, c.xtype, sysobjects.name AS table_name, %1 AS [type], c.length
        FROM syscolumns c INNER JOIN sysobjects ON sysobjects.id = c.id
        WHERE sysobjects.name IN (%2))")
        .arg(typeWord, literalList(tableNames));
}

bool TBriskSyncDAOPluginBaseMSSQL::fieldIsInTable(const QString& fieldName, const QString& tableName)
{
    const QString query =
        "SELECT name FROM syscolumns WHERE (id IN (SELECT id FROM sysobjects WHERE name = %1)) and name = %2";
    return connection().scalar(query.arg(escapeString(tableName), escapeString(fieldName))).isValid();
}

// Schema changes.

QString TBriskSyncDAOPluginBaseMSSQL::columnGuardSQL(const QString& tableName, const ColumnDefinition& column) const
{
    const QString table = identifier(tableName);
    return QString("IF (SELECT COLUMNPROPERTY(OBJECT_ID(%1), %2, 'AllowsNull')) IS NULL ALTER TABLE %3 ADD %4 %5")
        .arg(escapeString(table), escapeString(column.name), table, identifier(column.name), column.type);
}

QString TBriskSyncDAOPluginBaseMSSQL::addKeySQL(const QString& tableName, const QString& keys) const
{
    return QString("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY CLUSTERED (%3)")
        .arg(identifier(tableName), identifier("PK_" + tableName), keys);
}

QString TBriskSyncDAOPluginBaseMSSQL::keyGuardSQL(const QString& tableName, const QString& keys) const
{
    return QString("IF NOT EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(%1) "
                   "AND OBJECTPROPERTY(id, N'TableHasPrimaryKey') = 1) %2")
        .arg(nationalLiteral(escapeTableName(tableName)), addKeySQL(tableName, keys));
}

QString TBriskSyncDAOPluginBaseMSSQL::renameColumnSQL(const QString& tableName, const QString& oldName,
                                                      const QString& newName) const
{
    return "EXEC sp_rename " + literalList({escapeTableName(tableName) + '.' + oldName, newName, "COLUMN"});
}

bool TBriskSyncDAOPluginBaseMSSQL::tryExecuteAll(const QStringList& statements, bool loggingEnabled)
{
    return std::ranges::all_of(statements,
                               [&](const QString& statement) { return tryExecute(statement, loggingEnabled); });
}

bool TBriskSyncDAOPluginBaseMSSQL::addColumnIfMissing(const QString& tableName, const ColumnDefinition& column)
{
    return tryExecute(columnGuardSQL(tableName, column));
}

bool TBriskSyncDAOPluginBaseMSSQL::addColumn(const QString& tableName, const QString& columnName,
                                             const QString& columnType, bool /*nullable*/)
{
    const QString table = escapeTableName(tableName);
    return tryExecute(
        QString("IF COL_LENGTH(%1, %2) IS NULL\n  ALTER TABLE %3 ADD %4 %5 NULL")
            .arg(escapeString(table), escapeString(columnName), table, escapeColumnName(columnName), columnType));
}

bool TBriskSyncDAOPluginBaseMSSQL::dropColumn(const QString& tableName, const QString& columnName)
{
    return tryExecute(
        QString("ALTER TABLE %1 DROP COLUMN %2").arg(escapeTableName(tableName), escapeColumnName(columnName)));
}

bool TBriskSyncDAOPluginBaseMSSQL::RenameTable(const QString& oldName, const QString& newName)
{
    // The server parses the old name, which may therefore need brackets, and takes the new one as it stands.
    return tryExecute(
        QString("EXECUTE sp_rename %1, %2").arg(nationalLiteral(identifier(oldName)), nationalLiteral(newName)));
}

bool TBriskSyncDAOPluginBaseMSSQL::addPrimaryKey(const QString& tableName, const QString& keyName)
{
    return tryExecute(keyGuardSQL(tableName, keyName));
}

bool TBriskSyncDAOPluginBaseMSSQL::addIndex(const QString& tableName, const QString& indexName, const QString& keys,
                                            bool unique)
{
    const QString name = "PK_" + tableName + '_' + indexName;
    return tryExecute(QString("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name=%1 AND object_id = OBJECT_ID(%2)) "
                              "CREATE %3INDEX %4 ON %5 (%6)")
                          .arg(escapeString(name), escapeString(identifier(tableName)), unique ? "UNIQUE " : "",
                               identifier(name), escapeTableName(tableName), keys));
}

void TBriskSyncDAOPluginBaseMSSQL::createOrThrow(const TableDefinition& table)
{
    if (!TableExists(table.name))
        execute(createTableSQL(table));
    addIndexes(table);
}

void TBriskSyncDAOPluginBaseMSSQL::createOrUpgrade(const TableDefinition& table,
                                                   const std::vector<ColumnDefinition>& laterColumns)
{
    if (TableExists(table.name))
        addColumnsIfMissing(table.name, laterColumns);
    else
        createIfMissing(table);
}

// The support tables.

bool TBriskSyncDAOPluginBaseMSSQL::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                            const QString& /*departmentTableName*/, bool /*verbose*/,
                                                            bool debugLogging)
{
    if (TableExists("Customer") && TableExists("Item"))
        addColumnIfMissing("Customer", {"EncryptedPassword", "NVARCHAR(100)"});
    createQuendorTable();
    tryCreateVelTable();
    createIfMissing(mssql::applicationSettings);
    createOrUpgrade(mssql::webOrderDetail, {{"num", "INT NOT NULL DEFAULT 0"}});
    createZevMailTables();
    createTzpSettingsTable();
    createIfMissing(mssql::productPhotos);
    createIfMissing(mssql::categoryPictures);
    if (debugLogging) {
        createOrThrow(mssql::debugLog);
        tryExecute("DELETE FROM BriskOrb_DebugLog WHERE logdate < GETDATE() - 10");
    }
    if (TableExists("CustomButtons")) {
        installRmsButtons(connection(), TableExists("CustomerAlias") && TableExists("CashierExt"),
                          [this](const QString& failure) { DebugNamed(failure); });
    }
    createOrThrow(mssql::exchange);
    createWebOrderTable();
    if (!imageDetailTable.isEmpty())
        createIfMissing(mssql::pictureStates.named(imageDetailTable));
    return true;
}

void TBriskSyncDAOPluginBaseMSSQL::createQuendorTable()
{
    createIfMissing(mssql::quendor);
    tryExecute(R"(
        IF COLUMNPROPERTY(OBJECT_ID('Quendor'), 'ID', 'IsIdentity') <> 1
        BEGIN
            ALTER TABLE Quendor DROP COLUMN ID;
            ALTER TABLE Quendor ADD ID int IDENTITY(1,1) NOT NULL;
        END)");
    tryExecute(
        "IF NOT EXISTS (SELECT * FROM Quendor) INSERT INTO Quendor (webusernamefield, webpasswordfield) VALUES (0, 5)");
}

QString TBriskSyncDAOPluginBaseMSSQL::velTableCreateSQL() const
{
    return createTableSQL({VELTableName(), "[ItemID] [int] NOT NULL, DBTimestamp Timestamp"});
}

void TBriskSyncDAOPluginBaseMSSQL::CreateVelTable()
{
    if (!TableExists(VELTableName())) {
        execute(velTableCreateSQL());
        addPrimaryKey(VELTableName(), "ItemID");
    }
    execute(columnGuardSQL(VELTableName(), {"WebDescription", "nvarchar(250) NULL"}));
    execute(columnGuardSQL(VELTableName(), {"UnprocessedQuantity", "integer NOT NULL DEFAULT 0"}));
    CreateProductNavigationTables("Web");
    CreateProductNavigationTables({});
}

ServerPlugin::NavigationTables TBriskSyncDAOPluginBaseMSSQL::navigationTables() const
{
    return {{.columns = productNavigationColumns("nvarchar(60) NOT NULL")}, mssql::categories, mssql::departments};
}

QStringList TBriskSyncDAOPluginBaseMSSQL::defaultVelAttributes()
{
    QStringList names;
    for (const mssql::StandardAttribute& attribute : mssql::standardAttributes)
        names.append(attribute.names.first());
    return names;
}

void TBriskSyncDAOPluginBaseMSSQL::addVelAttributes(const QStringList& names)
{
    for (const QString& name : names) {
        const QString key = name.trimmed().toLower();
        DebugNamed("adding default VEL attribute: " + key);
        for (const mssql::StandardAttribute& attribute : mssql::standardAttributes) {
            if (attribute.names.contains(key, Qt::CaseInsensitive))
                addColumnIfMissing(VELTableName(), attribute.column);
        }
    }
}

void TBriskSyncDAOPluginBaseMSSQL::createZevMailTables()
{
    createOrUpgrade(mssql::mailerTemplates,
                    {{"lastupdated", "bigint NOT NULL DEFAULT 1"}, {"lastuploaded", "bigint NOT NULL DEFAULT 0"}});
    createIfMissing(mssql::mailer);
}

void TBriskSyncDAOPluginBaseMSSQL::createTzpSettingsTable()
{
    createIfMissing(mssql::tzpSettings);
}

void TBriskSyncDAOPluginBaseMSSQL::createWebOrderTable()
{
    createIfMissing(mssql::webOrder);
    addColumn(mssql::webOrder.name, "webordershipstate", "varchar(50)", true);
}

void TBriskSyncDAOPluginBaseMSSQL::createIdsTable()
{
    createIfMissing(mssql::ids);
}

// The synchronisation service's side.

bool TBriskSyncDAOPluginBaseMSSQL::updateSyncProperty(const QString& key, const QString& value)
{
    return tryExecute(QString(R"(
        IF EXISTS (SELECT * FROM briskorb_applicationsettings WHERE app = 'sync' AND [key] = %1)
            UPDATE briskorb_applicationsettings SET [value] = %2 WHERE app = 'sync' AND [key] = %1
        ELSE
            INSERT INTO briskorb_applicationsettings (app, [key], [value]) VALUES ('sync', %1, %2))")
                          .arg(escapeString(key), escapeString(value)));
}

QString TBriskSyncDAOPluginBaseMSSQL::formatInternalTableName(const QString& tableName,
                                                              const QString& profileName) const
{
    return ServerPlugin::formatInternalTableName(tableName, profileName == "Default" ? QString() : profileName);
}

bool TBriskSyncDAOPluginBaseMSSQL::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                                    const QString& tableType, const QString& /*realTableName*/)
{
    const QString columns = "CheckSumID nvarchar(250) NOT NULL, [Checksum] %1 NOT NULL";
    execute(createTableSQL({tableName, columns.arg(checksumField.isEmpty() ? "nvarchar(240)" : "smalldatetime")}));
    execute(keyGuardSQL(tableName, "CheckSumID"));
    if (tableType == "IMAGE")
        execute(columnGuardSQL(tableName, {"PictureStates", "nvarchar(200) NOT NULL DEFAULT ''"}));
    return true;
}

bool TBriskSyncDAOPluginBaseMSSQL::migrateSyncChecksumIDToInteger(const QString& tableName)
{
    const QString table = escapeTableName(tableName);
    const QString alter = "ALTER TABLE " + table;
    // What an interrupted run left behind.
    tryExecute(QString("IF COL_LENGTH(%1, 'CheckSumIDNEW') IS NOT NULL\nBEGIN\n%2 DROP COLUMN CheckSumIDNew\nEND")
                   .arg(escapeString(table), alter));
    return tryExecuteAll(
        {
            alter + " ADD CheckSumIDNEW BIGINT",
            "UPDATE " + table + " SET CheckSumIDNew = CheckSumID",
            renameColumnSQL(tableName, "CheckSumID", "ChecksumIDOLD"),
            renameColumnSQL(tableName, "CheckSumIDNEW", "ChecksumID"),
            alter + " ALTER COLUMN CheckSumID BIGINT NOT NULL",
            alter + " DROP CONSTRAINT " + identifier("PK_" + tableName),
            addKeySQL(tableName, "CheckSumID"),
            alter + " DROP COLUMN CheckSumIDOLD",
        },
        false);
}

bool TBriskSyncDAOPluginBaseMSSQL::UpdateUnprocessedQuantityCount()
{
    return tryExecute(QString(R"(
        UPDATE v SET UnprocessedQuantity = CAST(q.quantity AS int)
        FROM %1 v INNER JOIN (%2) q ON q.itemid = v.ItemID
        WHERE v.UnprocessedQuantity <> CAST(q.quantity AS int))")
                          .arg(VELTableName(), unprocessedQuantitiesSQL()));
}

QString TBriskSyncDAOPluginBaseMSSQL::insertZevMailSQL(const QString& templateName, int webOrderId,
                                                       const QString& toEmail, const QString& engineVars) const
{
    return QString(R"(
        INSERT INTO briskorb_mailer (mailto, mailweborder, mailtemplate, mailcreated, mailvariables, maillasthandler,
            maillaststatus, mailretries)
        SELECT %1, %2, templatefile, GETDATE(), %3, 0, 0, 0
        FROM briskorb_mailertemplates
        WHERE templatefile LIKE %4)")
        .arg(escapeString(toEmail), QString::number(webOrderId), escapeString(engineVars),
             escapeString(templateName + '%'));
}

} // namespace velmark
