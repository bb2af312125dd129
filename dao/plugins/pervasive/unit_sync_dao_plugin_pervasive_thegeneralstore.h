#pragma once

#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_base.h"

namespace velmark {

/// The General Store, and any database other than SQL Server that no other plugin recognises.
class TBriskSyncDAOPluginTGSPervasive : public TBriskSyncDAOPluginBasePervasive
{
public:
    using TBriskSyncDAOPluginBasePervasive::TBriskSyncDAOPluginBasePervasive;

    QString myName() const override { return "Pervasive:TGS"; }
    int GetTGSVersion() override;
    void CreateVelTable() override;

private:
    /// Makes the table when it is missing, then upgrades it and adds the indexes that it lacks.
    void ensureTable(const TableDefinition& table, const QStringList& upgrades = {});
};

} // namespace velmark
