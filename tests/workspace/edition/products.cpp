#include "tests/workspace/edition/products.h"

namespace velmark::test {
namespace {

constexpr char navigationRows[] = R"(
    INSERT INTO Department (ID, Name) VALUES (1, 'Tools'), (2, 'Parts');
    INSERT INTO Category (ID, Name, DepartmentID) VALUES (5, 'Heavy', 1), (6, 'Small', 2);)";

Product withTables(Product product, const QString& tables)
{
    product.tables += tables;
    return product;
}

Product retailPro()
{
    return {.rows = QString(navigationRows) + R"(
                INSERT INTO Item (ItemNum, ALU, Desc1, Price, DepartmentID, CategoryID)
                VALUES (11, 'A-1', 'Anvil', 50, 1, 5), (12, 'B-2', 'Bolt', 2, 2, 6))",
            .price = "Price",
            .prices = "SELECT Price FROM Item ORDER BY ALU"};
}

Product rms()
{
    QString columns;
    for (const char* column : {"SalePrice money", "Quantity float", "WebItem bit", "Inactive bit", "Notes ntext",
                               "ExtendedDescription ntext", "PictureName nvarchar(50)", "LastUpdated datetime"})
        columns += QString("ALTER TABLE Item ADD %1;").arg(column);
    return withTables(plainProduct(), columns);
}

Product pos2009()
{
    return withTables(rms(), R"(
        ALTER TABLE Item ADD PhotoID int NOT NULL DEFAULT 0;
        CREATE TABLE FileStorage (ID %KEY%, Filename varchar(99), Description varchar(99), LastModified datetime,
            CategoryID int, SubCategoryID int, Status int, FileData image))");
}

Product quickBooks()
{
    // An item without a number must not keep the others from getting their attributes.
    return {.rows = R"(INSERT INTO ItemInventory (ItemNumber, ListID, ALU, Desc1, Price1, DepartmentListID)
                VALUES (11, 'L1', 'A-1', 'Anvil', 50, 'T'), (12, 'L2', 'B-2', 'Bolt', 2, 'P'),
                       (NULL, 'L3', 'C-3', 'Cap', 9, 'P'))",
            .price = "Price1",
            .prices = "SELECT Price1 FROM ItemInventory WHERE ItemNumber > 0 ORDER BY ALU"};
}

Product navision()
{
    return {.tables = R"(
                CREATE TABLE [NAV App Tenant App] (ID int);
                CREATE TABLE Company (Name nvarchar(30));
                INSERT INTO Company VALUES ('Joe''s [1] Ltd.');
                CREATE TABLE [Joe_s _1_ Ltd_$Item] (timestamp timestamp, No_ nvarchar(20), Description nvarchar(50),
                    [Unit Price] decimal(38, 20), [Item Category Code] nvarchar(20), Picture uniqueidentifier);
                CREATE TABLE [Joe_s _1_ Ltd_$Item Category] (Code nvarchar(20), [Parent Category] nvarchar(20));
                CREATE TABLE [Tenant Media] (ID, [File Name], Description, [Creating User], [Security Token],
                    [Company Name], [Prohibit Cache], [Expiration Date], [Mime Type], Width, Height, Content image);
                CREATE TABLE [Tenant Media Set] (ID, [Media ID], [Company Name]);
                CREATE TABLE [Tenant Media Thumbnails] (ID, [Media ID], [Mime Type], Width, Height, Embedded,
                    [Company Name], Content image))",
            .rows = R"(
                INSERT INTO [Joe_s _1_ Ltd_$Item Category]
                VALUES ('Heavy', 'Tools'), ('Tools', ''), ('Parts', ''), ('Small', 'Parts');
                INSERT INTO [Joe_s _1_ Ltd_$Item]
                VALUES (NULL, 'A-1', 'Anvil', 50, 'Heavy', '{00000000-0000-0000-0000-000000000000}'),
                       (NULL, 'B-2', 'Bolt', 2, 'Small', '{00000000-0000-0000-0000-000000000000}'))",
            .price = "Unit Price",
            .prices = "SELECT [Unit Price] FROM [Joe_s _1_ Ltd_$Item] ORDER BY No_"};
}

Product lsOne()
{
    return {.tables = R"(
                CREATE TABLE LSHFLOORLAYOUT (ID int);
                CREATE TABLE KITCHENDISPLAYLOG (ID int);
                CREATE TABLE RETAILITEM (MASTERID uniqueidentifier, ITEMID nvarchar(20), ITEMNAME nvarchar(60),
                    ITEMTYPE int, SALESPRICE decimal(24, 6), RETAILGROUPMASTERID uniqueidentifier,
                    EXTENDEDDESCRIPTION ntext);
                CREATE TABLE RETAILDEPARTMENT (MASTERID uniqueidentifier, NAME nvarchar(60));
                CREATE TABLE RETAILGROUP (MASTERID uniqueidentifier, NAME nvarchar(60),
                    DEPARTMENTMASTERID uniqueidentifier);
                CREATE TABLE RETAILITEMIMAGE (IMAGEID uniqueidentifier, ITEMID nvarchar(20) CHECK (ITEMID = 'A-1'),
                    ITEMMASTERID uniqueidentifier, IMAGEINDEX int, IMAGE image))",
            .rows = QString(R"(
                INSERT INTO RETAILDEPARTMENT VALUES ('{D0000001%1', 'Tools'), ('{D0000002%1', 'Parts');
                INSERT INTO RETAILGROUP
                VALUES ('{C0000001%1', 'Heavy', '{D0000001%1'), ('{C0000002%1', 'Small', '{D0000002%1');
                INSERT INTO RETAILITEM VALUES ('{A0000001%1', 'A-1', 'Anvil', 0, 50, '{C0000001%1', ''),
                    ('{A0000002%1', 'B-2', 'Bolt', 0, 2, '{C0000002%1', ''),
                    ('{A0000003%1', 'S-3', 'Service', 2, 9, NULL, ''))")
                        .arg("-1111-2222-3333-444444444444}"),
            .price = "SALESPRICE",
            .prices = "SELECT SALESPRICE FROM RETAILITEM WHERE ITEMTYPE = 0 ORDER BY ITEMID"};
}

Product cre()
{
    // Store 1002 is not on the web. Its item must be neither listed nor written to, which its check sees to.
    return {.tables = R"(
                CREATE TABLE Inventory_AdditionalInfo (ItemNum nvarchar(20), Store_ID nvarchar(10),
                    ExtendedDescription ntext);
                CREATE TABLE Inventory (ItemNum nvarchar(20), Store_ID nvarchar(10), ItemName nvarchar(30),
                    Price money CHECK (Store_ID = '1001' OR Price = 7), In_Stock decimal(25, 8), Dept_ID nvarchar(8));
                CREATE TABLE Inventory_Reference (ID int, ItemNum nvarchar(20), Store_ID nvarchar(10));
                CREATE TABLE Inventory_Image (ID int, ItemNum nvarchar(20), Store_ID nvarchar(10), Position int,
                    ImageLocation nvarchar(4000));
                CREATE TABLE Departments (Dept_ID nvarchar(8), Store_ID nvarchar(10), Description nvarchar(30));
                CREATE TABLE User_Defined (ud_id nvarchar(20), Description nvarchar(30), type int,
                    Store_ID nvarchar(10)))",
            .rows = R"(
                INSERT INTO User_Defined VALUES ('TALVERN', 'BRISKLANEENABLED', 1, '1001');
                INSERT INTO Departments VALUES ('T', '1001', 'Tools'), ('P', '1001', 'Parts'), ('T', '1002', 'Toys');
                INSERT INTO Inventory VALUES ('A-1', '1002', 'Ape', 7, 0, 'T'), ('A-1', '1001', 'Anvil', 50, 0, 'T'),
                    ('B-2', '1001', 'Bolt', 2, 0, 'P');
                INSERT INTO Inventory_Reference VALUES (10, 'A-1', '1002'), (11, 'A-1', '1001'), (12, 'B-2', '1001'))",
            .price = "Price",
            .prices = "SELECT Price FROM Inventory WHERE Store_ID = '1001' ORDER BY ItemNum",
            .hasCategories = false};
}

Product systemFive()
{
    return {.tables = R"(
                CREATE TABLE Setup (ID int);
                CREATE TABLE Master (ID int);
                CREATE TABLE Account (ID int);
                CREATE TABLE Inventry (InvUnique int, Part varchar(20), Description varchar(60), ListPrice double,
                    Category int, ECommerce char(1));
                CREATE TABLE Category (CatUnique int, Name varchar(30));
                CREATE TABLE BlobHead (BlobHeadUnique %KEY%, FileNo, RecordNo int, DateCreated, TimeCreated, UserNo,
                    DateModified, Extension, FileType, BlobSize, Link, DataFileName, Directory, [Index], KeyNo);
                CREATE TABLE BlobData (RecordNo int, LineNo int, BSize int, BlobD blob))",
            .rows = R"(
                INSERT INTO Category VALUES (1, 'Tools'), (2, 'Parts');
                INSERT INTO Inventry VALUES (11, 'A-1', 'Anvil', 50, 1, 'Y'), (12, 'B-2', 'Bolt', 2, 2, 'N'))",
            .price = "ListPrice",
            .prices = "SELECT ListPrice FROM Inventry ORDER BY Part",
            .hasCategories = false};
}

Product generalStore()
{
    return {.tables = R"(CREATE TABLE ItemDetail (Number varchar(20), Description varchar(60), Price double,
                Department varchar(20), Category varchar(20));)",
            .rows = R"(
                INSERT INTO zevNativeDept VALUES (1, 'Tools'), (2, 'Parts');
                INSERT INTO zevNativeCat VALUES (5, 'Heavy', 'Tools', 1, ''), (6, 'Small', 'Parts', 2, '');
                INSERT INTO ItemDetail (Number, Description, Price, Department, Category)
                VALUES ('A-1', 'Anvil', 50, 'Tools', 'Heavy'), ('B-2', 'Bolt', 2, 'Parts', 'Small'))",
            .price = "Price",
            .prices = "SELECT Price FROM ItemDetail ORDER BY Number"};
}

Product unify()
{
    return {.tables = R"(CREATE TABLE Item (ItemNum varchar(20), PackNum int, Descrpt varchar(60),
                Price decimal(8, 2), DeptNum int, SubDeptNum varchar(6)))",
            .rows = R"(
                INSERT INTO Brisklane_NatDepartment VALUES (1, 'Tools', '10'), (2, 'Parts', '20');
                INSERT INTO Brisklane_NatCategory VALUES (1, 1, 'Heavy', '5'), (2, 2, 'Small', '6');
                INSERT INTO Item VALUES ('A-1', 1, 'Anvil', 50, 10, '  5'), ('B-2', 1, 'Bolt', 2, 20, '  6'))",
            .price = "Price",
            .prices = "SELECT Price FROM Item ORDER BY ItemNum"};
}

} // namespace

Product plainProduct()
{
    return {.tables = R"(
                CREATE TABLE Item (ID %KEY%, ItemLookupCode varchar(25), Description varchar(30), Price double,
                    DepartmentID int, CategoryID int);
                CREATE TABLE Department (ID %KEY%, Name varchar(30), Code varchar(17));
                CREATE TABLE Category (ID %KEY%, Name varchar(30), Code varchar(17), DepartmentID int);)",
            .rows = QString(navigationRows) + R"(
                INSERT INTO Item (ID, ItemLookupCode, Description, Price, DepartmentID, CategoryID)
                VALUES (11, 'A-1', 'Anvil', 50, 1, 5), (12, 'B-2', 'Bolt', 2, 2, 6))",
            .price = "Price",
            .prices = "SELECT Price FROM Item ORDER BY ID"};
}

std::vector<Site> imitatedSites()
{
    const QString sqlServer = "Provider=SQLOLEDB.1;Data Source=till;Initial Catalog=";
    const QString pervasive = "Provider=PervasiveOLEDB;Initial Catalog=Shop";
    const Product version11 = withTables(generalStore(), "ALTER TABLE ItemDetail ADD TopSz int");

    std::vector<Site> sites{
        {"REPRO", "DSN=BrisklaneREPRO", retailPro()},
        {"REPROv9", "DSN=BrisklaneREPROv9", retailPro()},
        {"REPROv9", sqlServer + "BrisklaneREPRO", retailPro(), "OnSqlServer"},
        {"POSV3", sqlServer + "Shop", pos2009()},
        {"QBPOS", sqlServer + "QBPOS", quickBooks()},
        {"MSNAV", sqlServer + "Shop", navision()},
        {"LSNAV", sqlServer + "Shop", navision()},
        {"LSONE", sqlServer + "Shop", lsOne()},
        {"PACRE", sqlServer + "Shop", cre()},
        {"SYSFI", pervasive, systemFive()},
        {"BLTGS", pervasive, generalStore()},
        {"BLTGS", pervasive, version11, "OnVersion11"},
        {"BLTGSv11", pervasive, version11},
        {"TGSHQ", pervasive, generalStore()},
        {"UNIFY", "DSN=UnifyPOS", unify()},
    };
    for (const char* code : {"RMSSO", "RMSHQ", "RMH", "DCS"})
        sites.push_back({code, sqlServer + "Shop", rms()});
    return sites;
}

} // namespace velmark::test
