#pragma once

#include "dao/unit_sync_dao_plugin_base.h"

namespace velmark {

namespace openedge {
struct Table;
}

/// Unify on Progress OpenEdge.
///
/// The engine numbers no rows by itself, so keys come from a sequence and a trigger. The attribute table holds copies
/// of three columns of Item, which the hooks keep in step with the POS in both directions.
class TBriskSyncDAOPluginOpenProgress : public TBriskSyncDAOPluginBase
{
public:
    using TBriskSyncDAOPluginBase::TBriskSyncDAOPluginBase;

    QString myName() const override { return "OpenEdge"; }

    /// A plain name, with or without its schema, stays as it is.
    QString escapeTableName(const QString& tableName) const override;
    QString escapeColumnName(const QString& columnName) const override;
    /// Seconds since 1970.
    QString formatDate(const QDateTime& date) const override;
    QString concatenate(const QStringList& expressions) const override;
    QString columnLengthSQL(const QString& columnName) const override { return "LENGTH(" + columnName + ')'; }
    QString connectionPresentSQL() const override { return "SELECT TOP 1 ItemNum FROM Item"; }
    bool supportsRightOuterJoin() const override { return false; }

    bool GetTableNames(QStringList& tableList) override;
    QString VELTableName() const override { return "BriskOrb_VELTable"; }
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void CreateVelTable() override;
    void createZevMailTables() override;
    bool hasPrimaryKey(const QString& tableName) override;
    /// Every table declares its key in its CREATE.
    bool addPrimaryKey(const QString& /*tableName*/, const QString& /*keyName*/) override { return true; }
    bool addIndex(const QString& tableName, const QString& indexName, const QString& keys, bool unique) override;

    QString getTablesColumnsSQL(const QStringList& tableNames) override;
    TBriskDAOAttributeTypes getAttributeTypes() const override;
    bool addColumn(const QString& tableName, const QString& columnName, const QString& columnType,
                   bool nullable) override;

    void DoVelBeforeLoadItems() override;
    void DoPostCommitVELTransaction() override;

    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    bool CreateCacheTable(const QString& tableName, const QString& checksumField, const QString& tableType,
                          const QString& realTableName) override;

protected:
    qint64 insertExchangeRow(const TBrisklaneWebOrder& order) override;
    QString getThankYouMailSQL(const TBrisklaneWebOrder& order) const override;

private:
    void createSequence(const QString& tableName);
    void executeUnlessExists(const QString& statement, const QString& failureText);
    void createWithSequence(const openedge::Table& table);
    void ensureTable(const openedge::Table& table);
    void refreshCopiedColumns(const Record& item);
    void writeBackDepartments(const Record& item);
};

} // namespace velmark
