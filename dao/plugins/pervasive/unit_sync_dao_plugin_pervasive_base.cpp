#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_base.h"

#include "dao/plugins/sql_text.h"

namespace velmark {
namespace {

const TableDefinition quendor{"Quendor", "id IDENTITY, webusernamefield int DEFAULT 0, webpasswordfield int DEFAULT 5"};

const TableDefinition mailer{
    .name = "briskorb_mailer",
    .columns = R"(
        mailid IDENTITY,
        mailto varchar(90),
        mailweborder int,
        mailtemplate varchar(50),
        mailretries int,
        maillastretry DATETIME DEFAULT '2001-01-01 00:00:00.000' NOT NULL,
        mailcreated DATETIME DEFAULT NOW() NOT NULL,
        mailvariables longvarchar,
        maillaststatus int NOT NULL,
        maillasthandler int NOT NULL)",
    .primaryKey = "mailid",
};

const TableDefinition mailerTemplates{
    .name = "briskorb_mailertemplates",
    .columns = R"(
        templateid IDENTITY,
        templatefile varchar(255),
        templatedescription varchar(255),
        templateallowmanual bit,
        lastupdated integer,
        lastuploaded integer)",
    .primaryKey = "templateid",
};

const TableDefinition exchange{"Exchange", R"(
    ID IDENTITY, DateCreated datetime, LastUpdated datetime, ProcessorCode varchar(50), Data longvarchar, Status int,
    Comment varchar(255))"};

} // namespace

// The dialect.

QString TBriskSyncDAOPluginBasePervasive::escapeColumnName(const QString& columnName) const
{
    return sql::enclosed(columnName, '"', '"');
}

QString TBriskSyncDAOPluginBasePervasive::columnLengthSQL(const QString& columnName) const
{
    return "LENGTH(COALESCE(CONVERT(" + columnName + ", SQL_CHAR), ''))";
}

QString TBriskSyncDAOPluginBasePervasive::getTableName(const QString& tableName) const
{
    return tableName == mailerTemplates.name ? navTablePrefix() + "MailTemplates" : tableName;
}

// Columns.

QString TBriskSyncDAOPluginBasePervasive::columnsQueryOf(const QString& tableName) const
{
    // DATA_TYPE is ODBC's type code.
    const QString xtype = sql::caseOf("DATA_TYPE",
                                      {{"5, -6", "52"},
                                       {"4", "56"},
                                       {"2, 7", "59"},
                                       {"8", "60"},
                                       {"9, 10, 11", "61"},
                                       {"-1", "99"},
                                       {"12", "231"},
                                       {"-7", "104"},
                                       {"1", "175"}},
                                      "0");
    const QString typeWord = sql::caseOf("DATA_TYPE",
                                         {{"5, 4, 2, -6, 7", "'Integer'"},
                                          {"8", "'Double'"},
                                          {"9, 10, 11", "'Date'"},
                                          {"-1, 12", "'Text'"},
                                          {"-7", "'Boolean'"},
                                          {"1", sql::caseOf(R"("Precision")", {{"1", "'Checkbox'"}}, "'String'")}},
                                         "'String'");
    // A data source need not name its database. Null stands for the current one, and an empty name for none.
    const QString catalog = connectionStringValue("Initial Catalog");
    return QString(R"(
        SELECT COLUMN_NAME AS "name", %1 AS "table_name", "Precision" AS "length", %2 AS "xtype", %3 AS "type",
            DATA_TYPE, TYPE_NAME, COLUMN_DEF, Nullable
        FROM dbo.fSQLColumns(%4,%1,null))")
        .arg(escapeString(tableName), xtype, typeWord, catalog.isEmpty() ? "null" : escapeString(catalog));
}

QString TBriskSyncDAOPluginBasePervasive::getTableColumnsSQL(const QString& tableName)
{
    return columnsQueryOf(tableName) + R"( ORDER BY "Name" )";
}

QString TBriskSyncDAOPluginBasePervasive::getTablesColumnsSQL(const QStringList& tableNames)
{
    QStringList queries;
    for (const QString& tableName : tableNames)
        queries.append(columnsQueryOf(tableName));
    return queries.join("\n UNION ALL \n") + "\n ORDER BY Name";
}

TBriskDAOAttributeTypes TBriskSyncDAOPluginBasePervasive::getAttributeTypes() const
{
    return {"bit", "varchar(255)", "integer", "datetime", "float"};
}

bool TBriskSyncDAOPluginBasePervasive::addColumn(const QString& tableName, const QString& columnName,
                                                 const QString& columnType, bool /*nullable*/)
{
    return tryExecute(
        QString("ALTER TABLE %1 ADD COLUMN %2 %3 NULL").arg(identifier(tableName), identifier(columnName), columnType));
}

bool TBriskSyncDAOPluginBasePervasive::dropColumn(const QString& tableName, const QString& columnName)
{
    return tryExecute(QString("ALTER TABLE %1 DROP COLUMN %2").arg(identifier(tableName), identifier(columnName)));
}

// Keys and indexes.

QStringList TBriskSyncDAOPluginBasePervasive::indexNames(const QString& tableName)
{
    return columnValues("CALL psp_indexes( , " + escapeString(tableName) + ')', "INDEX_NAME");
}

bool TBriskSyncDAOPluginBasePervasive::hasPrimaryKey(const QString& tableName)
{
    return !indexNames(tableName).isEmpty();
}

bool TBriskSyncDAOPluginBasePervasive::addPrimaryKey(const QString& tableName, const QString& keyName)
{
    try {
        if (hasPrimaryKey(tableName))
            return true;
    } catch (const Error& error) {
        DebugNamed("The indexes of " + tableName + " could not be listed: " + error.message());
        return false;
    }
    return tryExecute(QString("CREATE UNIQUE INDEX %1 ON %2(%3)")
                          .arg(escapeColumnName("PK_" + normalizeName(tableName)), escapeTableName(tableName),
                               escapeColumnName(keyName)));
}

bool TBriskSyncDAOPluginBasePervasive::addIndex(const QString& tableName, const QString& indexName, const QString& keys,
                                                bool unique)
{
    const QStringList existing = indexNames(tableName);
    // Some databases list the index under a name that includes its table's.
    if (existing.contains(indexName, Qt::CaseInsensitive)
        || existing.contains('I' + tableName + indexName, Qt::CaseInsensitive))
        return true;
    return tryExecute(QString("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(unique ? "UNIQUE " : "", escapeColumnName(indexName), escapeTableName(tableName), keys));
}

// The support tables.

bool TBriskSyncDAOPluginBasePervasive::CreateSyncDatabaseTables(const QString& /*imageDetailTable*/,
                                                                const QString& /*departmentTableName*/,
                                                                bool /*verbose*/, bool /*debugLogging*/)
{
    Debug("Starting pervasive CreateSyncDatabaseTables");
    return attemptOrDebug("hit EXCEPTION during pervasive CreateSyncDatabaseTables: ", [&] {
        createIfMissing(quendor);
        attemptOrDebug("ERROR during ZEVMail creation routine: ", [this] { createZevMailTables(); });
        attemptOrDebug("ERROR during VEL creation routine: ", [this] { CreateVelTable(); });
        createProductTables();
        ensureTableWithId(exchange);
    });
}

void TBriskSyncDAOPluginBasePervasive::createZevMailTables()
{
    for (const TableDefinition& table : {mailer, mailerTemplates.named(getTableName(mailerTemplates.name))})
        attemptOrDebug("Error whilst creating " + table.name + " table: ", [&] { createIfMissing(table); });
}

void TBriskSyncDAOPluginBasePervasive::createAttributeTable(const QString& columns)
{
    const QString name = VELTableName();
    Debug(TableExists(name) ? name + " already exists.." : "Creating VEL table with name: " + name);
    createIfMissing({name, columns});
    addIndex(name, "Itm", "ItemID", true);
}

bool TBriskSyncDAOPluginBasePervasive::ensureTableWithId(const TableDefinition& table)
{
    if (TableExists(table.name))
        return true;
    try {
        Log("Creating " + table.name + " Table");
        execute(createTableSQL(table));
    } catch (const Error& error) {
        Log("Creating " + error.message() + " Table");
        return false;
    }
    addPrimaryKey(table.name, "ID");
    return true;
}

// The synchronisation service's side.

QString TBriskSyncDAOPluginBasePervasive::formatInternalTableName(const QString& tableName,
                                                                  const QString& profileName) const
{
    return navTablePrefix() + crc32Hex(normalizeName(profileName) + '_' + normalizeName(tableName));
}

bool TBriskSyncDAOPluginBasePervasive::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                                        const QString& tableType, const QString& realTableName)
{
    const bool hasTextKey = realTableName == "PRODUCTIMAGES" || realTableName == "PRODUCTNAVIGATION";
    const QString columns = QString("CheckSumID %1 NOT NULL, %2Checksum %3 NOT NULL, PRIMARY KEY (CheckSumID)")
                                .arg(hasTextKey ? "varchar(250)" : "integer",
                                     tableType == "IMAGE" ? "PictureStates varchar(150) NOT NULL, " : "",
                                     checksumField.isEmpty() ? "varchar(250)" : "TIMESTAMP");
    return tryExecute(createTableSQL({tableName, columns}));
}

QString TBriskSyncDAOPluginBasePervasive::checksumToString(const QString& checksum, FieldType type) const
{
    // Float stands for the engine's single as well as its double.
    if (kindOf(type) == FieldKind::Integer || type == FieldType::Float
        || connection().connectionString().contains("PervasiveOLEDB", Qt::CaseInsensitive))
        return checksum;
    return "CONVERT(" + checksum + ", SQL_LONGVARCHAR)";
}

bool TBriskSyncDAOPluginBasePervasive::loadSelectQuery(const QString& qualifiedChecksumField, const QString& cacheTable,
                                                       QString& sql, TBriskSelectQueryType /*type*/) const
{
    // Each "%s" is left for the caller.
    sql = QString("SELECT %s as %s, %1.Checksum as Checksum FROM %1 RIGHT JOIN %s ON %2=%s %s %s %s %s, %1.Checksum")
              .arg(cacheTable, qualifiedChecksumField);
    return true;
}

} // namespace velmark
