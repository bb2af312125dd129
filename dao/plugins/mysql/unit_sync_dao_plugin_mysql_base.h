#pragma once

#include "dao/plugins/server_plugin.h"

namespace velmark {

/// The MySQL dialect and its support tables. A table that exists is never upgraded.
class TBriskSyncDAOPluginBaseMYSQL : public ServerPlugin
{
public:
    using ServerPlugin::ServerPlugin;

    QString myName() const override { return "MYSQLBase"; }
    QString databaseType() const override { return "MYSQL"; }

    QString escapeColumnName(const QString& columnName) const override;
    QString escapeString(const QString& text) const override;
    QString concatenate(const QStringList& expressions) const override;
    bool supportsLimit() const override { return true; }

    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void CreateVelTable() override;
    void createZevMailTables() override;
    bool RenameTable(const QString& oldName, const QString& newName) override;
    bool addPrimaryKey(const QString& tableName, const QString& keyName) override;
    bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) override;
    /// Throws: there is no uninstallation on MySQL.
    bool ExecuteDatabaseUninstall() override;

    QString getTablesColumnsSQL(const QStringList& tableNames) override;
    bool fieldIsInTable(const QString& fieldName, const QString& tableName) override;

    bool updateSyncProperty(const QString& key, const QString& value) override;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName) override;
    bool UpdateUnprocessedQuantityCount() override;

protected:
    NavigationTables navigationTables() const override;
    QString velTableCreateSQL() const override;
    void createWebOrderTable() override;
    AddressRule addressRule() const override { return AddressRule::FirstNamedBill; }

private:
    bool catalogueLists(const QString& view, const QString& tableName, const QString& column, const QString& value);
    bool executeUnlessIndexed(const QString& tableName, const QString& indexName, const QString& statement);
};

} // namespace velmark
