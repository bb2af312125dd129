#include "dao/plugins/mssql/unit_sync_dao_plugin_navision.h"

#include "platform/system/code_page.h"

#include <QStringDecoder>

namespace velmark {
namespace {

const std::vector<ColumnDefinition> itemColumns = {
    {"ItemNo", "varchar(20) NOT NULL"},
    {"DepartmentID", "INT NOT NULL DEFAULT 0"},
    {"SubCategoryID", "INT NOT NULL DEFAULT 0"},
    {"CategoryID", "INT NOT NULL DEFAULT 0"},
};

const TableDefinition images{"briskorb_veltableimages", R"(
    ID INT IDENTITY(1,1) NOT NULL, ItemID int NOT NULL, Content image NOT NULL, Width int NOT NULL,
    Height int NOT NULL, FileName varchar(250) NOT NULL)"};

const TableDefinition navigationReference{"BrisklaneNavigationReference", R"(
    ID INT IDENTITY(1,1) NOT NULL, Code nvarchar(50) NOT NULL UNIQUE, ParentID int NOT NULL DEFAULT 0)"};

const std::vector<ColumnDefinition> exchangeColumns = {
    {"CustomerFullName", "varchar(250) NULL"}, {"OrderSource", "varchar(200) NULL"},
    {"Company", "nvarchar(200) NULL"},         {"printedpicklist", "bit NOT NULL DEFAULT 0"},
    {"ShippingMethod", "nvarchar(150)"},       {"MarketPlaceOrderNumber", "nvarchar(150)"},
    {"SalesOrderNo", "nvarchar(100)"},
};

const QString credentialColumns = R"(
    [timestamp] timestamp NOT NULL,
    ID int IDENTITY(1,1) NOT NULL,
    No_ nvarchar(20) NOT NULL,
    username nvarchar(50) NOT NULL,
    [password] nvarchar(100) NOT NULL,
    email nvarchar(100) NOT NULL,
    )" + numberedColumns("CustomText%1 nvarchar(100) NOT NULL", 1, 10);

const QString defaultsColumns = R"(
    ID int IDENTITY(1,1) NOT NULL,
    GuestCustomerNo nvarchar(20) NOT NULL,
    ShortcutCode1 nvarchar(20) NOT NULL DEFAULT '',
    ShortcutCode2 nvarchar(20) NOT NULL DEFAULT '',
    LocationCode nvarchar(20) NOT NULL DEFAULT '',
    CustomerTemplateCode nvarchar(20) NOT NULL DEFAULT 'WEB',
    ForceMatchAsGuest BIT NOT NULL DEFAULT 0)";

/// New orders are stored in UTF-8; those that were converted from text are in the code page.
QString orderText(const QVariant& data)
{
    if (data.typeId() != QMetaType::QByteArray)
        return data.toString();
    const QByteArray bytes = data.toByteArray();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return decoder.hasError() ? ansi::decode(bytes) : text;
}

} // namespace

QString TBriskSyncDAOPluginNAVISION::velTableCreateSQL() const
{
    return createTableSQL(
        {VELTableName(), "ItemID int IDENTITY(1,1) NOT NULL, ItemNo nvarchar(20) NOT NULL, DBTimestamp timestamp"});
}

void TBriskSyncDAOPluginNAVISION::CreateVelTable()
{
    TBriskSyncDAOPluginMSSQL::CreateVelTable();
    addColumnsIfMissing(VELTableName(), itemColumns);
    addVelAttributes(defaultVelAttributes());
    createIfMissing(images);
    createIfMissing(navigationReference);
    addColumnIfMissing(VELTableName(), {"QtyOnHand", "INT NOT NULL DEFAULT 0"});
    createIdsTable();
}

void TBriskSyncDAOPluginNAVISION::createWebOrderTable()
{
    convertExchangeDataToBinary();
    addColumnsIfMissing("Exchange", exchangeColumns);
    addIndex("Exchange", "ExchangeSalesNoIDX", "SalesOrderNo", false);
    backfillExchangeDetails();
    createCompanyTables();
}

void TBriskSyncDAOPluginNAVISION::convertExchangeDataToBinary()
{
    const QString isText =
        "SELECT name FROM syscolumns WHERE id = OBJECT_ID('Exchange') AND name = 'Data' AND xtype = 99";
    if (!connection().scalar(isText).isValid() || !addColumnIfMissing("Exchange", {"NewData", "image NULL"}))
        return;
    // Going on after a failed copy would put an empty column in the place of the orders.
    tryExecuteAll(
        {
            "UPDATE Exchange SET NewData = CONVERT(VARBINARY(MAX), CONVERT(VARCHAR(MAX), Data))",
            renameColumnSQL("Exchange", "Data", "OldData"),
            renameColumnSQL("Exchange", "NewData", "Data"),
            "ALTER TABLE Exchange ALTER COLUMN OldData NTEXT NULL",
        },
        true);
}

void TBriskSyncDAOPluginNAVISION::backfillExchangeDetails()
{
    DataSet orders(connection(), "SELECT ID, Data, Comment FROM Exchange WHERE CustomerFullName IS NULL");
    orders.open();
    for (const Record& order : orders.records()) {
        parseWebOrder({.Number = order.text("Comment"),
                       .ExchangeID = order.value("ID").toInt(),
                       .Data = orderText(order.value("Data"))});
    }
}

void TBriskSyncDAOPluginNAVISION::createCompanyTables()
{
    for (const QString& key :
         columnValues("SELECT Replace(Name, '.', '_') as [key], Name as [value] FROM Company", "key")) {
        const QString defaults = key + "$BrisklaneDefaults";
        createCompanyTable(key + "$BrisklaneCustomerCredentials", credentialColumns);
        createCompanyTable(defaults, defaultsColumns);
        tryExecute(QString("IF NOT EXISTS (SELECT * FROM %1) INSERT INTO %1 (GuestCustomerNo) VALUES ('WEBGUEST')")
                       .arg(escapeTableName(defaults)));
    }
}

void TBriskSyncDAOPluginNAVISION::createCompanyTable(const QString& name, const QString& columns)
{
    createIfMissing(
        {name, columns + ", CONSTRAINT " + escapeColumnName(name + "$0") + " PRIMARY KEY CLUSTERED (ID ASC)"});
}

bool TBriskSyncDAOPluginNAVISION::insertWebOrderDetails(const TBrisklaneWebOrderDetails& details)
{
    const QString statement = R"(
        UPDATE Exchange SET CustomerFullName = :fullname, OrderSource = :domain, ShippingMethod = :shipping,
            Company = :companyname, MarketPlaceOrderNumber = :marketplaceordernumber
        WHERE ID = :orderid)";
    return attemptOrDebug("Failed during attribute update: ",
                          [&] { executeWith(statement, orderDetailParameters(details)); });
}

} // namespace velmark
