#include "tests/dao/dao_fixture.h"

#include "dao/unit_sync_dao_plugin_base.h"
#include "platform/data/odbc/odbc_engine.h"

namespace velmark::test {
namespace {

using namespace testing;
using Facade = DaoTest;

TEST_F(Facade, ChoosesThePluginByProviderThenKeywordThenMarkerTables)
{
    const struct
    {
        QString connectionString;
        QStringList tables;
        QString name;
        /// Tells apart the plugins that share a name.
        QString ownTable;
    } cases[] = {
        {sqlServer + "brisklanereprov9", navisionTables, "MSSQLREPROv9", "ItemPrice"},
        {sqlServer + "qbpos", navisionTables, "QuickBooks", "ItemInventory"},
        {"Provider=SQLNCLI11;Initial Catalog=QuickBooks", {}, "QuickBooks", "ItemInventory"},
        {sqlServer + "Shop1", navisionTables + creTables, "MSSQL", "briskorb_veltableimages"},
        {sqlServer + "Shop2", creTables + lsOneTables, "PACRE:MSSQL", "brisklane_weborder"},
        {sqlServer + "Shop3", lsOneTables, "MSSQL", "brisklane_guids"},
        {sqlServer + "SQLite", {"Inventory_Reference", "LSHFLOORLAYOUT"}, "MSSQL", "brisklane_weborder"},
        {"Provider=sqloledb;Initial Catalog=Shop", {}, "MSSQL", "brisklane_weborder"},
        {"Provider=MSOLEDBSQL;Initial Catalog=Shop", {}, "MSSQL", "brisklane_weborder"},
        {"DSN=UnifyPOS SQLite", {}, "OpenEdge", "Brisklane_3rdlevelcat"},
        {"Provider=SQLite;Data Source=BrisklaneREPRO.db", {}, "SQLiteREPROv9", {}},
        {"DSN=BrisklaneREPROv9", {}, "SQLiteREPROv9", {}},
        {"DSN=BrisklaneREPRO;UID=ordorite", {}, "SQLiteREPROv8", {}},
        {"DSN=Ordorite", systemFiveTables, "Ordorite", {}},
        {pervasive + "1", systemFiveTables, "Pervasive:WindWardS5", "zevWebCategory"},
        {pervasive + "2", systemFiveTables.first(3), "Pervasive:TGS", "zevNativeCat"},
    };
    for (const auto& [connectionString, tables, name, ownTable] : cases) {
        SCOPED_TRACE(connectionString.toStdString());
        connectToStandIn(connectionString, tables);
        EXPECT_EQ(dao.myName(), name);
        EXPECT_EQ(dao.IsMSSQLConnection(), dao.databaseType() == "MSSQL");
        EXPECT_EQ(dao.IsPervasiveConnection(), name.startsWith("Pervasive"));
        if (ownTable.isEmpty())
            continue; // These are run on their real engines.

        EXPECT_TRUE(start());
        EXPECT_TRUE(dao.tableExists(ownTable) && dao.tableExists(dao.VELTableName()) && dao.tableExists("EXCHANGE"));
        EXPECT_TRUE(start());
        EXPECT_THAT(server.statements("CREATE TABLE"), IsEmpty()) << "the second time";
    }
}

TEST_F(Facade, KnowsSqlServerBehindAnOdbcDataSource)
{
    server.dialect = odbc::engineNamed("Microsoft SQL Server").dialect;
    connectToStandIn("DSN=Till", creTables);
    EXPECT_EQ(dao.myName(), "PACRE:MSSQL");
    connection.close();
    EXPECT_TRUE(dao.IsMSSQLConnection()) << "the plugin stays while the server is away";
}

TEST_F(Facade, KeepsItsPluginForTheSameStringButListsTheTablesAgain)
{
    connectToStandIn(sqlServer + "Shop");
    EXPECT_FALSE(dao.tableExists("Inventory_Image"));

    connectToStandIn(sqlServer + "Shop", creTables);
    EXPECT_TRUE(dao.tableExists("Inventory_Image"));
    EXPECT_EQ(dao.myName(), "MSSQL");
    EXPECT_EQ(debugLog().count("Using DAO plugin: "), 1);
}

TEST_F(Facade, HasNoPluginUntilAConnectionIsOpen)
{
    connection.setConnectionString(sqlServer + "Shop");
    dao.reconfigure(connection);
    EXPECT_THROW(dao.escapeString("text"), Error);
    EXPECT_FALSE(dao.DropTable("Item"));
    EXPECT_THAT(dao.lastError(), Has("No database"));

    dao.AutoInitialize = false;
    connectToStandIn(sqlServer + "Shop");
    EXPECT_EQ(dao.myName(), "MSSQL");
    EXPECT_THAT(debugLog(), Not(Has("Using DAO plugin")));
}

TEST_F(Facade, SendsStatementsAsTheyStandAndLogsEveryFailure)
{
    connectToStandIn(sqlServer + "Shop");
    server.refuse("broken", "No such thing");

    EXPECT_TRUE(dao.execute("PRINT 100%1 :name"));
    EXPECT_FALSE(dao.tryExecute("broken", false));
    EXPECT_THROW(dao.execute("broken", false), DatabaseError);

    EXPECT_THAT(server.statements(), ElementsAre("PRINT 100%1 :name", "broken", "broken"));
    EXPECT_THAT(debugLog(), AllOf(Has("] [MSSQL]: Executing PRINT 100%1 :name\n"), Has("] Executed OK\n"),
                                  Not(Has("Executing broken"))));
    EXPECT_EQ(debugLog().count("[MSSQL]: tryExecute FAILED but continuing anyway, error was: No such thing"), 1);
}

TEST_F(Facade, KeepsNamesFromBreakingOutOfAStatement)
{
    const struct
    {
        QString connectionString;
        QString drop;
    } cases[] = {
        {sqlServer + "Shop", R"(ALTER TABLE [a]]"b] DROP COLUMN [c]]"; --])"},
        {pervasive, R"(ALTER TABLE "a]""b" DROP COLUMN "c]""; --")"},
        {"DSN=UnifyPOS", R"(ALTER TABLE "a]""b" DROP COLUMN "c]""; --")"},
    };
    for (const auto& [connectionString, drop] : cases) {
        connectToStandIn(connectionString);
        dao.dropColumn(R"(a]"b)", R"(c]"; --)");
        EXPECT_EQ(server.statements().last(), drop);
        EXPECT_THROW(dao.getPackingListItemsSQLByExchangeID("1 OR 1=1", {}), Error);
    }
    EXPECT_EQ(dao.escapeTableName("PUB.Item"), "PUB.Item");
    EXPECT_EQ(dao.escapeStringList({"a", "O'Brien", "b c", R"(6")"}), R"('a','O''Brien',"'b c'","'6""'")");
}

TEST_F(Facade, NamesInternalTablesAsTheSynchronisationServiceDoes)
{
    const struct
    {
        QString connectionString;
        QString profile;
        QString name;
    } cases[] = {
        {sqlServer + "Shop", "Default", "Quendor_webitems2"},
        {sqlServer + "Shop", "default", "ZevSync_default_webitems2"},
        {sqlServer + "BrisklaneREPRO", "Default", "zev_default_webitems2"},
        {"DSN=Ordorite", "Default", "ZevSync_default_webitems2"},
        {"DSN=Ordorite", "", "Quendor_webitems2"},
        {"DSN=UnifyPOS", "1234 5678 9", "Zev_CBF43926_webitems2"}, // CRC-32's published check value.
        {pervasive, "Main 1", "Zev_" + crc32Hex("main1_webitems2")},
    };
    for (const auto& [connectionString, profile, name] : cases) {
        connectToStandIn(connectionString);
        EXPECT_EQ(dao.formatInternalTableName("Web Items-2é", profile), name);
        EXPECT_TRUE(dao.isInternalTableName(name));
    }
    EXPECT_FALSE(dao.isInternalTableName("zevVEL"));
}

} // namespace
} // namespace velmark::test
