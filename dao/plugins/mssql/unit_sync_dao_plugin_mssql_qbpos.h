#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_base.h"

namespace velmark {

/// QuickBooks POS data in a SQL Server database, in tables that imitate the POS's own.
class TBriskSyncDAOPluginMSSQLQBPOS : public TBriskSyncDAOPluginBaseMSSQL
{
public:
    using TBriskSyncDAOPluginBaseMSSQL::TBriskSyncDAOPluginBaseMSSQL;

    QString myName() const override { return "QuickBooks"; }
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    void CreateVelTable() override;

protected:
    QString velTableCreateSQL() const override;

private:
    void patchQuickBooksSchema();
    void seedTenders();
};

} // namespace velmark
