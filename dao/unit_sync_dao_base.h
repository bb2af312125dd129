#pragma once

#include "dao/unit_debugger.h"
#include "dao/unit_sync_dao_types.h"
#include "platform/data/dataset.h"

#include <functional>
#include <memory>

namespace velmark {

class TBriskSyncDAOPluginBase;

/// The facade through which the program talks SQL: it picks the plugin that fits the database and forwards to it.
///
/// An operation that needs the plugin throws an Error while there is none. TBriskSyncDAOPluginBase describes the
/// operations that are only forwarded.
class TBriskSyncDAOBase
{
public:
    TBriskSyncDAOBase(TBriskLogFunction logFunction, TblAppDebugger& debugger);
    ~TBriskSyncDAOBase();
    Q_DISABLE_COPY_MOVE(TBriskSyncDAOBase)

    /// A newly chosen plugin is initialised at once.
    bool AutoInitialize = false;

    /// Chooses the plugin, unless the connection string is the one it was last given.
    void reconfigure(Connection& connection);
    bool IsMSSQLConnection() const;
    bool IsPervasiveConnection() const;
    QString myName() const;
    QString databaseType() const;
    int GetTGSVersion();

    // Tables.
    const QStringList& TableList();
    bool tableExists(const QString& tableName);
    void reloadTables();
    QString VELTableName() const;
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging);
    bool CreateProductNavigationTables(const QString& type);
    bool RenameTable(const QString& oldName, const QString& newName);
    /// Never throws: the message of an exception goes to lastError().
    bool DropTable(const QString& tableName);
    /// The server's message for the last refusal that was only answered with false.
    const QString& lastError() const { return m_lastError; }
    bool ExecuteDatabaseUninstall();

    // Columns.
    QString getTableColumnsSQL(const QString& tableName);
    QString getTablesColumnsSQL(const QStringList& tableNames);
    bool fieldIsInTable(const QString& fieldName, const QString& tableName);
    TBriskDAOAttributeTypes getAttributeTypes() const;
    /// Depending on the engine, these two either throw or return false when the statement fails; then lastError()
    /// has the server's message.
    bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType, bool nullable);
    bool dropColumn(const QString& tableName, const QString& columnName);

    // The dialect.
    QString escapeTableName(const QString& tableName) const;
    QString escapeColumnName(const QString& columnName) const;
    QString escapeString(const QString& text) const;
    /// The texts as literals between commas; one that holds a blank, a comma or a double quote is in double quotes.
    QString escapeStringList(const QStringList& texts) const;
    QString getTableName(const QString& tableName) const;
    QString caseInsensitiveColumn(const QString& value) const;
    /// The SQL expression that joins these text expressions.
    QString concatenate(const QStringList& expressions) const;
    QString withNoLock(const QString& escapedTableName) const;
    QString columnLengthSQL(const QString& columnName) const;
    QString formatDate(const QDateTime& date) const;
    QString connectionPresentSQL() const;
    bool supportsRightOuterJoin() const;
    bool supportsLimit() const;
    int getDefaultCommandTimeout() const;

    // Statements.
    /// Throws when the statement fails.
    bool execute(const QString& query, bool loggingEnabled = true);
    /// Logs a failure and returns false.
    bool tryExecute(const QString& query, bool loggingEnabled = true);

    // Hooks around the item list.
    void DoVelBeforeLoadItems();
    void afterVELDatasetOpens(DataSet& items);
    void DoPostCommitVELTransaction();
    bool RefreshDatasetAfterBatchCommit() const;

    // The synchronisation service's settings and checksum caches.
    bool updateSyncProperty(const QString& key, const QString& value);
    static bool isInternalTableName(const QString& tableName);
    QString formatInternalTableName(const QString& tableName, const QString& profileName) const;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName);
    bool migrateSyncChecksumIDToInteger(const QString& tableName);
    QString checksumToString(const QString& checksum, FieldType type) const;
    bool loadSelectQuery(const QString& qualifiedChecksumField, const QString& cacheTable, QString& sql,
                         TBriskSelectQueryType type) const;

    // Web orders and their mail.
    bool insertWebOrder(const TBrisklaneWebOrder& order);
    bool parseWebOrder(const TBrisklaneWebOrder& order);
    bool UpdateUnprocessedQuantityCount();
    /// SQL Server's query for one order or, below 1, for those between the parameters FromStatus and ToStatus.
    static QString getWebOrdersSQL(int exchangeId);
    QString GetWebOrderDetailColumnSQL(const QString& tableName) const;
    QString getPackingListItemsSQLByExchangeID(const QString& exchangeId, const QString& orderByClause) const;
    bool insertZevMail(const QString& templateName, int webOrderId, const QString& toEmail, const QString& engineVars);
    QString getMailerQuerySQL() const;
    QString getZevMailStoreSQL() const;

private:
    TBriskSyncDAOPluginBase& plugin() const;
    void replacePlugin();
    bool refusalNoted(const std::function<bool()>& step);

    TBriskLogFunction m_logger;
    TblAppDebugger& m_debugger;
    Connection* m_connection = nullptr;
    QString m_lastConnectionString;
    std::unique_ptr<TBriskSyncDAOPluginBase> m_plugin;
    QStringList m_tableList;
    bool m_tablesReloaded = false;
    QString m_lastError;
};

} // namespace velmark
