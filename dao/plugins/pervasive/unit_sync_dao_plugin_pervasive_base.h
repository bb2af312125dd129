#pragma once

#include "dao/unit_sync_dao_plugin_base.h"

namespace velmark {

/// The Pervasive PSQL dialect and the support tables that both products on that engine get.
class TBriskSyncDAOPluginBasePervasive : public TBriskSyncDAOPluginBase
{
public:
    using TBriskSyncDAOPluginBase::TBriskSyncDAOPluginBase;

    QString databaseType() const override { return "PERVASIVE"; }
    int getDefaultCommandTimeout() const override { return 50; }

    QString escapeColumnName(const QString& columnName) const override;
    QString caseInsensitiveColumn(const QString& value) const override { return "UPPER(" + value + ')'; }
    QString columnLengthSQL(const QString& columnName) const override;

    QString VELTableName() const override { return "zevAttributes"; }
    QString getTableName(const QString& tableName) const override;
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void createZevMailTables() override;
    /// True for a table with any index at all.
    bool hasPrimaryKey(const QString& tableName) override;
    bool addPrimaryKey(const QString& tableName, const QString& keyName) override;
    bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) override;

    QString getTablesColumnsSQL(const QStringList& tableNames) override;
    QString getTableColumnsSQL(const QString& tableName) override;
    TBriskDAOAttributeTypes getAttributeTypes() const override;
    bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                   bool nullable) override;
    bool dropColumn(const QString& tableName, const QString& columnName) override;

    bool RefreshDatasetAfterBatchCommit() const override { return false; }

    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName) override;
    QString checksumToString(const QString& checksum, FieldType type) const override;
    bool loadSelectQuery(const QString& qualifiedChecksumField, const QString& cacheTable, QString& sql,
                         TBriskSelectQueryType type) const override;

protected:
    QString navTablePrefix() const override { return "Zev_"; }
    /// The product's own step of CreateSyncDatabaseTables(), between the attribute table and Exchange.
    virtual void createProductTables() {}
    void createAttributeTable(const QString& columns);
    /// Makes a missing table and keys it by its column ID. False when it is still missing.
    bool ensureTableWithId(const TableDefinition& table);

private:
    QString columnsQueryOf(const QString& tableName) const;
    QStringList indexNames(const QString& tableName);
};

} // namespace velmark
