#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql.h"

namespace velmark {

/// CRE, whose order lines carry a barcode and a comment.
class TBriskSyncDAOPluginPACRE : public TBriskSyncDAOPluginMSSQL
{
public:
    using TBriskSyncDAOPluginMSSQL::TBriskSyncDAOPluginMSSQL;

    QString myName() const override { return "PACRE:MSSQL"; }
    bool CreateSyncDatabaseTables(const QString& imageDetailTable, const QString& departmentTableName, bool verbose,
                                  bool debugLogging) override;
    QString GetWebOrderDetailColumnSQL(const QString& tableName) const override;
    QString getPackingListItemsSQLByExchangeID(const QString& exchangeId, const QString& orderByClause) const override;
};

} // namespace velmark
