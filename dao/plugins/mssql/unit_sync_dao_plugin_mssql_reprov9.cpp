#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_reprov9.h"

#include "dao/plugins/mssql/mssql_reprov9_tables.h"
#include "dao/plugins/mssql/mssql_support_tables.h"
#include "dao/plugins/retail_pro.h"

namespace velmark {

QString TBriskSyncDAOPluginMSSQLReproV9::VELTableName() const
{
    return retailpro::attributeTable;
}

QString TBriskSyncDAOPluginMSSQLReproV9::velTableCreateSQL() const
{
    return createTableSQL(mssql::reprov9::attributes.named(VELTableName()));
}

bool TBriskSyncDAOPluginMSSQLReproV9::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                               const QString& departmentTableName, bool verbose,
                                                               bool debugLogging)
{
    const bool created = TBriskSyncDAOPluginBaseMSSQL::CreateSyncDatabaseTables(imageDetailTable, departmentTableName,
                                                                                verbose, debugLogging);
    createPosTables();
    return created;
}

void TBriskSyncDAOPluginMSSQLReproV9::createPosTables()
{
    for (const TableDefinition& table : mssql::reprov9::mainTables)
        createIfMissing(table);
    seedTenders();
    createIfMissing(mssql::reprov9::itemDynamic);
    registerLinkedServer();
    for (const TableDefinition& table : mssql::reprov9::storeAndPriceTables)
        createIfMissing(table);
    addColumnIfMissing("Exchange", {"OrderNumber", "INT NOT NULL DEFAULT 0"});
}

void TBriskSyncDAOPluginMSSQLReproV9::seedTenders()
{
    createIfMissing(mssql::tender);
    // The primary key refuses a row that is there already.
    for (const auto& [id, name] : retailpro::v9Tenders)
        tryExecute(
            QString("INSERT INTO Tender (Name, ID) VALUES (%1, %2)").arg(escapeString(name), QString::number(id)));
}

void TBriskSyncDAOPluginMSSQLReproV9::registerLinkedServer()
{
    const QString user = qEnvironmentVariable("VELMARK_RPROODS_USER");
    const QString password = qEnvironmentVariable("VELMARK_RPROODS_PASSWORD");
    if (user.isEmpty() || password.isEmpty()) {
        DebugNamed("The linked server RPROODS is not registered, because no login is set for it.");
        return;
    }
    tryExecute("EXEC sp_addlinkedserver 'RPROODS', 'Oracle', 'OraOLEDB.Oracle', 'RPROODS', NULL, NULL, NULL");
    try {
        // As a parameter, the password is in no statement that could be logged.
        executeWith("EXEC sp_addlinkedsrvlogin 'RPROODS', 'False', NULL, :user, :password",
                    {{"user", user}, {"password", password}});
    } catch (const Error& error) {
        DebugNamed("The login of the linked server RPROODS was not added: "
                   + error.message().replace(password, "**********"));
    }
}

QString TBriskSyncDAOPluginMSSQLReproV9::formatInternalTableName(const QString& tableName,
                                                                 const QString& profileName) const
{
    return retailpro::internalTableName(tableName, profileName);
}

QString TBriskSyncDAOPluginMSSQLReproV9::getPackingListItemsSQLByExchangeID(const QString& exchangeId,
                                                                            const QString& orderByClause) const
{
    return retailpro::packingListSQL(*this, exchangeId, orderByClause);
}

} // namespace velmark
