#pragma once

#include "dao/plugins/mssql/unit_sync_dao_plugin_mssql.h"

namespace velmark {

/// Navision and LS Nav: tables for each company, and orders that keep their details in their own Exchange row.
class TBriskSyncDAOPluginNAVISION : public TBriskSyncDAOPluginMSSQL
{
public:
    using TBriskSyncDAOPluginMSSQL::TBriskSyncDAOPluginMSSQL;

    QString caseInsensitiveColumn(const QString& value) const override { return "UPPER(" + value + ')'; }
    void CreateVelTable() override;

protected:
    QString velTableCreateSQL() const override;
    void createWebOrderTable() override;
    QVariant exchangeData(const QString& xml) const override { return xml.toUtf8(); }
    bool insertWebOrderDetails(const TBrisklaneWebOrderDetails& details) override;

private:
    void convertExchangeDataToBinary();
    void backfillExchangeDetails();
    void createCompanyTables();
    void createCompanyTable(const QString& name, const QString& columns);
};

} // namespace velmark
