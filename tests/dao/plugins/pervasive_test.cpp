#include "tests/dao/dao_fixture.h"

#include "tests/support/test_database.h"

namespace velmark::test {
namespace {

using namespace testing;
using PervasivePlugin = DaoTest;

TEST_F(PervasivePlugin, TheGeneralStoresVersionIsProbedInBothSyntaxes)
{
    connectToStandIn(pervasive);
    EXPECT_EQ(dao.GetTGSVersion(), 11);
    EXPECT_THAT(server.statements("LIMIT"), IsEmpty());
    server.refuse("TOP 1");
    EXPECT_EQ(dao.GetTGSVersion(), 11);
    server.refuse("TopSz");
    EXPECT_EQ(dao.GetTGSVersion(), 10);
}

TEST_F(PervasivePlugin, MakesOnlyTheIndexesThatTheEngineListsUnderNeitherName)
{
    connectToStandIn(pervasive);
    server.answer("psp_indexes.*'zevAttributes'", {"INDEX_NAME"}, {{"Izevattributesitm"}});
    server.answer("psp_indexes.*'zevMatrices'", {"INDEX_NAME"}, {{"STYLEIDX"}});
    server.answer("psp_indexes.*'Exchange'", {"INDEX_NAME"}, {{"Any"}});
    start();
    EXPECT_THAT(server.statements(R"re(INDEX .* ON "(zevAttributes|zevMatrices|Exchange|Zev_MailTemplates)")re"),
                ElementsAre(R"(CREATE UNIQUE INDEX "PK_zevmailtemplates" ON "Zev_MailTemplates"("templateid"))",
                            R"(CREATE INDEX "NumberID" ON "zevMatrices" (Number))"));
}

TEST_F(PervasivePlugin, AFailureAmongTheAttributeTablesDoesNotCostTheOrdersTable)
{
    connectToStandIn(pervasive);
    server.refuse("psp_indexes", "No catalogue");
    EXPECT_TRUE(start());
    EXPECT_THAT(debugLog(), Has("ERROR during VEL creation routine: No catalogue"));
    EXPECT_TRUE(dao.tableExists("Exchange"));
}

TEST_F(PervasivePlugin, ListsColumnsFromTheCatalogueThatTheConnectionNames)
{
    connectToStandIn(R"(Provider=PervasiveOLEDB;initial catalog="Bob's;Shop";Location=till)");
    EXPECT_THAT(dao.getTablesColumnsSQL({"A", "B'"}).split(" UNION ALL "),
                ElementsAre(Has("fSQLColumns('Bob''s;Shop','A',null)"), Has("fSQLColumns('Bob''s;Shop','B''',null)")));
    connectToStandIn("DSN=Shop");
    EXPECT_THAT(dao.getTableColumnsSQL("A"), Has("fSQLColumns(null,'A',null)"));
}

TEST_F(PervasivePlugin, WholeAndFloatChecksumsStayBareAndOthersBecomeTextOutsideOleDb)
{
    const std::pair<FieldType, bool> types[] = {
        {FieldType::SmallInt, true},  {FieldType::Integer, true},   {FieldType::Word, true},
        {FieldType::LargeInt, true},  {FieldType::Float, true},     {FieldType::String, false},
        {FieldType::Currency, false}, {FieldType::DateTime, false}, {FieldType::Memo, false}};
    connectToStandIn("DSN=Shop");
    for (const auto& [type, bare] : types)
        EXPECT_EQ(dao.checksumToString("t.c", type), QString(bare ? "t.c" : "CONVERT(t.c, SQL_LONGVARCHAR)"))
            << int(type);
    connectToStandIn(pervasive);
    EXPECT_EQ(dao.checksumToString("t.c", FieldType::DateTime), "t.c");
}

TEST_F(PervasivePlugin, OnlySystemFiveHasFurtherNavigationStructures)
{
    connectToStandIn(pervasive + "TGS");
    EXPECT_FALSE(dao.CreateProductNavigationTables("Summer"));

    connectToStandIn(pervasive, systemFiveTables);
    EXPECT_TRUE(dao.CreateProductNavigationTables("Summer Sale"));
    EXPECT_THAT(server.tables.sliced(systemFiveTables.size()),
                ElementsAre("zevSummer SaleProductNavigation", "zevSummer SaleCategory", "zevSummer SaleDepartment"));
    EXPECT_THAT(server.statements("^ALTER"),
                ElementsAre(Has(R"(zevAttributes ADD "Summer SaleCategoryID" int)"), Has("DepartmentID")));
    EXPECT_EQ(dao.getTableName("BRISKLANE_WebProductNavigation"), "zevWebProductNavigation");

    server.refuse("CREATE TABLE .zevWinterDepartment");
    EXPECT_FALSE(dao.CreateProductNavigationTables("Winter"));
}

TEST_F(PervasivePlugin, SystemFiveStampsItsGatewayAfterAChangeOfTheWebFlagUntilThatSucceeds)
{
    TestDatabase shop(Engine::Sqlite);
    shop.execute("CREATE TABLE Inventry (ID %KEY%, eCommerce int, Price int)");
    shop.execute("INSERT INTO Inventry VALUES (1, 0, 0)");
    DataSet items(shop.connection(), "SELECT * FROM Inventry");
    items.open();
    connectToStandIn(pervasive, systemFiveTables);
    dao.afterVELDatasetOpens(items);
    dao.afterVELDatasetOpens(items);
    const auto stampsAfterEditing = [&](const QString& field) {
        items.edit();
        items[field].setValue(items[field].asInteger() + 1);
        items.post();
        server.sent.clear();
        dao.DoPostCommitVELTransaction();
        return server
            .statements(R"(^UPDATE zevGatewayConfig SET KeyValue='\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}0000Z')")
            .size();
    };

    EXPECT_EQ(stampsAfterEditing("Price"), 0);
    server.refuse("zevGatewayConfig");
    EXPECT_EQ(stampsAfterEditing("eCommerce"), 1);
    server.acceptEverything();
    EXPECT_EQ(stampsAfterEditing("Price"), 1) << "the stamp that failed is still owed";
    EXPECT_EQ(stampsAfterEditing("Price"), 0);

    connectToStandIn(pervasive + "Other", systemFiveTables);
    EXPECT_EQ(stampsAfterEditing("eCommerce"), 0) << "the watch ended with its plugin";
}

} // namespace
} // namespace velmark::test
