#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql.h"

namespace velmark {

/// LS One, whose keys are GUIDs and texts: it keeps maps from those to the web store's numbers.
class TBriskSyncDAOPluginLSONE : public TBriskSyncDAOPluginMSSQL
{
public:
    using TBriskSyncDAOPluginMSSQL::TBriskSyncDAOPluginMSSQL;

    void CreateVelTable() override;
    QString getZevMailStoreSQL() const override;

protected:
    QString velTableCreateSQL() const override;
    void createWebOrderTable() override;

private:
    /// The server refuses a procedure that exists, so one is never altered.
    void createProcedure(const QString& name, const QString& body);
};

} // namespace velmark
