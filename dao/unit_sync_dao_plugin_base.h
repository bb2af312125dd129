#pragma once

#include "dao/plugins/schema.h"
#include "dao/unit_debugger.h"
#include "dao/unit_sync_dao_types.h"
#include "platform/data/dataset.h"

namespace velmark {

/// The text in lower case with nothing but its digits and the letters a to z.
QString normalizeName(const QString& text);
/// The CRC-32 of the text as eight hexadecimal digits.
QString crc32Hex(const QString& text);

/// One engine's SQL dialect, and the support tables and hooks of one POS product on it.
///
/// Schema work runs at every connection, so each step must be harmless when it is repeated.
class TBriskSyncDAOPluginBase
{
public:
    /// The debug log may be null.
    TBriskSyncDAOPluginBase(Connection& connection, TblAppDebugger* debugger, TBriskSyncDAOFuncExists tableExists);
    virtual ~TBriskSyncDAOPluginBase() = default;
    Q_DISABLE_COPY_MOVE(TBriskSyncDAOPluginBase)

    void setLogger(TBriskLogFunction logger) { m_logger = std::move(logger); }
    virtual QString myName() const = 0;
    virtual QString databaseType() const { return "UNKNOWN"; }
    /// Sets the connection up, once, after the plugin was chosen.
    virtual void initialize() {}
    /// The version of The General Store's database; 0 for any other.
    virtual int GetTGSVersion() { return 0; }

    // Statements.
    /// Sends the text as it stands, and throws when it fails.
    bool execute(const QString& query, bool loggingEnabled = true);
    /// Logs a failure and returns false.
    bool tryExecute(const QString& query, bool loggingEnabled = true);
    /// The server's message for the last statement that tryExecute() saw fail.
    const QString& lastFailure() const { return m_lastFailure; }
    void forgetFailure() { m_lastFailure.clear(); }
    /// In seconds.
    virtual int getDefaultCommandTimeout() const { return 30; }

    // The dialect.
    virtual QString escapeTableName(const QString& tableName) const { return escapeColumnName(tableName); }
    virtual QString escapeColumnName(const QString& columnName) const = 0;
    virtual QString escapeString(const QString& text) const;
    /// A literal of the date and time at their face value.
    virtual QString formatDate(const QDateTime& date) const;
    virtual QString caseInsensitiveColumn(const QString& value) const { return value; }
    virtual QString concatenate(const QStringList& expressions) const;
    virtual QString columnLengthSQL(const QString& columnName) const;
    /// The table as a read that must not wait for locks names it.
    virtual QString withNoLock(const QString& escapedTableName) const { return escapedTableName; }
    /// The cheapest statement that proves the connection.
    virtual QString connectionPresentSQL() const { return "SELECT 0"; }
    virtual bool supportsRightOuterJoin() const { return true; }
    virtual bool supportsLimit() const { return false; }

    // Tables.
    /// False leaves the listing to the connection.
    virtual bool GetTableNames(QStringList& /*tableList*/) { return false; }
    virtual QString VELTableName() const { return "briskorb_veltable"; }
    /// The name under which a support table exists in this database.
    virtual QString getTableName(const QString& tableName) const { return tableName; }
    virtual QString prefixNavTable(const QString& name) const { return navTablePrefix() + name; }
    /// Creates or upgrades every support table.
    virtual bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName,
                                          bool verbose, bool debugLogging) = 0;
    /// Creates or upgrades the attribute table and what belongs to it.
    virtual void CreateVelTable() = 0;
    virtual void createZevMailTables() = 0;
    /// False when the tables could not be made, or the plugin has no further navigation structures.
    virtual bool CreateProductNavigationTables(const QString& /*type*/) { return false; }
    virtual bool RenameTable(const QString& /*oldName*/, const QString& /*newName*/) { return false; }
    virtual bool DropTable(const QString& tableName);
    virtual bool hasPrimaryKey(const QString& /*tableName*/) { return false; }
    virtual bool addPrimaryKey(const QString& tableName, const QString& keyName) = 0;
    virtual bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) = 0;
    /// Removes what the plugin put among the POS's own objects.
    virtual bool ExecuteDatabaseUninstall() { return true; }

    // Columns.
    /// A query with a row per column: name, xtype (SQL Server's type code on every engine), table_name, type, length.
    virtual QString getTablesColumnsSQL(const QStringList& tableNames) = 0;
    virtual QString getTableColumnsSQL(const QString& tableName) { return getTablesColumnsSQL({tableName}); }
    virtual bool fieldIsInTable(const QString& fieldName, const QString& tableName);
    virtual TBriskDAOAttributeTypes getAttributeTypes() const = 0;
    /// The column is always nullable, since the table may have rows.
    virtual bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                           bool nullable);
    virtual bool dropColumn(const QString& tableName, const QString& columnName);

    // Hooks around the item list.
    virtual void DoVelBeforeLoadItems() {}
    /// Comes again after every requery.
    virtual void afterVELDatasetOpens(DataSet& /*items*/) {}
    virtual void DoPostCommitVELTransaction() {}
    virtual bool RefreshDatasetAfterBatchCommit() const { return true; }

    // The synchronisation service's settings and checksum caches.
    virtual bool updateSyncProperty(const QString& /*key*/, const QString& /*value*/) { return false; }
    virtual QString formatInternalTableName(const QString& tableName, const QString& profileName) const;
    /// The cache holds dates when a checksum field is named, and picture states too when its type is "IMAGE".
    virtual bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                                  const QString& realTableName) = 0;
    virtual bool migrateSyncChecksumIDToInteger(const QString& /*tableName*/) { return false; }
    virtual QString checksumToString(const QString& checksum, FieldType /*type*/) const { return checksum; }
    /// True when the plugin replaced `sql` by a template of its own.
    virtual bool loadSelectQuery(const QString& qualifiedChecksumField, const QString& cacheTable, QString& sql,
                                 TBriskSelectQueryType type) const;

    // Web orders and their mail.
    /// Stores the order and, when it asks for one, queues its thank-you mail. Logs a failure and returns false.
    bool insertWebOrder(const TBrisklaneWebOrder& order);
    /// Stores the details that the XML of an inserted order holds.
    virtual bool parseWebOrder(const TBrisklaneWebOrder& /*order*/) { return false; }
    virtual bool UpdateUnprocessedQuantityCount() { return false; }
    /// The columns of an order line, with a comma after the last.
    virtual QString GetWebOrderDetailColumnSQL(const QString& tableName) const;
    /// Throws an Error unless the ID is a whole number.
    virtual QString getPackingListItemsSQLByExchangeID(const QString& exchangeId, const QString& orderByClause) const;
    /// Empty when the plugin cannot queue mail.
    virtual QString insertZevMailSQL(const QString& templateName, int webOrderId, const QString& toEmail,
                                     const QString& engineVars) const;
    /// The mail that waits to be sent. It takes the parameters NumRetries and Status.
    virtual QString getMailerQuerySQL() const;
    /// The address of the store that sends the mail; empty when the plugin does not know it.
    virtual QString getZevMailStoreSQL() const { return {}; }

protected:
    static constexpr QColor progressColour{128, 0, 128};
    static constexpr QColor errorColour{255, 0, 0};

    Connection& connection() const { return m_connection; }
    bool TableExists(const QString& tableName) const { return m_tableExists(tableName); }
    /// The value of the first key that ends in this text.
    QString connectionStringValue(const QString& key) const;
    /// Runs a statement with parameters, which is not logged, and returns the number of rows affected.
    qint64 executeWith(const QString& statement, const Parameters& parameters);
    /// One column of a query's result, as texts.
    QStringList columnValues(const QString& query, const QString& columnName);

    void Debug(const QString& message) const;
    /// Debug(), with the plugin's name before the text.
    void DebugNamed(const QString& message) const;
    void Log(const QString& message, const QColor& colour = progressColour) const;
    /// Both run the step and are false when it throws an Error, whose message they write after the text.
    bool attemptOrDebug(const QString& failureText, const std::function<void()>& step) const;
    bool attemptOrLog(const QString& failureText, const QColor& colour, const std::function<void()>& step) const;

    /// The name bare when it is a plain identifier, else in the dialect's quotes.
    QString identifier(const QString& name) const;
    /// The texts as literals between commas.
    QString literalList(const QStringList& texts) const;

    // Steps of the schema work. They log a failing statement and go on.
    virtual QString createTableSQL(const TableDefinition& table) const;
    /// Makes a missing table with its key and indexes. False when it is still missing.
    bool createIfMissing(const TableDefinition& table);
    void addIndexes(const TableDefinition& table);
    /// An engine that cannot guard the statement refuses it, harmlessly, once the column is there.
    virtual bool addColumnIfMissing(const QString& tableName, const ColumnDefinition& column);
    void addColumnsIfMissing(const QString& tableName, const std::vector<ColumnDefinition>& columns);
    /// Gives the attribute table the two key columns of a navigation structure.
    void addNavigationColumns(const QString& type);
    virtual QString navTablePrefix() const { return "Brisklane_"; }

    // Steps of insertWebOrder().
    /// Inserts the order's row into Exchange and returns the number of rows affected.
    virtual qint64 insertExchangeRow(const TBrisklaneWebOrder& order);
    /// What the column Exchange.Data takes.
    virtual QVariant exchangeData(const QString& xml) const { return xml; }
    virtual QString getThankYouMailSQL(const TBrisklaneWebOrder& order) const;
    /// Queues a mail per thank-you template. `orderId` is an expression, over the tables of `join` if need be.
    QString queueThankYouMailSQL(const QString& orderId, const QString& join = {}) const;

private:
    Connection& m_connection;
    TblAppDebugger* m_debugger;
    TBriskSyncDAOFuncExists m_tableExists;
    TBriskLogFunction m_logger;
    QString m_lastFailure;
};

} // namespace velmark
