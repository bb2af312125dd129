#include "dao/plugins/mssql/unit_sync_dao_plugin_pacre.h"

#include "dao/plugins/sql_text.h"

namespace velmark {

bool TBriskSyncDAOPluginPACRE::CreateSyncDatabaseTables(const QString& imageDetailTable,
                                                        const QString& departmentTableName, bool verbose,
                                                        bool debugLogging)
{
    const bool created = TBriskSyncDAOPluginMSSQL::CreateSyncDatabaseTables(imageDetailTable, departmentTableName,
                                                                            verbose, debugLogging);
    addColumn("brisklane_weborderdetail", "barcode", "varchar(50)", true);
    addColumn("brisklane_weborderdetail", "itemcomment", "varchar(250)", true);
    return created;
}

QString TBriskSyncDAOPluginPACRE::GetWebOrderDetailColumnSQL(const QString& tableName) const
{
    return QString(R"(%1.ItemID AS OrderItemID, %1.quantity AS OrderItemQuantity,
        CASE WHEN %2 > 0 THEN %1.description + ':' + %1.itemcomment ELSE %1.description END AS OrderItemDescription,
        %1.price AS OrderItemPrice, )")
        .arg(tableName, columnLengthSQL(tableName + ".itemcomment"));
}

QString TBriskSyncDAOPluginPACRE::getPackingListItemsSQLByExchangeID(const QString& exchangeId,
                                                                     const QString& orderByClause) const
{
    const QString query = R"(
        SELECT COALESCE(NULLIF(d.barcode, ''), r.ItemNum) AS ItemLookupCode, %1 '' AS BinLocation
        FROM brisklane_weborderdetail d
            LEFT JOIN briskorb_veltable p ON p.ItemID=d.itemid
            LEFT JOIN Inventory_Reference r ON p.ItemID=r.ID
        WHERE weborderid=%2)";
    return sql::ordered(query.arg(GetWebOrderDetailColumnSQL("d"), sql::wholeNumber(exchangeId)), orderByClause);
}

} // namespace velmark
