#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_base.h"

namespace velmark {

/// Retail Pro 9 data in a SQL Server database, in tables that imitate the POS's own.
///
/// The POS's Oracle database is registered as a linked server when the environment variables VELMARK_RPROODS_USER and
/// VELMARK_RPROODS_PASSWORD hold its login.
class TBriskSyncDAOPluginMSSQLReproV9 : public TBriskSyncDAOPluginBaseMSSQL
{
public:
    using TBriskSyncDAOPluginBaseMSSQL::TBriskSyncDAOPluginBaseMSSQL;

    QString myName() const override { return "MSSQLREPROv9"; }
    QString VELTableName() const override;
    QString prefixNavTable(const QString& name) const override { return "zev" + name; }
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    QString getPackingListItemsSQLByExchangeID(const QString& exchangeId, const QString& orderByClause) const override;

protected:
    QString velTableCreateSQL() const override;

private:
    void createPosTables();
    void seedTenders();
    void registerLinkedServer();
};

} // namespace velmark
