#include "tests/dao/dao_fixture.h"

#include "platform/data/sqlite_driver.h"
#include "tests/support/test_database.h"

namespace velmark::test {
namespace {

using namespace testing;

/// The plugins whose engine runs here: Retail Pro's on SQLite, and Ordorite's on MariaDB.
class RealEngine : public DaoTest
{
protected:
    explicit RealEngine(Engine engine)
        : database(engine, "ordorite")
    {
        connectTo(database.connectionString());
    }

    /// Each column as "name xtype type length".
    QStringList listing(const QString& query)
    {
        DataSet columns(connection, query);
        columns.open();
        QStringList lines;
        for (const Record& row : columns.records())
            lines << QStringList{row.text("name"), row.text("xtype"), row.text("type"), row.text("length")}.join(' ');
        return lines;
    }

    /// The failures in the debug log, other than those of upgrades that were already applied.
    QStringList failures() const
    {
        static const QRegularExpression failure("^(?!.*[Dd]uplicate column).*(FAILED|ERROR)");
        return debugLog().split('\n').filter(failure);
    }

    TestDatabase database;
};

class BothEngines : public RealEngine, public WithParamInterface<Engine>
{
protected:
    BothEngines()
        : RealEngine(GetParam())
    {}
};

INSTANTIATE_TEST_SUITE_P(, BothEngines, bothEngines(), engineName);

TEST_P(BothEngines, AnEmptyDatabaseGetsItsSchemaAndASecondStartChangesNothing)
{
    ASSERT_TRUE(dao.CreateSyncDatabaseTables("Picture States", {}, false, true));
    EXPECT_EQ(dao.TableList().size(), GetParam() == Engine::Sqlite ? 31 : 16);
    for (const char* column : {"ItemID", "WebCategoryID", "WebDepartmentID", "unprocessedquantity"})
        EXPECT_TRUE(dao.fieldIsInTable(column, dao.VELTableName())) << column;
    const QString logLine = "INSERT INTO BriskOrb_DebugLog VALUES ('line', %1, 0, 'test')";
    dao.execute(logLine.arg(dao.formatDate(QDateTime::currentDateTime().addDays(-8))));
    const QStringList before = database.contents();
    dao.execute(logLine.arg(dao.formatDate(QDateTime::currentDateTime().addDays(-12))));

    connectTo(database.connectionString());
    ASSERT_TRUE(dao.CreateSyncDatabaseTables("Picture States", {}, false, true));
    EXPECT_EQ(database.contents(), before) << "only the old log line may go";
    EXPECT_THAT(failures(), IsEmpty());
}

TEST_P(BothEngines, AttributesOfAnyNameAreAddedFilledAndDropped)
{
    start();
    const QString table = dao.VELTableName();
    const QString name = R"(Size] `6" it's %1 :x)";
    const QString value = R"(50% Größe's :x \)";
    const QString column = dao.escapeColumnName(name);

    ASSERT_TRUE(dao.addColumn(table, name, dao.getAttributeTypes()[1], true));
    EXPECT_THROW(dao.addColumn(table, name, "int", true), DatabaseError);
    EXPECT_THAT(listing(dao.getTableColumnsSQL(table)), Contains(Has(name + " 175 String ")));
    dao.execute(QString("INSERT INTO %1 (ItemID, %2) VALUES (1, %3)").arg(table, column, dao.escapeString(value)));
    EXPECT_THAT(database.rows(QString("SELECT %1 FROM %2").arg(dao.concatenate({column, "'!'"}), table)),
                ElementsAre(value + '!'));

    ASSERT_TRUE(dao.dropColumn(table, name));
    EXPECT_FALSE(dao.fieldIsInTable(name, table));
    EXPECT_THAT(listing(dao.getTableColumnsSQL(table)), Not(Contains(Has(name))));
    EXPECT_THROW(dao.dropColumn(table, name), DatabaseError);
}

TEST_P(BothEngines, AnOrderIsStoredWithItsThankYouMailAndCountsUntilItIsProcessed)
{
    start();
    const QString attributes = dao.VELTableName();
    database.execute("INSERT INTO briskorb_mailertemplates (templatefile) VALUES ('thankyou.xml'), ('shipped.xml')");
    database.execute("INSERT INTO " + attributes + " (ItemID, UnprocessedQuantity) VALUES (1, 9), (2, 9)");
    const QDateTime date({2024, 3, 5}, {14, 7, 9});

    EXPECT_TRUE(dao.insertWebOrder({.Number = "W1", .Date = date, .Data = "<Order/>"}));
    EXPECT_TRUE(dao.insertWebOrder({.Number = "W'2", .Date = date, .Data = "<Ж/>", .SendThankYouEmail = true}));
    EXPECT_THAT(database.rows("SELECT Comment, Data, ProcessorCode, DateCreated, Status FROM Exchange WHERE ID = 2"),
                ElementsAre("W'2|<Ж/>|BriskOrb|2024-03-05 14:07:09|0"));
    DataSet mail(connection, dao.getMailerQuerySQL());
    mail.setParameter("NumRetries", 3);
    mail.setParameter("Status", 1);
    mail.open();
    ASSERT_EQ(mail.recordCount(), 1);
    EXPECT_EQ(mail["mailtemplate"].asString() + ' ' + mail["Comment"].asString(), "thankyou.xml W'2");
    EXPECT_FALSE(dao.insertZevMail("shipped", 2, "a@example.com", {})) << "only SQL Server can";

    database.execute("INSERT INTO brisklane_weborderdetail (weborderid, itemid, quantity, description, price) "
                     "VALUES (1, 1, 2, '', 0), (2, 1, 3, '', 0), (1, 2, 4, '', 0)");
    database.execute("UPDATE Exchange SET Status = 1 WHERE ID = 1");
    EXPECT_TRUE(dao.UpdateUnprocessedQuantityCount());
    EXPECT_THAT(database.rows("SELECT UnprocessedQuantity FROM " + attributes + " ORDER BY ItemID"),
                ElementsAre("3", "0"));

    database.execute("DROP TABLE Exchange");
    EXPECT_FALSE(dao.insertWebOrder({.Number = "W3", .Date = date}));
    EXPECT_THAT(errors, ElementsAre(Has(" Plugin: insertWeborder: ")));
}

TEST_P(BothEngines, TheTableListFollowsCacheTables)
{
    const QString name = "Cache] `1";
    ASSERT_TRUE(dao.CreateCacheTable(name, "LastUpdated", "IMAGE", {}));
    EXPECT_TRUE(dao.tableExists(name.toUpper()));
    EXPECT_THAT(listing(dao.getTableColumnsSQL(name)),
                UnorderedElementsAre(Has("CheckSumID 175"), Has("Checksum 61"), Has("PictureStates 175")));
    EXPECT_TRUE(dao.DropTable(name));
    EXPECT_FALSE(dao.tableExists(name));
    EXPECT_FALSE(dao.DropTable(name));
}

class SqlitePlugin : public RealEngine
{
protected:
    SqlitePlugin()
        : RealEngine(Engine::Sqlite)
    {}
};

TEST_F(SqlitePlugin, Version8IsUpgradedToVersion9WithoutLosingRows)
{
    connection.setDriverFactory([this](const QString&) { return openSqliteDriver(database.filePath()); });
    connectTo("DSN=BrisklaneREPRO");
    start();
    EXPECT_THAT(database.rows("SELECT ID, Name FROM Tender"), ElementsAre("1|Web Tender"));
    EXPECT_FALSE(dao.tableExists("ItemPrice") || dao.fieldIsInTable("PriceA", "Item"));

    connectTo("DSN=BrisklaneREPROv9");
    start();
    EXPECT_THAT(database.rows("SELECT ID, Name FROM Tender"),
                AllOf(SizeIs(16), IsSupersetOf({"1|Web Tender", "7|Deposit"})));
    EXPECT_TRUE(dao.tableExists("ItemPrice") && dao.fieldIsInTable("PriceA", "Item"));
    EXPECT_EQ(database.scalar("PRAGMA journal_mode"), "wal");
    EXPECT_THAT(failures(), IsEmpty());
}

TEST_F(SqlitePlugin, ListsColumnsByTheirDeclaredTypes)
{
    database.execute(
        "CREATE TABLE Kinds (a datetime, b TEXT, c varchar(50), d bigint, e MONEY, f BOOLEAN, g REAL, h int)");
    EXPECT_THAT(listing(dao.getTablesColumnsSQL({"Kinds", "kinds", "Missing"})),
                UnorderedElementsAre("a 61 DateTime 19", "b 99 Text 200000", "c 175 String 250", "d 127 Integer 250",
                                     "e 175 String 250", "f 104 Boolean 1", "g 62 Float 250", "h 56 Integer 250"));
}

TEST_F(SqlitePlugin, ListsAnyNumberOfColumnsAndNeedsNoLockToListThemAgain)
{
    QStringList columns;
    for (int number = 0; number < 1200; ++number)
        columns << QString("c%1 int").arg(number);
    database.execute("CREATE TABLE Wide (" + columns.join(',') + ')');
    EXPECT_EQ(listing(dao.getTableColumnsSQL("Wide")).size(), 1200);

    Transaction sale(database.connection());
    database.execute("INSERT INTO Wide (c0) VALUES (1)");
    EXPECT_EQ(listing(dao.getTableColumnsSQL("Wide")).size(), 1200);
}

TEST_F(SqlitePlugin, FindsTextInAnyCaseAndListsAnOrderForPacking)
{
    start();
    database.execute("INSERT INTO Item (ItemNum, UPC, Desc1) VALUES (7, '0123', 'Émail')");
    database.execute("INSERT INTO zevVEL (ItemID) VALUES (7)");
    database.execute("INSERT INTO brisklane_weborderdetail VALUES (12, 7, 2, 'Mug', 5, 0), (13, 7, 1, 'Other', 5, 0)");

    EXPECT_EQ(connection.scalar("SELECT " + dao.caseInsensitiveColumn("Desc1 || 'é'") + " FROM Item"), "ÉMAILÉ");
    EXPECT_THAT(database.rows(dao.getPackingListItemsSQLByExchangeID("0012", "UPC")),
                ElementsAre(Has("0123||7|2|Mug|5|")));
    EXPECT_THROW(dao.getPackingListItemsSQLByExchangeID("12 OR 1=1", {}), Error);
}

class MySqlPlugin : public RealEngine
{
protected:
    MySqlPlugin()
        : RealEngine(Engine::MariaDb)
    {
        start();
    }
};

TEST_F(MySqlPlugin, ListsColumnsUnderSqlServersTypeCodes)
{
    database.execute("CREATE TABLE Kinds (a tinyint, b decimal(8,2), c enum('x'), d varchar(30), e date, f bigint)");
    EXPECT_THAT(listing(dao.getTablesColumnsSQL({"Kinds", "Missing"})),
                UnorderedElementsAre("a 104 Boolean ", "b 62 decimal ", "c 99 enum 1", "d 175 String 30", "e 61 date ",
                                     "f 56 bigint "));
}

TEST_F(MySqlPlugin, ANavigationStructureIsMadeFilledAndRenamedAside)
{
    ASSERT_TRUE(dao.CreateProductNavigationTables("Summer`s"));
    EXPECT_TRUE(dao.tableExists("Brisklane_Summer`sProductNavigation")
                && dao.tableExists("Brisklane_Summer`sCategory"));
    EXPECT_TRUE(dao.fieldIsInTable("Summer`sDepartmentID", dao.VELTableName()));
    dao.execute("INSERT INTO `Brisklane_Summer``sDepartment` (Name) VALUES ('Hats')");

    ASSERT_TRUE(dao.RenameTable("Brisklane_Summer`sDepartment", "Aside"));
    EXPECT_TRUE(dao.tableExists("Aside") && !dao.tableExists("Brisklane_Summer`sDepartment"));
    EXPECT_THAT(database.rows("SELECT ID, Name FROM Aside"), ElementsAre("1|Hats"));
    EXPECT_FALSE(dao.RenameTable("Missing", "Other"));
    EXPECT_FALSE(dao.CreateProductNavigationTables(QString(60, 'x'))) << "the names are too long";
}

TEST_F(MySqlPlugin, MailCanBeQueuedWithoutVariables)
{
    database.execute("INSERT INTO briskorb_mailer (mailto, mailweborder, mailtemplate) VALUES ('', 1, 'shipped')");
    EXPECT_EQ(database.scalar("SELECT LENGTH(mailvariables) FROM briskorb_mailer"), 0);
}

/// As SQL Server does, where the same synchronisation service reads the counts.
TEST_F(MySqlPlugin, CountsOnlyTheWholeUnitsOfFractionalQuantities)
{
    const QString attributes = dao.VELTableName();
    database.execute("INSERT INTO " + attributes + " (ItemID) VALUES (1), (2), (3)");
    database.execute("INSERT INTO Exchange (ProcessorCode, Data, Comment) VALUES ('', '', 'W1')");
    database.execute("INSERT INTO brisklane_weborderdetail (weborderid, itemid, quantity, description, price) "
                     "VALUES (1, 1, 2.5, '', 0), (1, 1, 0.25, '', 0), (1, 2, -1.5, '', 0), (1, 3, 0.5, '', 0)");
    EXPECT_TRUE(dao.UpdateUnprocessedQuantityCount());
    EXPECT_THAT(database.rows("SELECT UnprocessedQuantity FROM " + attributes + " ORDER BY ItemID"),
                ElementsAre("2", "-1", "0"));
}

TEST_F(MySqlPlugin, StoresSettingsAndTheDetailsOfOrders)
{
    EXPECT_TRUE(dao.updateSyncProperty("Path", "old") && dao.updateSyncProperty("Path", R"(C:\%1\)"));
    EXPECT_THAT(database.rows("SELECT * FROM briskorb_applicationsettings"), ElementsAre(R"(sync|Path|C:\%1\)"));

    const TBrisklaneWebOrder order{.Number = "W1", .ExchangeID = 1, .Data = R"(
        <Order amazonorderid="123"><Shipping>Post</Shipping>
            <AddressInfo type="bill"><Company>Ж Ltd</Company><Name><Full>Ann O'Neil</Full></Name></AddressInfo>
        </Order>)"};
    EXPECT_TRUE(dao.parseWebOrder(order));
    EXPECT_TRUE(dao.parseWebOrder({.Number = "W2", .ExchangeID = 2, .Data = "<Order"}));
    EXPECT_FALSE(dao.parseWebOrder(order)) << "its row exists";
    EXPECT_THAT(database.rows("SELECT weborderreference, weborderfullname, webordercompany, webordersource, "
                              "webordershipping, marketplaceordernumber FROM brisklane_weborder ORDER BY weborderid"),
                ElementsAre("W1|Ann O'Neil|Ж Ltd|Amazon|Post|123", "W2||||?|"));
}

} // namespace
} // namespace velmark::test
