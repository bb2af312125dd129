#pragma once

#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_base.h"

namespace velmark {

/// Windward System Five. Its gateway sees a change of an item's web flag only when its change keys are stamped.
class TBriskSyncDAOPluginWindWardS5Pervasive : public TBriskSyncDAOPluginBasePervasive
{
public:
    using TBriskSyncDAOPluginBasePervasive::TBriskSyncDAOPluginBasePervasive;

    QString myName() const override { return "Pervasive:WindWardS5"; }
    QString getTableName(const QString& tableName) const override;
    void CreateVelTable() override;
    bool CreateProductNavigationTables(const QString& type) override;

    void afterVELDatasetOpens(DataSet& items) override;
    void DoPostCommitVELTransaction() override;

protected:
    QString navTablePrefix() const override { return "zev"; }
    void createProductTables() override;
    qint64 insertExchangeRow(const TBrisklaneWebOrder& order) override;

private:
    void ECommerceChange(const Field& field);

    Subscription m_watch;
    bool m_eCommerceFieldChanged = false;
};

} // namespace velmark
