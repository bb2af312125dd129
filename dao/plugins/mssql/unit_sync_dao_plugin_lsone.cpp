#include "dao/plugins/mssql/unit_sync_dao_plugin_lsone.h"

namespace velmark {
namespace {

const ColumnDefinition masterId{"LSOneItemMasterID", "UNIQUEIDENTIFIER NOT NULL DEFAULT (0x0)"};

const TableDefinition guids{
    .name = "brisklane_guids",
    .columns = R"(
        BLGUID bigint IDENTITY(1,1) NOT NULL,
        BLRemoteGUID uniqueidentifier NOT NULL,
        BLParentGUID bigint NOT NULL DEFAULT 0,
        BLGUIDTable nvarchar(50) NOT NULL)",
    .indexes = {{.name = "ix_brisklane_tableguids", .keys = "BLGUIDTable, BLRemoteGUID", .unique = true}},
    .schema = "dbo",
};

const TableDefinition customerMetaData{"brisklane_CustomerMetaData", R"(
    CustomerID int IDENTITY(1,1) NOT NULL,
    AccountNumber nvarchar(20) NOT NULL UNIQUE,
    CustomText1 nvarchar(30) NOT NULL DEFAULT '',
    CustomText2 nvarchar(30) NOT NULL DEFAULT '',
    CustomText3 nvarchar(30) NOT NULL DEFAULT '',
    CustomText4 nvarchar(30) NOT NULL DEFAULT '',
    CustomText5 nvarchar(130) NOT NULL DEFAULT '')"};

/// A procedure that adds to the map each key of the table it is given that the map does not hold yet.
QString mapProcedureBody(const QString& map, const QString& keyColumn, const QString& tableColumn)
{
    return QString(R"(@TableName nvarchar(100), @PrimaryKey nvarchar(150), @whereClause nvarchar(550) AS
        BEGIN
            SELECT @TableName, @PrimaryKey, @whereClause;
            DECLARE @statement nvarchar(2000);
            SET @statement = N'INSERT INTO %1 (%2, %3) SELECT DISTINCT t.' + QUOTENAME(@PrimaryKey)
                + N', @TableName FROM ' + QUOTENAME(@TableName) + N' t WHERE t.' + QUOTENAME(@PrimaryKey)
                + N' NOT IN (SELECT m.%2 FROM %1 m WHERE m.%3 = @TableName)';
            EXEC sp_executesql @statement, N'@TableName nvarchar(100)', @TableName;
        END)")
        .arg(map, keyColumn, tableColumn);
}

} // namespace

QString TBriskSyncDAOPluginLSONE::velTableCreateSQL() const
{
    const QString columns = "ItemID int IDENTITY(1,1) NOT NULL, %1 %2, DBTimestamp timestamp";
    return createTableSQL({VELTableName(), columns.arg(masterId.name, masterId.type)});
}

void TBriskSyncDAOPluginLSONE::CreateVelTable()
{
    TBriskSyncDAOPluginMSSQL::CreateVelTable();
    addColumnIfMissing(VELTableName(), masterId);
    addVelAttributes({"WebItem", "SpecialOffer", "Promotion", "WebPrice", "WebSalePrice", "Brand", "Rating",
                      "NewProduct", "Priority", "ReleaseDate", "LeadTime", "Theme", "Keywords"});
    addColumnIfMissing(VELTableName(), {"VEL_SubCategory", "nvarchar(50) NULL"});
    tryExecute(R"(
        INSERT INTO briskorb_veltable (LSOneItemMasterID)
        SELECT MASTERID FROM RETAILITEM
        WHERE ITEMTYPE = 0 AND MASTERID NOT IN (SELECT LSOneItemMasterID FROM briskorb_veltable))");

    createIfMissing(guids);
    createIdsTable();
    createProcedure("sp_blupdateidmap", mapProcedureBody("brisklane_ids", "BLRemoteID", "BLTable"));
    createProcedure("sp_blupdateguidmap", mapProcedureBody(guids.name, "BLRemoteGUID", "BLGUIDTable"));
    tryExecute("EXEC sp_blupdateidmap 'CURRENCY', 'CURRENCYCODE', ''");
    createIfMissing(customerMetaData);
}

/// Only here, once the orders' table exists: the attribute table is made before it.
void TBriskSyncDAOPluginLSONE::createWebOrderTable()
{
    TBriskSyncDAOPluginMSSQL::createWebOrderTable();
    addColumnIfMissing("Exchange", {"LSOneOrderNumber", "uniqueidentifier NOT NULL DEFAULT (0x00)"});
}

void TBriskSyncDAOPluginLSONE::createProcedure(const QString& name, const QString& body)
{
    tryExecute(QString("CREATE PROCEDURE %1 %2").arg(escapeTableName(name), body));
}

QString TBriskSyncDAOPluginLSONE::getZevMailStoreSQL() const
{
    return R"(
        SELECT s.Name AS StoreName, s.ADDRESS AS StoreAddress1, s.STREET AS StoreAddress2, s.CITY AS StoreCity,
            s.STATE AS StoreState, s.ZIPCODE AS StoreZip, s.COUNTRY AS StoreCountry,
            COALESCE(phone.[value], '') AS StorePhone, '' AS StoreFax, COALESCE(email.[value], '') AS StoreEmail
        FROM RBOSTORETABLE s
            INNER JOIN briskorb_applicationsettings store
                ON store.app = 'sync' AND store.[key] = 'STOREID' AND store.[value] = s.storeid
            LEFT JOIN briskorb_applicationsettings phone ON phone.app = 'sync' AND phone.[key] = 'STOREPHONE'
            LEFT JOIN briskorb_applicationsettings email ON email.app = 'sync' AND email.[key] = 'STOREEMAIL')";
}

} // namespace velmark
