#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql_base.h"

namespace velmark {

/// Microsoft RMS, and any SQL Server database that no other plugin recognises.
class TBriskSyncDAOPluginMSSQL : public TBriskSyncDAOPluginBaseMSSQL
{
public:
    using TBriskSyncDAOPluginBaseMSSQL::TBriskSyncDAOPluginBaseMSSQL;

    QString myName() const override { return "MSSQL"; }
    bool ExecuteDatabaseUninstall() override;
};

} // namespace velmark
