#pragma once

#include "dao/plugins/web_order.h"
#include "dao/unit_sync_dao_plugin_base.h"

namespace velmark {

/// What the SQL Server and MySQL plugins do alike: navigation structures, internal names and order details.
class ServerPlugin : public TBriskSyncDAOPluginBase
{
public:
    using TBriskSyncDAOPluginBase::TBriskSyncDAOPluginBase;

    bool CreateProductNavigationTables(const QString& type) override;
    TBriskDAOAttributeTypes getAttributeTypes() const override;
    QString formatInternalTableName(const QString& tableName, const QString& profileName) const override;
    bool parseWebOrder(const TBrisklaneWebOrder& order) override;

protected:
    /// The tables of a navigation structure, without their names.
    struct NavigationTables
    {
        TableDefinition placements;
        TableDefinition categories;
        TableDefinition departments;
    };

    virtual NavigationTables navigationTables() const = 0;
    virtual QString velTableCreateSQL() const = 0;
    /// CreateVelTable(), with a failure logged so that the other tables are still made.
    void tryCreateVelTable();
    virtual void createWebOrderTable() = 0;

    virtual AddressRule addressRule() const = 0;
    virtual bool insertWebOrderDetails(const TBrisklaneWebOrderDetails& details);

    /// A query of what unprocessed orders hold (quantity) of each item that was ever ordered (itemid).
    static QString unprocessedQuantitiesSQL();
};

} // namespace velmark
