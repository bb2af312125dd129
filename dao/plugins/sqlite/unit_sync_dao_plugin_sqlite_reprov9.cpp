#include "dao/plugins/sqlite/unit_sync_dao_plugin_sqlite_reprov9.h"

#include "dao/plugins/retail_pro.h"

namespace velmark {
namespace {

const TableDefinition v9Tables[] = {
    {"DefaultStore", "ID INTEGER PRIMARY KEY, SBS_NO INTEGER NOT NULL, STORE_NO INTEGER NOT NULL"},
    {"TableXML", "ID INTEGER, TableXML TEXT, UNIQUE (ID)"},
    {"QtyDiscount", R"(
        ID INTEGER PRIMARY KEY, ScheduleNo varchar(250), Description STRING,
        Quantity1 INTEGER NOT NULL DEFAULT 0, Price1 DOUBLE NOT NULL DEFAULT 0,
        Quantity2 INTEGER NOT NULL DEFAULT 0, Price2 DOUBLE NOT NULL DEFAULT 0,
        Quantity3 INTEGER NOT NULL DEFAULT 0, Price3 DOUBLE NOT NULL DEFAULT 0,
        Quantity4 INTEGER NOT NULL DEFAULT 0, Price4 DOUBLE NOT NULL DEFAULT 0,
        Type INTEGER NOT NULL DEFAULT 1)"},
    {"Voucher", R"(
        CENT_GIFT_CARD_ID BIGINT, GIFT_CARD_NO VARCHAR(42), GIFT_CARD_STATE INTEGER, BALANCE DOUBLE,
        CURRENCY_NAME VARCHAR(62), STORE_CODE VARCHAR(12), CreatedDate DATETIME, ModifiedDate DATETIME,
        LAST_ACTIVITY_DATE DATETIME, ORIGINAL_BALANCE DOUBLE)"},
    {"ItemPrice", R"(
        ID INTEGER PRIMARY KEY, ItemSID varchar(250), PRICE_LVL INTEGER, PRICE DOUBLE NOT NULL DEFAULT 0,
        QTY_REQ INTEGER, SEASON_ID INTEGER, ModifiedDate DATETIME)"},
};

constexpr const char* v9Indexes[] = {
    "CREATE INDEX IF NOT EXISTS QTYDISCSCHED ON QtyDiscount (ScheduleNo)",
    "CREATE UNIQUE INDEX IF NOT EXISTS VoucherIDIDX ON Voucher (CENT_GIFT_CARD_ID)",
    "CREATE INDEX IF NOT EXISTS ItemPriceIDX ON ItemPrice (ItemSID, PRICE_LVL)",
};

const std::vector<ColumnDefinition> v9ItemColumns = {
    {"SCHED_NO", "INTEGER NOT NULL DEFAULT 0"},
    {"PriceA", "DOUBLE NOT NULL DEFAULT 0"},
    {"PriceB", "DOUBLE NOT NULL DEFAULT 0"},
    {"PriceC", "DOUBLE NOT NULL DEFAULT 0"},
};

const std::vector<ColumnDefinition> v9CustomerColumns = {
    {"TaxAreaID", "INTEGER NOT NULL DEFAULT 0"},
    {"TaxAreaName", "varchar(50)"},
    {"CustDiscPercent", "double NOT NULL DEFAULT 0"},
};

} // namespace

void TBriskSyncDAOPluginSQLiteReproV9::createPosSchema()
{
    TBriskSyncDAOPluginSQLiteReproV8::createPosSchema();
    for (const TableDefinition& table : v9Tables)
        createIfMissing(table);
    for (const char* statement : v9Indexes)
        tryExecute(statement);
    addColumnsIfMissing("Item", v9ItemColumns);
    addColumnsIfMissing("Customer", v9CustomerColumns);
}

void TBriskSyncDAOPluginSQLiteReproV9::seedPosData()
{
    // One statement, so that a locked database is waited for once.
    QStringList rows;
    for (const auto& [id, name] : retailpro::v9Tenders)
        rows.append(QString("(%1, %2)").arg(escapeString(name), QString::number(id)));
    tryExecute("INSERT OR IGNORE INTO Tender (Name, ID) VALUES " + rows.join(", "));
}

} // namespace velmark
