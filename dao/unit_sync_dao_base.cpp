#include "dao/unit_sync_dao_base.h"

#include "dao/plugins/plugin_choice.h"
#include "dao/plugins/sql_text.h"

#include <QRegularExpression>

#include <utility>

namespace velmark {

TBriskSyncDAOBase::TBriskSyncDAOBase(TBriskLogFunction logFunction, TblAppDebugger& debugger)
    : m_logger(std::move(logFunction))
    , m_debugger(debugger)
{}

TBriskSyncDAOBase::~TBriskSyncDAOBase() = default;

void TBriskSyncDAOBase::reconfigure(Connection& connection)
{
    m_tablesReloaded = false;
    if (std::exchange(m_connection, &connection) != &connection)
        m_plugin.reset();
    const QString previous = std::exchange(m_lastConnectionString, connection.connectionString());
    // A choice that failed left no plugin, and is made again even for the same string.
    if (connection.isOpen() && (!m_plugin || previous != m_lastConnectionString))
        replacePlugin();
}

void TBriskSyncDAOBase::replacePlugin()
{
    m_plugin.reset();
    m_plugin = choosePlugin(*m_connection, &m_debugger, [this](const QString& name) { return tableExists(name); });
    m_plugin->setLogger(m_logger);
    if (!AutoInitialize)
        return;
    m_debugger.debug("Using DAO plugin: " + m_plugin->myName());
    m_plugin->initialize();
    if (!m_tablesReloaded)
        reloadTables();
}

TBriskSyncDAOPluginBase& TBriskSyncDAOBase::plugin() const
{
    if (!m_plugin)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "No database is connected.");
    return *m_plugin;
}

bool TBriskSyncDAOBase::IsMSSQLConnection() const
{
    return m_plugin && databaseType() == "MSSQL";
}

bool TBriskSyncDAOBase::IsPervasiveConnection() const
{
    return m_plugin && databaseType() == "PERVASIVE";
}

QString TBriskSyncDAOBase::databaseType() const
{
    return plugin().databaseType().toUpper();
}

// The cache of table names.

const QStringList& TBriskSyncDAOBase::TableList()
{
    if (!m_tablesReloaded)
        reloadTables();
    return m_tableList;
}

bool TBriskSyncDAOBase::tableExists(const QString& tableName)
{
    return TableList().contains(tableName, Qt::CaseInsensitive);
}

void TBriskSyncDAOBase::reloadTables()
{
    if (!m_connection)
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, "No database is connected.");
    if (!m_plugin || !m_plugin->GetTableNames(m_tableList))
        m_tableList = m_connection->tableNames();
    m_tablesReloaded = true;
}

bool TBriskSyncDAOBase::CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName,
                                                 bool verbose, bool debugLogging)
{
    const auto forgetTables = qScopeGuard([this] { m_tablesReloaded = false; });
    return plugin().CreateSyncDatabaseTables(imageDetailTable, departmentTableName, verbose, debugLogging);
}

bool TBriskSyncDAOBase::CreateProductNavigationTables(const QString& type)
{
    // Even a failure may have made some of the tables.
    const auto forgetTables = qScopeGuard([this] { m_tablesReloaded = false; });
    return plugin().CreateProductNavigationTables(type);
}

bool TBriskSyncDAOBase::RenameTable(const QString& oldName, const QString& newName)
{
    if (!plugin().RenameTable(oldName, newName))
        return false;
    m_tablesReloaded = false;
    return true;
}

bool TBriskSyncDAOBase::CreateCacheTable(const QString& tableName, const QString& checksumField,
                                         const QString& tableType, const QString& realTableName)
{
    if (!plugin().CreateCacheTable(tableName, checksumField, tableType, realTableName))
        return false;
    if (!m_tableList.contains(tableName, Qt::CaseInsensitive))
        m_tableList.append(tableName);
    return true;
}

bool TBriskSyncDAOBase::DropTable(const QString& tableName)
{
    try {
        if (!refusalNoted([&] { return plugin().DropTable(tableName); }))
            return false;
    } catch (const Error& error) {
        m_lastError = error.message();
        return false;
    }
    m_tableList.removeIf([&](const QString& name) { return name.compare(tableName, Qt::CaseInsensitive) == 0; });
    return true;
}

// What the facade adds to its plugin.

bool TBriskSyncDAOBase::isInternalTableName(const QString& tableName)
{
    const QString name = tableName.toLower();
    return name.startsWith("quendor_") || name.startsWith("zevsync_") || name.startsWith("zev_");
}

QString TBriskSyncDAOBase::escapeStringList(const QStringList& texts) const
{
    static const QRegularExpression needsQuotes(R"([\x00- ,"])");
    QStringList items;
    for (const QString& text : texts) {
        const QString literal = escapeString(text);
        items.append(literal.contains(needsQuotes) ? sql::enclosed(literal, '"', '"') : literal);
    }
    return items.join(',');
}

QString TBriskSyncDAOBase::getWebOrdersSQL(int exchangeId)
{
    const QString choice = exchangeId >= 1 ? QString("Exchange.ID = %1").arg(exchangeId)
                                           : QString("Exchange.Status BETWEEN :FromStatus AND :ToStatus");
    return QString(R"(
        SELECT Exchange.*, w.weborderfullname, w.webordershipping, w.webordersource, w.marketplaceordernumber,
            w.webordershipstate, w.printedpicklist,
            CONVERT(varchar(19), Exchange.DateCreated, 120) AS DateCreatedText,
            CASE Exchange.Status WHEN 0 THEN 'Unprocessed' WHEN 2 THEN 'Cancelled' WHEN 3 THEN 'Refunded'
                ELSE 'Processed' END AS StatusText
        FROM Exchange LEFT JOIN brisklane_weborder w ON w.weborderid = Exchange.ID
        WHERE Exchange.ProcessorCode = 'BriskOrb' AND %1
        ORDER BY Exchange.DateCreated DESC, Exchange.ID DESC)")
        .arg(choice);
}

bool TBriskSyncDAOBase::insertZevMail(const QString& templateName, int webOrderId, const QString& toEmail,
                                      const QString& engineVars)
{
    m_debugger.debug("Injecting " + templateName + ".xml email in to Zev Mail queue ...");
    const QString statement = plugin().insertZevMailSQL(templateName, webOrderId, toEmail, engineVars);
    return !statement.isEmpty() && tryExecute(statement);
}

// What it only forwards.

QString TBriskSyncDAOBase::myName() const
{
    return plugin().myName();
}

int TBriskSyncDAOBase::GetTGSVersion()
{
    return plugin().GetTGSVersion();
}

QString TBriskSyncDAOBase::VELTableName() const
{
    return plugin().VELTableName();
}

bool TBriskSyncDAOBase::ExecuteDatabaseUninstall()
{
    return plugin().ExecuteDatabaseUninstall();
}

QString TBriskSyncDAOBase::getTableColumnsSQL(const QString& tableName)
{
    return plugin().getTableColumnsSQL(tableName);
}

QString TBriskSyncDAOBase::getTablesColumnsSQL(const QStringList& tableNames)
{
    return plugin().getTablesColumnsSQL(tableNames);
}

bool TBriskSyncDAOBase::fieldIsInTable(const QString& fieldName, const QString& tableName)
{
    return plugin().fieldIsInTable(fieldName, tableName);
}

TBriskDAOAttributeTypes TBriskSyncDAOBase::getAttributeTypes() const
{
    return plugin().getAttributeTypes();
}

bool TBriskSyncDAOBase::addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                                  bool nullable)
{
    return refusalNoted([&] { return plugin().addColumn(tableName, columnName, columnType, nullable); });
}

bool TBriskSyncDAOBase::dropColumn(const QString& tableName, const QString& columnName)
{
    return refusalNoted([&] { return plugin().dropColumn(tableName, columnName); });
}

/// A plugin that only answers false has logged the server's message, which the caller must still be able to show.
bool TBriskSyncDAOBase::refusalNoted(const std::function<bool()>& step)
{
    plugin().forgetFailure();
    if (step())
        return true;
    m_lastError = plugin().lastFailure().isEmpty() ? QString("The database gave no reason.") : plugin().lastFailure();
    return false;
}

QString TBriskSyncDAOBase::escapeTableName(const QString& tableName) const
{
    return plugin().escapeTableName(tableName);
}

QString TBriskSyncDAOBase::escapeColumnName(const QString& columnName) const
{
    return plugin().escapeColumnName(columnName);
}

QString TBriskSyncDAOBase::escapeString(const QString& text) const
{
    return plugin().escapeString(text);
}

QString TBriskSyncDAOBase::getTableName(const QString& tableName) const
{
    return plugin().getTableName(tableName);
}

QString TBriskSyncDAOBase::caseInsensitiveColumn(const QString& value) const
{
    return plugin().caseInsensitiveColumn(value);
}

QString TBriskSyncDAOBase::concatenate(const QStringList& expressions) const
{
    return plugin().concatenate(expressions);
}

QString TBriskSyncDAOBase::withNoLock(const QString& escapedTableName) const
{
    return plugin().withNoLock(escapedTableName);
}

QString TBriskSyncDAOBase::columnLengthSQL(const QString& columnName) const
{
    return plugin().columnLengthSQL(columnName);
}

QString TBriskSyncDAOBase::formatDate(const QDateTime& date) const
{
    return plugin().formatDate(date);
}

QString TBriskSyncDAOBase::connectionPresentSQL() const
{
    return plugin().connectionPresentSQL();
}

bool TBriskSyncDAOBase::supportsRightOuterJoin() const
{
    return plugin().supportsRightOuterJoin();
}

bool TBriskSyncDAOBase::supportsLimit() const
{
    return plugin().supportsLimit();
}

int TBriskSyncDAOBase::getDefaultCommandTimeout() const
{
    return plugin().getDefaultCommandTimeout();
}

bool TBriskSyncDAOBase::execute(const QString& query, bool loggingEnabled)
{
    return plugin().execute(query, loggingEnabled);
}

bool TBriskSyncDAOBase::tryExecute(const QString& query, bool loggingEnabled)
{
    return plugin().tryExecute(query, loggingEnabled);
}

void TBriskSyncDAOBase::DoVelBeforeLoadItems()
{
    plugin().DoVelBeforeLoadItems();
}

void TBriskSyncDAOBase::afterVELDatasetOpens(DataSet& items)
{
    plugin().afterVELDatasetOpens(items);
}

void TBriskSyncDAOBase::DoPostCommitVELTransaction()
{
    plugin().DoPostCommitVELTransaction();
}

bool TBriskSyncDAOBase::RefreshDatasetAfterBatchCommit() const
{
    return plugin().RefreshDatasetAfterBatchCommit();
}

bool TBriskSyncDAOBase::updateSyncProperty(const QString& key, const QString& value)
{
    return plugin().updateSyncProperty(key, value);
}

QString TBriskSyncDAOBase::formatInternalTableName(const QString& tableName, const QString& profileName) const
{
    return plugin().formatInternalTableName(tableName, profileName);
}

bool TBriskSyncDAOBase::migrateSyncChecksumIDToInteger(const QString& tableName)
{
    return plugin().migrateSyncChecksumIDToInteger(tableName);
}

QString TBriskSyncDAOBase::checksumToString(const QString& checksum, FieldType type) const
{
    return plugin().checksumToString(checksum, type);
}

bool TBriskSyncDAOBase::loadSelectQuery(const QString& qualifiedChecksumField, const QString& cacheTable, QString& sql,
                                        TBriskSelectQueryType type) const
{
    return plugin().loadSelectQuery(qualifiedChecksumField, cacheTable, sql, type);
}

bool TBriskSyncDAOBase::insertWebOrder(const TBrisklaneWebOrder& order)
{
    return plugin().insertWebOrder(order);
}

bool TBriskSyncDAOBase::parseWebOrder(const TBrisklaneWebOrder& order)
{
    return plugin().parseWebOrder(order);
}

bool TBriskSyncDAOBase::UpdateUnprocessedQuantityCount()
{
    return plugin().UpdateUnprocessedQuantityCount();
}

QString TBriskSyncDAOBase::GetWebOrderDetailColumnSQL(const QString& tableName) const
{
    return plugin().GetWebOrderDetailColumnSQL(tableName);
}

QString TBriskSyncDAOBase::getPackingListItemsSQLByExchangeID(const QString& exchangeId,
                                                              const QString& orderByClause) const
{
    return plugin().getPackingListItemsSQLByExchangeID(exchangeId, orderByClause);
}

QString TBriskSyncDAOBase::getMailerQuerySQL() const
{
    return plugin().getMailerQuerySQL();
}

QString TBriskSyncDAOBase::getZevMailStoreSQL() const
{
    return plugin().getZevMailStoreSQL();
}

} // namespace velmark
