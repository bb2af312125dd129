#include "tests/dao/dao_fixture.h"

#include "platform/data/sqlite_driver.h"
#include "tests/support/test_database.h"

namespace velmark::test {
namespace {

using namespace testing;
using OpenEdgePlugin = DaoTest;

TEST_F(OpenEdgePlugin, ASecondStartRetriesSevenSequencesQuietly)
{
    connectToStandIn("DSN=UnifyPOS");
    EXPECT_TRUE(start());
    EXPECT_THAT(server.statements("^CREATE TRIGGER"), SizeIs(12));
    EXPECT_THAT(server.statements("^CREATE TRIGGER BriskOrb_VELTable|^INSERT"),
                ElementsAre(Has("TRIGGER"), Has("INSERT")))
        << "new attribute rows take their keys from the trigger";

    server.refuse("^CREATE (SEQUENCE|TRIGGER)", "Object already exists");
    server.refuse("^GRANT .*Pricelevel", "Access denied");
    EXPECT_TRUE(start());
    EXPECT_THAT(server.statements("^CREATE TRIGGER"), SizeIs(7));
    EXPECT_THAT(progress.filter("Exception"),
                ElementsAre("OpenEdge Plugin: Exception whilst granting sequence Access denied"));
}

TEST_F(OpenEdgePlugin, OnlyTheOrdersTableAndTheLogsAreEssential)
{
    connectToStandIn("DSN=UnifyPOS");
    server.refuse("CREATE TABLE .?(Quendor|briskorb_mailer|BriskOrb_VELTable|Brisklane_WebCategory)");
    EXPECT_TRUE(start());
    EXPECT_THAT(server.tables, IsSupersetOf({"Brisklane_Images", "Brisklane_WebDepartment", "Exchange"}));

    server.tables.clear();
    server.refuse("CREATE TABLE Exchange");
    EXPECT_FALSE(start());
}

TEST_F(OpenEdgePlugin, DatesAreUnixSecondsWhateverTheirZone)
{
    connectToStandIn("DSN=UnifyPOS");
    const QDateTime date({2000, 12, 31}, {23, 59, 59, 600}, Qt::OffsetFromUTC, 5 * 3600);
    EXPECT_TRUE(dao.insertWebOrder({.Number = "W1", .RemoteID = 9, .UTCDate = date, .Data = "<Order/>"}));
    EXPECT_EQ(server.parameters("INSERT INTO Exchange"),
              (QVariantList{9, "W1", "<Order/>", "BriskOrb", 978307200, 978307200}));
}

/// The hooks' statements are plain enough for SQLite, with the schemas that they name attached.
class UnifyHooks : public DaoTest
{
protected:
    UnifyHooks()
    {
        shop.execute("CREATE TABLE Item (ItemNum text, PackNum int, Descrpt text, DeptNum int CHECK (DeptNum < 90), "
                     "SubDeptNum text)");
        shop.execute(
            "CREATE TABLE BriskOrb_VELTable (ItemID %KEY%, ItemNum text, PackNum int, Descrpt text, DeptNum int, "
            "DeptNumChanged bit DEFAULT 0, SubDeptNum text, SubDeptNumChanged bit DEFAULT 0)");
        shop.execute("INSERT INTO Item VALUES ('A''1', 1, 'Mug', 1, '  1'), ('A''1', 2, 'Mugs', 1, '  1')");
        shop.execute("INSERT INTO BriskOrb_VELTable (ItemNum, PackNum, Descrpt, DeptNum, SubDeptNum) "
                     "SELECT ItemNum, PackNum, Descrpt, DeptNum, TRIM(SubDeptNum) FROM Item");
        dao.AutoInitialize = false;
        connection.setDriverFactory([this](const QString&) { return openSqliteDriver(shop.filePath()); });
        connectTo("DSN=UnifyPOS");
        connection.execute("ATTACH :file AS Pub", {{"file", shop.filePath()}});
    }

    QStringList items() { return shop.rows("SELECT DeptNum, SubDeptNum FROM Item ORDER BY PackNum"); }
    QStringList attributes()
    {
        return shop.rows(
            "SELECT Descrpt, DeptNum, DeptNumChanged, SubDeptNum, SubDeptNumChanged FROM BriskOrb_VELTable");
    }

    TestDatabase shop{Engine::Sqlite};
};

TEST_F(UnifyHooks, ChangesInThePosAreCopiedBeforeALoad)
{
    shop.execute("UPDATE Item SET Descrpt = 'Bob''s mug ', DeptNum = 4 WHERE PackNum = 1");
    dao.DoVelBeforeLoadItems();
    EXPECT_THAT(attributes(), ElementsAre("Bob's mug|4|0|1|0", "Mugs|1|0|1|0"));
    EXPECT_EQ(debugLog().count("Executing UPDATE"), 1) << "blanks are no change";

    shop.execute("DROP TABLE Item");
    dao.DoVelBeforeLoadItems();
    EXPECT_THAT(errors, ElementsAre(Has("ERROR Updating VEL records : ")));
}

TEST_F(UnifyHooks, AChoiceThatThePosRefusedSurvivesTheNextLoadAndIsWrittenLater)
{
    shop.execute("UPDATE BriskOrb_VELTable SET DeptNum = 99, DeptNumChanged = 1 WHERE PackNum = 1");
    shop.execute("UPDATE BriskOrb_VELTable SET SubDeptNum = '7', SubDeptNumChanged = 1 WHERE PackNum = 2");
    dao.DoPostCommitVELTransaction();
    EXPECT_THAT(items(), ElementsAre("1|  1", "1|  7"));
    EXPECT_THAT(errors, ElementsAre(Has("Unable to update Item table with Navigation data")));

    shop.execute("UPDATE Item SET Descrpt = 'Cup' WHERE PackNum = 1");
    dao.DoVelBeforeLoadItems();
    EXPECT_THAT(attributes(), ElementsAre("Cup|99|1|1|0", "Mugs|1|0|7|0"));

    connection.execute("PRAGMA ignore_check_constraints = ON");
    dao.DoPostCommitVELTransaction();
    EXPECT_THAT(items(), ElementsAre("99|  1", "1|  7"));
    EXPECT_THAT(attributes(), ElementsAre("Cup|99|0|1|0", "Mugs|1|0|7|0"));
}

} // namespace
} // namespace velmark::test
