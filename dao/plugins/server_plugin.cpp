#include "dao/plugins/server_plugin.h"

namespace velmark {

bool ServerPlugin::CreateProductNavigationTables(const QString& type)
{
    const NavigationTables tables = navigationTables();
    bool complete = createIfMissing(tables.placements.named("Brisklane_" + type + "ProductNavigation"));
    if (type.isEmpty())
        return complete; // The native structure's departments and categories are the POS's own.
    addNavigationColumns(type);
    complete &= createIfMissing(tables.categories.named(prefixNavTable(type + "Category")));
    complete &= createIfMissing(tables.departments.named(prefixNavTable(type + "Department")));
    return complete;
}

TBriskDAOAttributeTypes ServerPlugin::getAttributeTypes() const
{
    return {"bit", "nvarchar(255)", "int", "datetime", "float"};
}

QString ServerPlugin::formatInternalTableName(const QString& tableName, const QString& profileName) const
{
    if (profileName.isEmpty())
        return "Quendor_" + normalizeName(tableName);
    return QString("ZevSync_%1_%2").arg(normalizeName(profileName), normalizeName(tableName));
}

void ServerPlugin::tryCreateVelTable()
{
    attemptOrDebug("ERROR: Exception in CreateVELTable: ", [this] { CreateVelTable(); });
}

bool ServerPlugin::parseWebOrder(const TBrisklaneWebOrder& order)
{
    return insertWebOrderDetails(readOrderDetails(order, addressRule(), [this](const QString& line) { Debug(line); }));
}

bool ServerPlugin::insertWebOrderDetails(const TBrisklaneWebOrderDetails& details)
{
    const QString statement = R"(
        INSERT INTO brisklane_weborder (weborderid, weborderfullname, webordersource, webordershipping,
            webordercompany, weborderreference, marketplaceordernumber%1)
        VALUES (:orderid, :fullname, :domain, :shipping, :companyname, :reference, :marketplaceordernumber%2))";
    // Where shipping addresses are not read, the table has no column for the state.
    const bool hasShipState = addressRule() == AddressRule::LastOfEachType;
    try {
        if (!TableExists("brisklane_weborder"))
            return false;
        executeWith(statement.arg(hasShipState ? ", webordershipstate" : "", hasShipState ? ", :ordershipstate" : ""),
                    orderDetailParameters(details));
        return true;
    } catch (const Error& error) {
        Debug("Failed during insertion: " + error.message());
        return false;
    }
}

QString ServerPlugin::unprocessedQuantitiesSQL()
{
    return R"(
        SELECT d.itemid, SUM(CASE WHEN e.Status = 0 THEN d.quantity ELSE 0 END) AS quantity
        FROM brisklane_weborderdetail d INNER JOIN Exchange e ON e.ID = d.weborderid
        GROUP BY d.itemid)";
}

} // namespace velmark
