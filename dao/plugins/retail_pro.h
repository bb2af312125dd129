#pragma once

#include "dao/plugins/sql_text.h"
#include "dao/unit_sync_dao_plugin_base.h"

/// What Retail Pro data has in common on SQLite and on SQL Server.
namespace velmark::retailpro {

inline const QString attributeTable = "zevVEL";

struct Tender
{
    int id;
    const char* name;
};

inline constexpr Tender v9Tenders[] = {
    {1, "Check"},           {2, "Credit Card"},        {3, "COD"},
    {4, "Charge"},          {5, "Store Credit"},       {7, "Deposit"},
    {8, "Payments"},        {9, "Gift Certificate"},   {10, "Gift Card"},
    {11, "Debit Card"},     {12, "Foreign Currency"},  {13, "Traveler Check"},
    {14, "Foreign Check"},  {15, "Central Gift Card"}, {16, "Central Gift Cert"},
    {17, "Central Credit"},
};

inline QString internalTableName(const QString& tableName, const QString& profileName)
{
    return QString("zev_%1_%2").arg(normalizeName(profileName), normalizeName(tableName));
}

inline QString packingListSQL(const TBriskSyncDAOPluginBase& plugin, const QString& exchangeId,
                              const QString& orderByClause)
{
    const QString query = R"(
        SELECT UPC AS ItemLookupCode, '' AS BinLocation, %1 Item.*, zevVEL.*
        FROM brisklane_weborderdetail
            LEFT JOIN zevVEL ON brisklane_weborderdetail.ItemID=zevVEL.ItemID
            LEFT JOIN Item ON zevVEL.ItemID=Item.itemNum
        WHERE weborderid=%2)";
    return sql::ordered(
        query.arg(plugin.GetWebOrderDetailColumnSQL("brisklane_weborderdetail"), sql::wholeNumber(exchangeId)),
        orderByClause);
}

} // namespace velmark::retailpro
