#pragma once

#include "dao/plugins/schema.h"

/// The tables that imitate QuickBooks POS's own.
namespace velmark::mssql::qbpos {

inline const std::vector<ColumnDefinition> exchangeColumns = {
    {"ImportedID", "varchar(100) NULL"},
    {"ImportedType", "varchar(100) NOT NULL DEFAULT 'SalesReceipt'"},
    {"ImportedAt", "datetime"},
    {"ImportedCount", "integer DEFAULT 0"},
};

inline const TableDefinition dataExtDef{"DataExtDef", R"(
    id int IDENTITY(1,1) NOT NULL, OwnerID varchar(250) NOT NULL, DataExtName varchar(250) NOT NULL,
    DataExtType varchar(250) NOT NULL, AssignToObject varchar(250) NOT NULL,
    PRIMARY KEY (DataExtName, AssignToObject))"};

inline const TableDefinition tableTimestamps{"TableTimestamps", R"(
    TableName nvarchar(200) NOT NULL PRIMARY KEY, LastModified DateTime, SyncCount BIGINT NOT NULL DEFAULT 0)"};

inline const QString companyAddressColumns = R"(
    %1Street nvarchar(250) NOT NULL DEFAULT '', %1City nvarchar(250) NOT NULL DEFAULT '',
    %1State nvarchar(250) NOT NULL DEFAULT '', %1ZIP nvarchar(250) NOT NULL DEFAULT '',
    %1Misc1 nvarchar(250) NOT NULL DEFAULT '', %1Misc2 nvarchar(250) NOT NULL DEFAULT '',
    %1Misc3 nvarchar(250) NOT NULL DEFAULT '')";

inline const QString priceLevelColumns = R"(
    PriceLevel%1Name nvarchar(250) NOT NULL DEFAULT '', PriceLevel%1Markdown int NOT NULL DEFAULT 0)";

inline const QStringList companyColumns = {
    R"(
    StoreStoreNumber int NOT NULL PRIMARY KEY, IsSampleCompany bit NOT NULL DEFAULT 0,
    CompanyName nvarchar(250) NOT NULL DEFAULT '')",
    companyAddressColumns.arg("Address"),
    R"(
    StoreNumber nvarchar(250) NOT NULL DEFAULT '', StoreCode nvarchar(250) NOT NULL DEFAULT '',
    StoreStoreCode nvarchar(50) NOT NULL DEFAULT '', StoreStoreName nvarchar(250) NOT NULL DEFAULT '')",
    companyAddressColumns.arg("StoreAddress"),
    numberedColumns(priceLevelColumns, 1, 4),
};

inline const TableDefinition company{"Company", companyColumns.join(", ")};

inline const TableDefinition taxCategory{"TaxCategory", R"(
    ID INTEGER IDENTITY(1,1) NOT NULL PRIMARY KEY, TaxCategoryListID VARCHAR(250), TaxCategory VARCHAR(250),
    POSTaxCodeListID VARCHAR(250) NOT NULL, POSTaxCode VARCHAR(250), QBTaxGroup VARCHAR(250), QBTaxCode VARCHAR(250),
    )" + numberedColumns("TaxRateID%1 INTEGER NOT NULL DEFAULT 0", 1, 10, 2)};

inline const TableDefinition taxRate{"TaxRate", R"(
    ID INTEGER IDENTITY(1,1) NOT NULL, TaxUniqueCode varchar(250) NOT NULL PRIMARY KEY, TaxCategoryID INT NOT NULL,
    TaxPercent float NOT NULL, TaxRateName varchar(250), TaxAgency varchar(250),
    TaxLowRange float NOT NULL DEFAULT 0, TaxHighRange float NOT NULL DEFAULT 0,
    IsTaxAppliedOnlyWithinRange bit NOT NULL DEFAULT 0, QBTaxGroup VARCHAR(250), QBTaxCode VARCHAR(250))"};

inline const TableDefinition itemInventoryPictures{"ItemInventoryPictures", R"(
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, ItemNumber int NOT NULL, PictureName varchar(250) NOT NULL,
    ListID varchar(250) NOT NULL, Position bigint NOT NULL, ImageChecksum varchar(50) NOT NULL,
    TimeModified datetime NOT NULL, LastChecked datetime NOT NULL, ImageData image NOT NULL)"};

inline QString unitOfMeasureColumns(int unit, const QString& msrpType)
{
    const QString prefix = QString("UnitOfMeasure%1").arg(unit);
    return QString(R"(
        %1ALU VARCHAR(250), %1MSRP %2, %1NumberOfBaseUnits DECIMAL(9,2), %3,
        %1UnitOfMeasure VARCHAR(250), %1UPC VARCHAR(250))")
        .arg(prefix, msrpType, numberedColumns(prefix + "Price%1 DECIMAL(9,2) NOT NULL DEFAULT 0", 1, 5));
}

inline const QString vendorColumns = R"(
    VendorInfo%1ALU VARCHAR(250), VendorInfo%1OrderCost DECIMAL(9,2) NOT NULL DEFAULT 0,
    VendorInfo%1UPC VARCHAR(20), VendorInfo%1VendorListID VARCHAR(250))";

inline const QStringList itemInventoryColumns = {
    R"(
    ItemInventoryPictureID BIGINT NOT NULL DEFAULT 0, ListID VARCHAR(250), TimeCreated DATETIME,
    TimeModified DATETIME, ALU VARCHAR(250), Attribute VARCHAR(20), COGSAccount VARCHAR(250), Cost DECIMAL(9,2),
    DepartmentCode VARCHAR(20), DepartmentListID VARCHAR(250), Desc1 VARCHAR(250), Desc2 NTEXT,
    IncomeAccount VARCHAR(250), IsBelowReorder BIT, IsEligibleForCommission BIT, IsPrintingTags BIT,
    IsUnorderable BIT, ItemNumber INTEGER, ItemType VARCHAR(20), Keywords VARCHAR(20), LastReceived DATE,
    MarginPercent INTEGER, MarkupPercent INTEGER, MSRP DECIMAL(9,2))",
    numberedColumns("OnHandStore%1 DECIMAL(9,2)", 1, 20, 2),
    "OrderByUnit VARCHAR(250), OrderCost DECIMAL(9,2) NOT NULL DEFAULT 0",
    numberedColumns("Price%1 DECIMAL(9,2) NOT NULL DEFAULT 0", 1, 5),
    R"(
    QuantityOnCustomerOrder DECIMAL(9,2) NOT NULL DEFAULT 0, QuantityOnHand DECIMAL(9,2) NOT NULL DEFAULT 0,
    QuantityOnOrder DECIMAL(9,2) NOT NULL DEFAULT 0, QuantityOnPendingOrder DECIMAL(9,2) NOT NULL DEFAULT 0,
    ReorderPoint DECIMAL(9,2))",
    numberedColumns("ReorderPointStore%1 DECIMAL(9,2)", 1, 20, 2),
    R"(
    SellByUnit VARCHAR(250), SerialFlag VARCHAR(20), Size VARCHAR(20), StoreExchangeStatus VARCHAR(20),
    TAXCODE VARCHAR(250), UnitOfMeasure VARCHAR(250), UPC VARCHAR(20), VendorCode VARCHAR(20),
    VendorListID VARCHAR(250), WebDesc VARCHAR(20), WebPrice DECIMAL(9,2) NOT NULL DEFAULT 0,
    Manufacturer VARCHAR(250), Weight DECIMAL(9,2) NOT NULL DEFAULT 0, WebSKU VARCHAR(20), WebCategories VARCHAR(20))",
    unitOfMeasureColumns(1, "DECIMAL(9,2) NOT NULL DEFAULT 0"),
    unitOfMeasureColumns(2, "DECIMAL(9,2) NOT NULL DEFAULT 0"),
    unitOfMeasureColumns(3, "DECIMAL(9,2)"),
    numberedColumns(vendorColumns, 2, 5),
};

inline const TableDefinition itemInventory{"ItemInventory", itemInventoryColumns.join(", ")};

inline const TableDefinition customer{"Customer", R"(
    ListID BIGINT PRIMARY KEY, TimeCreated DATETIME NOT NULL, TimeModified DATETIME NOT NULL,
    AccountBalance DECIMAL(8,2) NOT NULL DEFAULT 0, AccountLimit DECIMAL(8,2) NOT NULL DEFAULT 0,
    CompanyName VARCHAR(250), Salutation varchar(50), FirstName VARCHAR(100), LastName VARCHAR(100),
    FullName VARCHAR(250), EMail VARCHAR(250) NOT NULL, BillAddressStreet varchar(250),
    BillAddressStreet2 varchar(250), BillAddressCity varchar(250), BillAddressState varchar(250),
    BillAddressPostalCode varchar(250), BillAddressCountry varchar(250),
    CustomerDiscPercent DECIMAL(8,2) NOT NULL DEFAULT 0, CustomerDiscType varchar(100) NOT NULL DEFAULT 'unknown',
    CustomerID varchar(250), CustomerType varchar(100), DefaultShipAddress varchar(250),
    IsAcceptingChecks bit NOT NULL DEFAULT 0, IsNoShipToBilling bit NOT NULL DEFAULT 0,
    IsOkToEMail bit NOT NULL DEFAULT 0, IsRewardsMember bit NOT NULL DEFAULT 0,
    IsUsingChargeAccount bit NOT NULL DEFAULT 0, IsUsingWithQB bit NOT NULL DEFAULT 0, LastSale DATE,
    PastDue DECIMAL(8,2) NOT NULL DEFAULT 0, Phone varchar(250), Phone2 varchar(250),
    PriceLevelNumber int NOT NULL DEFAULT 0, StoreExchangeStatus varchar(250), TaxCategory varchar(250),
    RewardAmount decimal(8,2) NOT NULL DEFAULT 0, RewardEarnedDate datetime,
    RewardPercent decimal(8,2) NOT NULL DEFAULT 0, RewardExpirationDate date, RewardStatus varchar(100),
    EncryptedPassword varchar(100))"};

} // namespace velmark::mssql::qbpos
