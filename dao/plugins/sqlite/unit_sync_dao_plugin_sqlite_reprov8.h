#pragma once

#include "dao/unit_sync_dao_plugin_base.h"

namespace velmark {

/// Retail Pro 8 data in a SQLite database: the SQLite dialect, the support tables and the emulated POS schema.
class TBriskSyncDAOPluginSQLiteReproV8 : public TBriskSyncDAOPluginBase
{
public:
    using TBriskSyncDAOPluginBase::TBriskSyncDAOPluginBase;

    QString myName() const override { return "SQLiteREPROv8"; }
    QString databaseType() const override { return "SQLITE"; }
    void initialize() override;

    QString escapeColumnName(const QString& columnName) const override;
    QString caseInsensitiveColumn(const QString& value) const override;
    QString concatenate(const QStringList& expressions) const override;
    QString columnLengthSQL(const QString& columnName) const override { return "LENGTH(" + columnName + ')'; }
    bool supportsRightOuterJoin() const override { return false; }
    bool supportsLimit() const override { return true; }

    QString VELTableName() const override;
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void CreateVelTable() override;
    void createZevMailTables() override;
    /// SQLite cannot add a key to a table that exists.
    bool addPrimaryKey(const QString& /*tableName*/, const QString& /*keyName*/) override { return false; }
    bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) override;

    /// Brings the table _TableColumns up to date for these tables and returns a query on it.
    QString getTablesColumnsSQL(const QStringList& tableNames) override;
    bool fieldIsInTable(const QString& fieldName, const QString& tableName) override;
    TBriskDAOAttributeTypes getAttributeTypes() const override;

    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName) override;

    bool UpdateUnprocessedQuantityCount() override;
    QString getPackingListItemsSQLByExchangeID(const QString& exchangeId, const QString& orderByClause) const override;

protected:
    QString createTableSQL(const TableDefinition& table) const override;
    QString getThankYouMailSQL(const TBrisklaneWebOrder& order) const override;

    /// The type of Item.ItemNum and Customer.CustID.
    virtual QString identityColumnType() const { return "INTEGER"; }
    virtual void createPosSchema();
    virtual void seedPosData();

private:
    QString tableInfoSQL(const QString& tableName) const;
    QString listingRow(const QString& table, const QString& column, int xtype, int length) const;
    QStringList actualListing(const QStringList& tableNames);
    QStringList storedListing(const QString& condition);
    void storeListing(const QString& condition, const QStringList& rows);

    bool m_hasUnicodeUpper = true;
};

} // namespace velmark
