#include "dao/plugins/sqlite/sqlite_pos_tables.h"

namespace velmark::sqlite {

std::vector<TableDefinition> posTables(const QString& identityColumnType)
{
    const auto withIdentity = [&](const QString& columns) { return columns.arg(identityColumnType); };
    return {
        {"Transaction", R"(
            ID INTEGER, BillToCustomerID INTEGER NOT NULL, [Time] DateTime NOT NULL DEFAULT CURRENT_TIMESTAMP,
            ShipToCustomerID INTEGER NOT NULL, Total DOUBLE NOT NULL, SalesTax DOUBLE NOT NULL,
            Shipping DOUBLE NOT NULL, ReferenceNumber TEXT, ExchangeID INTEGER, UNIQUE (ID))"},
        {"TransactionEntry", R"(
            ID INTEGER PRIMARY KEY, TransactionID INTEGER NOT NULL, ItemID INTEGER NOT NULL, ItemLookupCode TEXT,
            Description TEXT NOT NULL, Quantity DOUBLE NOT NULL, Price DOUBLE NOT NULL,
            ExtendedPrice DOUBLE NOT NULL)"},
        {"Currencies", R"(
            ID INTEGER, Code varchar(15) NOT NULL DEFAULT '', Rate REAL NOT NULL DEFAULT 1, Name varchar(50),
            SymbolB varchar(10) NOT NULL, SymbolA varchar(5), Mode tinyint(1) NOT NULL DEFAULT 0,
            Field1 varchar(20) NOT NULL DEFAULT 'product_priceweb',
            Field2 varchar(20) NOT NULL DEFAULT 'product_price')"},
        {"Item", withIdentity(R"(
            ItemNum %1, DepartmentID INTEGER, CategoryID INTEGER, SubCategoryID INTEGER, DCS varchar(250),
            ALU varchar(250), Attr varchar(250), CaseQty REAL, Class varchar(250), CmpMax REAL, CmpMin REAL,
            Coeff REAL, CommCod INTEGER, Committed BIT, Cost REAL, CostCode varchar(250), DCSName varchar(250),
            Dept varchar(250), Desc1 varchar(250), Desc2 varchar(250), Desc3 varchar(250), Desc4 varchar(250),
            DiscD DATETIME, DocLastEdit DATETIME, DscSch INTEGER, EDI varchar(250), FC1Prc REAL, FC1PrcWTx REAL,
            FC1Tx REAL, FCC REAL, FCCType varchar(250), Flag varchar(250), FRecvD DATETIME, FrmrPrc REAL,
            FrmrPrcWTx REAL, ItemPicture varchar(250), ItemScale varchar(250), ItemSID varchar(250),
            KitItemType varchar(250), LMrkDnD DATETIME, LotCrtDate DATETIME, LotExpDate DATETIME,
            LotModDate DATETIME, LotNum varchar(250), LRcvdCode varchar(250), LRecvD DATETIME, LSoldD DATETIME,
            Max REAL, MaxDisc1 REAL, MaxDisc2 REAL, Mgn REAL, MgnPrc INTEGER, Min REAL, MkUpPrc INTEGER, MrgWTx REAL,
            NDecimals INTEGER, NonInventory BIT, OrdCost REAL, PlnPrc BIT, PrcWTx REAL, Price REAL, PrintTags BIT,
            Qty REAL, SaleDisc REAL, SaleDiscPercent REAL, SerialNum varchar(250), Size varchar(250), SPIF REAL,
            StrOnOrder REAL, StrRcvd REAL, StrSold REAL, StylePicture varchar(250), StyleSID varchar(250),
            SubClass varchar(250), Tax REAL, Tax1Cd varchar(250), Tax2 REAL, Tax2Cd varchar(250), Tax2Prc REAL,
            TaxCd varchar(250), TaxPrc REAL, TotalTax REAL, TotOnHnd REAL, TotOnOrder REAL, TotRcvd REAL,
            TotSold REAL, TradeDiscPercent REAL, UDF0 varchar(250), UDF1 varchar(250), UDF2 varchar(250),
            UDF3 varchar(250), UnitsCase INTEGER, UPC varchar(250), VendorCode varchar(250), Weight REAL,
            Height REAL, Length REAL, Width REAL, Active BIT DEFAULT 1, WeightUnit STRING, DimensionUnit STRING,
            LongerDescription TEXT, CreatedDate DATETIME, ModifiedDate DATETIME, SellableDate DATETIME,
            FeaturedFlag BIT, ShipWeight1 REAL, ShipWeight2 REAL, OversizedItem BIT, UNIQUE (ItemNum))")},
        {"Stores", R"(
            ID INTEGER, Name TEXT, StoreCode TEXT, Region TEXT, Address1 TEXT, Address2 TEXT, City TEXT,
            Country TEXT, FaxNumber TEXT, PhoneNumber TEXT, State TEXT, Zip VARCHAR(15), ParentStoreID INTEGER,
            LastUpdated DATETIME, DefaultStore BOOLEAN, ModifiedDate DATETIME, Active BIT DEFAULT 1, UNIQUE (ID))"},
        {"Shipping", R"(
            ID INTEGER, Name VARCHAR(50), TaxPercent REAL, TaxIncluded BOOLEAN, UseDefaultPercent BOOLEAN,
            Active BIT DEFAULT 1, DefaultPercent REAL, UNIQUE (ID))"},
        {"TaxConfig", R"(
            ID INTEGER, UseVAT INTEGER, UseICM INTEGER, RoundExtTaxUp INTEGER, TaxCodeSubtotalCalc INTEGER,
            MultiTax INTEGER, TaxAreaSpecTaxCodes INTEGER, Include1stTaxIn2nd INTEGER, TaxCompatibilityMode INTEGER,
            TaxThreshold1 REAL, TaxThreshold2 REAL, TaxRoundAtDocLevel INTEGER, TaxRoundMethod VARCHAR(100),
            UNIQUE (ID))"},
        {"Taxes", R"(
            ID INTEGER PRIMARY KEY, TaxArea VARCHAR(200), TaxCodeNum INTEGER, TaxCode TEXT, AltTaxCode TEXT,
            Luxury INTEGER, TaxRebate REAL, Condition TEXT, Ref TEXT, Message TEXT, At1 REAL, Rate1 REAL, At2 REAL,
            Rate2 REAL, At3 REAL, Rate3 REAL, UNIQUE (TaxCodeNum, TaxArea))"},
        {"Department", R"(
            ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(200), Code VARCHAR(20), LastUpdated VARCHAR(32),
            UNIQUE (Name))"},
        {"Category", R"(
            ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(200), Code VARCHAR(20), DepartmentID INTEGER,
            LastUpdated VARCHAR(32), UNIQUE (DepartmentID, Name))"},
        {"Subcategory", R"(
            ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(200), Code VARCHAR(20), DCS VARCHAR(20),
            CategoryID INTEGER, DepartmentID INTEGER, LastUpdated VARCHAR(32),
            UNIQUE (DepartmentID, CategoryID, Name))"},
        {"Customer", withIdentity(R"(
            CustID %1, CustSID VARCHAR, AccChk BIT, Addr1 STRING, Addr2 STRING, Addr3 STRING, CliAR STRING,
            CntUDF0 DATETIME, CntUDF1 DATETIME, CntUDF2 STRING, CntUDF3 STRING, CntUDF4 STRING, CntUDF5 STRING,
            CntUDF6 STRING, CntUDF7 STRING, Company STRING, CredLim DOUBLE, CredUsed DOUBLE, CustAux0 STRING,
            CustAux1 STRING, CustAux10 STRING, CustAux11 STRING, CustAux2 STRING, CustAux3 STRING, CustAux4 STRING,
            CustAux5 STRING, CustAux6 STRING, CustAux7 STRING, CustAux8 STRING, CustAux9 STRING, CustDetax BIT,
            CustInactive BIT, CustMark1 STRING, CustMark2 STRING, CustNotes STRING, CustDiscPercentAlwd DOUBLE,
            EMail STRING, FName STRING, FullName STRING, Info1 STRING, Info2 STRING, LastSale DATETIME, LName STRING,
            Phone1 STRING, Phone2 STRING, PrcLvl STRING, Share STRING, SrchInfo STRING, SrchPhone STRING,
            StCred DOUBLE, StoreStatn STRING, TaxArea STRING, Title STRING, ZIP STRING, Addr4 STRING, Addr5 STRING,
            Addr6 STRING, Country STRING, Status STRING, WSCLogin STRING, WSCPassword STRING, ModifiedDate DATETIME,
            UNIQUE (CustID))")},
        {"Tender", R"(
            ID INTEGER, Name VARCHAR(200), UNIQUE (ID))"},
    };
}

} // namespace velmark::sqlite
