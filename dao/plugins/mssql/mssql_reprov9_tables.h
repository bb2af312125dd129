#pragma once

#include "dao/plugins/schema.h"

/// The attribute table for Retail Pro 9 data, and the tables that imitate the POS's own.
namespace velmark::mssql::reprov9 {

inline const TableDefinition attributes{.columns = R"(
    ItemID int NOT NULL,
    VEL_SpecialOffer bit NOT NULL DEFAULT 0,
    VEL_Promotion bit NOT NULL DEFAULT 0,
    VEL_NewProduct bit NOT NULL DEFAULT 0,
    VEL_Rating int NULL,
    WebDepartmentID integer NULL,
    WebCategoryID integer NULL,
    WebItem bit NOT NULL DEFAULT 0,
    VEL_Priority integer NULL,
    VEL_LeadTime varchar(50) NULL,
    VEL_Theme varchar(50) NULL,
    VEL_WebPrice MONEY,
    VEL_WebSalePrice MONEY,
    VEL_Brand varchar(50),
    VEL_Subcategory varchar(50),
    VEL_ReleaseDate DATE,
    ExtendedDescription TEXT,
    PictureName varchar(250),
    WebDescription varchar(250),
    PhotoID bigint NOT NULL DEFAULT 0,
    VEL_Keywords varchar(200),
    UnprocessedQuantity integer NOT NULL DEFAULT 0)"};

inline const std::vector<TableDefinition> mainTables = {
    {
        .name = "Transaction",
        .columns = R"(
            ID INTEGER, BillToCustomerID INT NOT NULL, [Time] DateTime NOT NULL DEFAULT GETDATE(),
            ShipToCustomerID INT NOT NULL, Total FLOAT NOT NULL, SalesTax FLOAT NOT NULL, Shipping FLOAT NOT NULL,
            ReferenceNumber VARCHAR(200), ExchangeID INTEGER)",
        .indexes = {{.name = "ID", .keys = "ID", .unique = true}, {"ExchangeID", "ExchangeID"}},
    },
    {
        .name = "TransactionEntry",
        .columns = R"(
            ID INT IDENTITY(1,1) NOT NULL, TransactionID INT NOT NULL, ItemID INT NOT NULL,
            ItemLookupCode VARCHAR(50), Description VARCHAR(300) NOT NULL, Quantity INT NOT NULL,
            Price FLOAT NOT NULL, ExtendedPrice FLOAT NOT NULL)",
        .indexes = {{.name = "ID", .keys = "ID", .unique = true}, {"TransactionID", "TransactionID"}},
    },
    {
        .name = "Currencies",
        .columns = R"(
            ID INTEGER, Code varchar(15) NOT NULL DEFAULT '', Rate FLOAT NOT NULL DEFAULT 1, Name VARCHAR(50),
            SymbolB VARCHAR(10) NOT NULL, SymbolA VARCHAR(5), Mode bit NOT NULL DEFAULT 0,
            Field1 VARCHAR(20) NOT NULL DEFAULT 'product_priceweb',
            Field2 VARCHAR(20) NOT NULL DEFAULT 'product_price')",
        .indexes = {{.name = "ID", .keys = "ID", .unique = true}},
    },
    {"Item", R"(
        ItemNum INT IDENTITY(1,1) NOT NULL, DepartmentID INT, CategoryID INT, SubCategoryID INT, DCS varchar(250),
        ALU varchar(250), Attr varchar(250), CaseQty FLOAT, Class varchar(250), CmpMax FLOAT, CmpMin MONEY,
        Coeff MONEY, CommCod INTEGER, Committed BIT, Cost MONEY, CostCode varchar(250), DCSName varchar(250),
        Dept varchar(250), Desc1 varchar(250), Desc2 varchar(250), Desc3 varchar(250), Desc4 varchar(250),
        DiscD DATETIME, DocLastEdit DATETIME, DscSch INT, EDI varchar(250), FC1Prc FLOAT, FC1PrcWTx FLOAT,
        FC1Tx FLOAT, FCC FLOAT, FCCType varchar(250), Flag varchar(250), FRecvD DATETIME, FrmrPrc FLOAT,
        FrmrPrcWTx FLOAT, ItemPicture varchar(250), ItemScale varchar(250), ItemSID varchar(250),
        KitItemType varchar(250), LMrkDnD DATETIME, LotCrtDate DATETIME, LotExpDate DATETIME, LotModDate DATETIME,
        LotNum varchar(250), LRcvdCode varchar(250), LRecvD DATETIME, LSoldD DATETIME, Max FLOAT, MaxDisc1 FLOAT,
        MaxDisc2 FLOAT, Mgn FLOAT, MgnPrc INT, Min FLOAT, MkUpPrc INT, MrgWTx FLOAT, NDecimals INT,
        NonInventory BIT, OrdCost FLOAT, PlnPrc BIT, PrcWTx FLOAT, Price FLOAT, PrintTags BIT, Qty FLOAT,
        SaleDisc FLOAT, SaleDiscPercent FLOAT, SerialNum varchar(250), Size varchar(250), SPIF FLOAT,
        StrOnOrder FLOAT, StrRcvd FLOAT, StrSold FLOAT, StylePicture varchar(250), StyleSID varchar(250),
        SubClass varchar(250), Tax FLOAT, Tax1Cd varchar(250), Tax2 FLOAT, Tax2Cd varchar(250), Tax2Prc FLOAT,
        TaxCd varchar(250), TaxPrc FLOAT, TotalTax FLOAT, TotOnHnd FLOAT, TotOnOrder FLOAT, TotRcvd FLOAT,
        TotSold FLOAT, TradeDiscPercent FLOAT, UDF0 varchar(250), UDF1 varchar(250), UDF2 varchar(250),
        UDF3 varchar(250), UnitsCase INT, UPC varchar(250), VendorCode varchar(250), Weight FLOAT, Height FLOAT,
        Length FLOAT, Width FLOAT, Active BIT DEFAULT 1, WeightUnit VARCHAR(100), DimensionUnit VARCHAR(50),
        LongerDescription TEXT, CreatedDate DATETIME, ModifiedDate DATETIME, SellableDate DATETIME,
        FeaturedFlag BIT, ShipWeight1 FLOAT, ShipWeight2 FLOAT, OversizedItem BIT NOT NULL DEFAULT 0,
        PriceA MONEY NOT NULL DEFAULT 0, PriceB MONEY NOT NULL DEFAULT 0, PriceC MONEY NOT NULL DEFAULT 0,
        SCHED_NO INT NOT NULL DEFAULT 0)"},
    {
        .name = "Stores",
        .columns = R"(
            ID INT NOT NULL, Name TEXT, StoreCode TEXT, Region TEXT, Address1 TEXT, Address2 TEXT, City TEXT,
            Country TEXT, FaxNumber TEXT, PhoneNumber TEXT, State TEXT, Zip VARCHAR(15), ParentStoreID INTEGER,
            LastUpdated DATETIME, DefaultStore BIT, ModifiedDate DATETIME, Active BIT DEFAULT 1)",
        .indexes = {{.name = "ID", .keys = "ID", .unique = true}},
    },
    {"Shipping", R"(
        ID INTEGER UNIQUE, Name VARCHAR(50), TaxPercent REAL, TaxIncluded BIT, UseDefaultPercent BIT,
        Active BIT DEFAULT 1, DefaultPercent REAL)"},
    {"TaxConfig", R"(
        ID INTEGER UNIQUE, UseVAT INTEGER, UseICM INTEGER, RoundExtTaxUp INTEGER, TaxCodeSubtotalCalc INTEGER,
        MultiTax INTEGER, TaxAreaSpecTaxCodes INTEGER, Include1stTaxIn2nd INTEGER, TaxCompatibilityMode INTEGER,
        TaxThreshold1 REAL, TaxThreshold2 REAL, TaxRoundAtDocLevel INTEGER, TaxRoundMethod VARCHAR(100))"},
    {
        .name = "Taxes",
        .columns = R"(
            ID INT IDENTITY(1,1) NOT NULL, TaxArea VARCHAR(200), TaxCodeNum INTEGER, TaxCode TEXT,
            AltTaxCode TEXT, Luxury INTEGER, TaxRebate REAL, Condition TEXT, Ref TEXT, Message TEXT, At1 REAL,
            Rate1 REAL, At2 REAL, Rate2 REAL, At3 REAL, Rate3 REAL, UNIQUE (TaxCodeNum, TaxArea))",
        .indexes = {{.name = "PK", .keys = "TaxCodeNum,TaxArea", .unique = true}},
    },
    {"Department", R"(
        ID INT IDENTITY(1,1) NOT NULL, Name VARCHAR(200), Code VARCHAR(20), LastUpdated BIGINT)"},
    {"Category", R"(
        ID INT IDENTITY(1,1) NOT NULL, Name VARCHAR(200), Code VARCHAR(20), DepartmentID INTEGER,
        LastUpdated BIGINT)"},
    {
        .name = "Subcategory",
        .columns = R"(
            ID INT IDENTITY(1,1) NOT NULL, Name VARCHAR(200), Code VARCHAR(20), DCS VARCHAR(20),
            CategoryID INTEGER, DepartmentID INTEGER, LastUpdated BIGINT)",
        .indexes = {{.name = "PK", .keys = "DepartmentID, CategoryID, Name", .unique = true}},
    },
    {"Customer", R"(
        CustID INT IDENTITY(1,1) NOT NULL, CustSID VARCHAR(50), AccChk BIT, Addr1 VARCHAR(250),
        Addr2 VARCHAR(250), Addr3 VARCHAR(250), CliAR VARCHAR(250), CntUDF0 DATETIME, CntUDF1 DATETIME,
        CntUDF2 VARCHAR(250), CntUDF3 VARCHAR(250), CntUDF4 VARCHAR(250), CntUDF5 VARCHAR(250),
        CntUDF6 VARCHAR(250), CntUDF7 VARCHAR(250), Company VARCHAR(250), CredLim MONEY, CredUsed MONEY,
        CustAux0 VARCHAR(250), CustAux1 VARCHAR(250), CustAux10 VARCHAR(250), CustAux11 VARCHAR(250),
        CustAux2 VARCHAR(250), CustAux3 VARCHAR(250), CustAux4 VARCHAR(250), CustAux5 VARCHAR(250),
        CustAux6 VARCHAR(250), CustAux7 VARCHAR(250), CustAux8 VARCHAR(250), CustAux9 VARCHAR(250), CustDetax BIT,
        CustInactive BIT, CustMark1 VARCHAR(250), CustMark2 VARCHAR(250), CustNotes VARCHAR(250),
        CustDiscPercentAlwd FLOAT, EMail VARCHAR(250), FName VARCHAR(250), FullName VARCHAR(250),
        Info1 VARCHAR(250), Info2 VARCHAR(250), LastSale DATETIME, LName VARCHAR(250), Phone1 VARCHAR(250),
        Phone2 VARCHAR(250), PrcLvl VARCHAR(250), Share VARCHAR(250), SrchInfo VARCHAR(250),
        SrchPhone VARCHAR(250), StCred MONEY, StoreStatn VARCHAR(250), TaxArea VARCHAR(250), Title VARCHAR(250),
        ZIP VARCHAR(250), Addr4 VARCHAR(250), Addr5 VARCHAR(250), Addr6 VARCHAR(250), Country VARCHAR(250),
        Status VARCHAR(250), WSCLogin VARCHAR(250), WSCPassword VARCHAR(250), ModifiedDate DATETIME,
        TaxAreaID INTEGER NOT NULL DEFAULT 0, TaxAreaName varchar(50), CustDiscPercent MONEY NOT NULL DEFAULT 0)"},
};

inline const TableDefinition itemDynamic{
    .name = "ItemDynamic",
    .columns = R"(
        ID BIGINT IDENTITY(1,1) NOT NULL PRIMARY KEY, STORE_NO int NOT NULL, QTY DECIMAL(18,2) NOT NULL,
        ITEM_SID varchar(32) NOT NULL, XID varchar(50) NOT NULL)",
    .indexes = {{"IX_ITEM_SID", "ITEM_SID"}, {"IX_XID", "XID"}},
};

inline const std::vector<TableDefinition> storeAndPriceTables = {
    {"DefaultStore", R"(
        ID INT IDENTITY(1,1), SBS_NO INT NOT NULL, STORE_NO INT NOT NULL)"},
    {"TableXML", R"(
        ID INT IDENTITY(1,1), TableXML TEXT)"},
    {
        .name = "QtyDiscount",
        .columns = R"(
            ID INT IDENTITY(1,1), ScheduleNo varchar(250), Description VARCHAR(300),
            Quantity1 INTEGER NOT NULL DEFAULT 0, Price1 MONEY NOT NULL DEFAULT 0,
            Quantity2 INTEGER NOT NULL DEFAULT 0, Price2 MONEY NOT NULL DEFAULT 0,
            Quantity3 INTEGER NOT NULL DEFAULT 0, Price3 MONEY NOT NULL DEFAULT 0,
            Quantity4 INTEGER NOT NULL DEFAULT 0, Price4 MONEY NOT NULL DEFAULT 0,
            Type INTEGER NOT NULL DEFAULT 1)",
        .indexes = {{"ScheduleNo", "ScheduleNo"}},
    },
    {
        .name = "Voucher",
        .columns = R"(
            CENT_GIFT_CARD_ID BIGINT, GIFT_CARD_NO VARCHAR(42), GIFT_CARD_STATE INTEGER, BALANCE MONEY,
            CURRENCY_NAME VARCHAR(62), STORE_CODE VARCHAR(12), CreatedDate DATETIME, ModifiedDate DATETIME,
            LAST_ACTIVITY_DATE DATETIME, ORIGINAL_BALANCE MONEY)",
        .indexes = {{.name = "CENT_GIFT_CARD_ID", .keys = "CENT_GIFT_CARD_ID", .unique = true}},
    },
    {
        .name = "ItemPrice",
        .columns = R"(
            ID INTEGER IDENTITY(1,1), ItemSID varchar(250), PRICE_LVL INTEGER, PRICE MONEY NOT NULL DEFAULT 0,
            QTY_REQ INTEGER, SEASON_ID INTEGER, ModifiedDate DATETIME)",
        .indexes = {{"ItemLvl", "ItemSID, PRICE_LVL"}},
    },
};

} // namespace velmark::mssql::reprov9
