#pragma once

#include "dao/plugins/server_plugin.h"

namespace velmark {

/// The Transact-SQL dialect and the support tables that every SQL Server database gets.
class TBriskSyncDAOPluginBaseMSSQL : public ServerPlugin
{
public:
    using ServerPlugin::ServerPlugin;

    QString myName() const override { return "MSSQLBase"; }
    QString databaseType() const override { return "MSSQL"; }

    QString escapeColumnName(const QString& columnName) const override;
    QString escapeString(const QString& text) const override;
    QString withNoLock(const QString& escapedTableName) const override { return escapedTableName + " WITH (NOLOCK) "; }

    /// Throws when the table Exchange, or the debug log's, cannot be made.
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void CreateVelTable() override;
    void createZevMailTables() override;
    bool RenameTable(const QString& oldName, const QString& newName) override;
    bool addPrimaryKey(const QString& tableName, const QString& keyName) override;
    bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) override;

    /// Throws an Error for an empty list.
    QString getTablesColumnsSQL(const QStringList& tableNames) override;
    bool fieldIsInTable(const QString& fieldName, const QString& tableName) override;
    bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                   bool nullable) override;
    bool dropColumn(const QString& tableName, const QString& columnName) override;

    bool updateSyncProperty(const QString& key, const QString& value) override;
    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName) override;
    bool migrateSyncChecksumIDToInteger(const QString& tableName) override;

    bool UpdateUnprocessedQuantityCount() override;
    QString insertZevMailSQL(const QString& templateName, int webOrderId, const QString& toEmail,
                             const QString& engineVars) const override;

protected:
    bool addColumnIfMissing(const QString& tableName, const ColumnDefinition& column) override;
    NavigationTables navigationTables() const override;
    QString velTableCreateSQL() const override;
    void createWebOrderTable() override;
    AddressRule addressRule() const override { return AddressRule::LastOfEachType; }

    /// The names of all the standard attributes.
    static QStringList defaultVelAttributes();
    /// Adds the columns of standard attributes, such as "WebPrice". Other names add nothing.
    void addVelAttributes(const QStringList& names);
    /// The map between the POS's text keys and the web store's numbers.
    void createIdsTable();
    /// Runs the statements until one fails.
    bool tryExecuteAll(const QStringList& statements, bool loggingEnabled);
    QString renameColumnSQL(const QString& tableName, const QString& oldName, const QString& newName) const;

private:
    QString columnGuardSQL(const QString& tableName, const ColumnDefinition& column) const;
    QString keyGuardSQL(const QString& tableName, const QString& keys) const;
    QString addKeySQL(const QString& tableName, const QString& keys) const;
    void createOrThrow(const TableDefinition& table);
    void createOrUpgrade(const TableDefinition& table, const std::vector<ColumnDefinition>& laterColumns);
    void createQuendorTable();
    void createTzpSettingsTable();
};

} // namespace velmark
