#include "dao/plugins/pervasive/unit_sync_dao_plugin_pervasive_thegeneralstore.h"

namespace velmark {
namespace {

constexpr const char* attributeColumns = R"(
    ID identity,
    "ItemID" varchar(100) NOT NULL,
    VEL_SpecialOffer bit DEFAULT 0 NOT NULL,
    VEL_Promotion bit DEFAULT 0 NOT NULL,
    VEL_NewProduct bit DEFAULT 0 NOT NULL,
    VEL_Rating int,
    DepartmentID int DEFAULT 0,
    CategoryID int DEFAULT 0,
    WebItem bit DEFAULT 0 NOT NULL,
    VEL_Priority int DEFAULT 0 NOT NULL,
    VEL_LeadTime varchar(50) DEFAULT '' NOT NULL,
    VEL_Theme varchar(50) DEFAULT '' NOT NULL,
    VEL_WebPrice DOUBLE,
    VEL_WebSalePrice DOUBLE,
    VEL_Brand varchar(50) DEFAULT '' NOT NULL,
    VEL_Subcategory varchar(50) DEFAULT '' NOT NULL,
    VEL_ReleaseDate DATE,
    ExtendedDescription LONGVARCHAR,
    TGSDepartment varchar(250),
    TGSCategory varchar(250),
    PictureName varchar(250) DEFAULT '' NOT NULL,
    VEL_Keywords varchar(250) DEFAULT '' NOT NULL)";

const std::vector<ColumnDefinition> laterAttributeColumns = {
    {"ID", "IDENTITY DEFAULT '0'"},
    {"TGSDepartment", "varchar(250)"},
    {"TGSCategory", "varchar(250)"},
};

const TableDefinition categories{"zevCategories",
                                 "id IDENTITY, DepartmentID int NOT NULL, Name varchar(30), Code varchar(17)"};
const TableDefinition departments{"zevDepartments", "id IDENTITY, Name varchar(30), Code varchar(17)"};

const TableDefinition tableIds{
    .name = "zevTableID",
    .columns = "ID identity, TableName varchar(50) NOT NULL, KeyValue varchar(150) NOT NULL",
    .indexes = {{.name = "TableKeyIDX", .keys = "TableName, KeyValue", .unique = true}},
};

const std::vector<TableDefinition> matrixAndNativeTables = {
    {
        .name = "zevMatrixStyles",
        .columns = R"(
            ID IDENTITY NOT NULL, MatrixID varchar(100) NOT NULL, style varchar(20) NOT NULL,
            styleoriginal varchar(20) NOT NULL, detail1 varchar(20) NOT NULL, detail2 varchar(20) NOT NULL)",
        .indexes = {{"StyleIDX", "style"}, {.name = "MatrixIDIDX", .keys = "MatrixID", .unique = true}},
    },
    {
        .name = "zevMatrixItems",
        .columns = R"(
            ParentItemNumber CHAR(20) NOT NULL, Number VARCHAR(80), StyleNumber VARCHAR(20),
            StyleNumberOriginal VARCHAR(20), MatrixID VARCHAR(80), Detail1 VARCHAR(30) NOT NULL,
            Detail2 VARCHAR(30) NOT NULL, PRIMARY KEY (Number))",
        .indexes = {{"NumberIDX", "Number"}, {"MatrixIDIDX", "MatrixID"}},
    },
    {
        .name = "zevMatrices",
        .columns = R"(
            ItemMatrixID varchar(200) NOT NULL, Number varchar(200) NOT NULL, StyleNumber varchar(30) NOT NULL,
            PRIMARY KEY (ItemMatrixID))",
        .indexes = {{"StyleIDX", "StyleNumber"}, {"NumberID", "Number"}},
    },
    {
        .name = "zevNativeDept",
        .columns = "DepartmentID INT NOT NULL, Department VARCHAR(200) NOT NULL, PRIMARY KEY (DepartmentID)",
    },
    {
        .name = "zevNativeCat",
        .columns = R"(
            CategoryID BIGINT NOT NULL, Category VARCHAR(200) NOT NULL, Department VARCHAR(200) NOT NULL,
            DepartmentID BIGINT NOT NULL, NavID VARCHAR(200) NOT NULL, PRIMARY KEY (CategoryID))",
        .indexes = {{"NavIDIDX", "NavID"}, {"DepartmentIDX", "DepartmentID"}},
    },
};

} // namespace

int TBriskSyncDAOPluginTGSPervasive::GetTGSVersion()
{
    // Version 11 added this column. Not every release of the engine knows both ways to ask for one row.
    const bool hasColumn =
        tryExecute("SELECT TOP 1 TopSz FROM ItemDetail") || tryExecute("SELECT TopSz FROM ItemDetail LIMIT 1");
    return hasColumn ? 11 : 10;
}

void TBriskSyncDAOPluginTGSPervasive::CreateVelTable()
{
    createAttributeTable(attributeColumns);
    addColumnsIfMissing(VELTableName(), laterAttributeColumns);
    tryExecute("ALTER TABLE zevAttributes MODIFY ItemID varchar(100)");

    ensureTable(categories);
    ensureTable(departments);
    ensureTable(tableIds, {"ALTER TABLE zevTableID MODIFY KeyValue  VARCHAR(150) NOT NULL",
                           "ALTER TABLE zevTableID MODIFY TableName VARCHAR(50) NOT NULL"});
    for (const TableDefinition& table : matrixAndNativeTables)
        ensureTable(table);
}

void TBriskSyncDAOPluginTGSPervasive::ensureTable(const TableDefinition& table, const QStringList& upgrades)
{
    createIfMissing({table.name, table.columns});
    for (const QString& upgrade : upgrades)
        tryExecute(upgrade);
    addIndexes(table);
}

} // namespace velmark
