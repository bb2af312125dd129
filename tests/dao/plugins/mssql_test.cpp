#include "tests/dao/dao_fixture.h"

#include <QImage>

namespace velmark::test {
namespace {

using namespace testing;
using SqlServerPlugin = DaoTest;

TEST_F(SqlServerPlugin, EveryChangeOfASecondStartIsGuarded)
{
    const QStringList rms = {"Customer", "Item", "CustomButtons"};
    const std::pair<QString, QStringList> cases[] = {
        {"RMS", rms}, {"NAV", navisionTables}, {"CRE", creTables}, {"QBPOS", {}}};
    for (const auto& [catalogue, tables] : cases) {
        connectToStandIn(sqlServer + catalogue, tables);
        start();
        start();
        EXPECT_THAT(server.statements("^(?!IF |SELECT |INSERT .* NOT IN )"), IsEmpty());
    }
}

TEST_F(SqlServerPlugin, GoesOnAfterAFailingTableUnlessItIsExchange)
{
    connectToStandIn(sqlServer + "Shop");
    server.refuse(R"(CREATE TABLE \S*(Quendor|briskorb_veltable|briskorb_mailer)\])", "Disk full");
    EXPECT_TRUE(start());
    EXPECT_THAT(debugLog(), Has("ERROR: Exception in CreateVELTable: Disk full"));
    EXPECT_THAT(server.tables, AllOf(Contains("brisklane_weborder"), Not(Contains("Brisklane_WebCategory"))));

    server.tables.clear();
    server.refuse(R"(CREATE TABLE \[Exchange)");
    EXPECT_THROW(start(), DatabaseError);
}

TEST_F(SqlServerPlugin, AnOlderRmsGetsBothButtonsWithPicturesThatItCanMask)
{
    connectToStandIn(sqlServer + "Shop", {"CustomButtons", "CustomerAlias"});
    server.refuse("VALUES \\(99");
    EXPECT_TRUE(start());

    EXPECT_THAT(server.statements("CustomButtons"),
                ElementsAre(Has("'QPX10.WebOrder'"), Has("'QPX10.PrintPackingList'")));
    for (const char* button : {"VALUES \\(99.* 7, 14215660, 1", "VALUES \\(98.* 7, 14215660, 1"}) {
        const QImage picture = QImage::fromData(server.parameters(button).value(0).toByteArray(), "BMP");
        ASSERT_EQ(picture.size(), QSize(159, 35));
        EXPECT_EQ(picture.depth(), 8);
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(0xEC, 0xE9, 0xD8));
    }
}

TEST_F(SqlServerPlugin, ANewerRmsLosesItsOldOrderButtonOnlyOnceItHasTheNewOne)
{
    connectToStandIn(sqlServer + "Shop", {"CustomButtons", "CustomerAlias", "CashierExt"});
    start();
    EXPECT_THAT(server.statements("CustomButtons"),
                ElementsAre(AllOf(Has("'CustomActionCommand \"BA0CE2AC-"), Has(" 4, 14215660")),
                            Has("DELETE FROM CustomButtons WHERE Command = 'QPX10.WebOrder'"),
                            Has("DELETE FROM CustomButtons WHERE Command = 'QPX10.PrintPackingList'")));

    server.refuse("INSERT INTO CustomButtons");
    start();
    EXPECT_THAT(server.statements("DELETE FROM CustomButtons"), ElementsAre(Has("PrintPackingList")));
}

TEST_F(SqlServerPlugin, UninstallingRemovesEachButtonThatWasInstalled)
{
    static const QRegularExpression installed(R"(WHERE Command = ('(?:[^']|'')*')\) INSERT)");
    const std::pair<QString, QStringList> products[] = {{"OlderRMS", {"CustomButtons"}},
                                                        {"NewerRMS", {"CustomButtons", "CustomerAlias", "CashierExt"}}};
    for (const auto& [catalogue, tables] : products) {
        connectToStandIn(sqlServer + catalogue, tables);
        start();
        QStringList commands;
        for (const QString& statement : server.statements("INSERT INTO CustomButtons"))
            commands << installed.match(statement).captured(1);
        ASSERT_THAT(commands, Not(IsEmpty()));

        server.sent.clear();
        EXPECT_TRUE(dao.ExecuteDatabaseUninstall());
        const QStringList removals = server.statements("DELETE FROM CustomButtons");
        ASSERT_EQ(removals.size(), 1);
        for (const QString& command : commands)
            EXPECT_THAT(removals.first(), Has(command)) << catalogue;
    }
}

TEST_F(SqlServerPlugin, EscapesNamesInGuardsAsWellAsInStatements)
{
    connectToStandIn(sqlServer + "Shop");
    dao.addColumn("a.b'c]", "d'e]", "int", false);
    dao.RenameTable("a.b'c]", "f.g'");
    dao.CreateProductNavigationTables("x'] ");
    EXPECT_THAT(server.statements("a.b|CategoryID"),
                ElementsAre("IF COL_LENGTH('[a.b''c]]]', 'd''e]') IS NULL ALTER TABLE [a.b'c]]] ADD [d'e]]] int NULL",
                            "EXECUTE sp_rename N'[a.b''c]]]', N'f.g'''",
                            AllOf(Has("'x''] CategoryID'"), Has("ADD [x']] CategoryID] int"))));
    EXPECT_TRUE(dao.tableExists("Brisklane_x'] Department"));
    EXPECT_THROW(dao.getTablesColumnsSQL({}), Error);
}

TEST_F(SqlServerPlugin, MarksAsNationalTheLiteralsThatACodePageCouldSpoil)
{
    connectToStandIn(sqlServer + "Shop");
    EXPECT_EQ(dao.escapeString("O'Brien"), "'O''Brien'");
    EXPECT_EQ(dao.escapeString("Чай's"), "N'Чай''s'");
    dao.RenameTable("Чай", "Tea");
    EXPECT_EQ(server.statements().last(), "EXECUTE sp_rename N'[Чай]', N'Tea'");
}

TEST_F(SqlServerPlugin, TheChecksumMigrationStopsBeforeItDropsWhatItCouldNotCopy)
{
    connectToStandIn(sqlServer + "Shop");
    EXPECT_TRUE(dao.migrateSyncChecksumIDToInteger("Cache"));
    EXPECT_EQ(server.statements().last(), "ALTER TABLE [Cache] DROP COLUMN CheckSumIDOLD");

    server.refuse("^UPDATE");
    EXPECT_FALSE(dao.migrateSyncChecksumIDToInteger("Cache"));
    EXPECT_THAT(server.statements().last(), Has("UPDATE [Cache]"));
}

TEST_F(SqlServerPlugin, StoresAnOrdersDetailsRightAfterTheFirstStartCutToTheirColumns)
{
    const TBrisklaneWebOrder order{
        .Number = QString(30, '7'),
        .ExchangeID = 5,
        .Data = "<Order domain='shop'><Shipping>" + QString(200, 's')
                + "</Shipping><AddressInfo type='SHIP'><State>Ohio</State></AddressInfo></Order>"};
    connectToStandIn(sqlServer + "Shop");
    EXPECT_FALSE(dao.parseWebOrder(order)) << "there is no table yet";

    start();
    EXPECT_TRUE(dao.parseWebOrder(order));
    EXPECT_EQ(server.parameters("INSERT INTO brisklane_weborder .*webordershipstate"),
              (QVariantList{5, "", "shop", QString(149, 's'), "", QString(25, '7'), "", "Ohio"}));
}

TEST_F(SqlServerPlugin, NavisionMakesTablesForEachCompanyAndParsesOldOrdersInEitherEncoding)
{
    connectToStandIn(sqlServer + "Shop", navisionTables);
    server.answer("FROM Company", {"key"}, {{"Bob's [1] Ltd_"}});
    server.answer(
        "WHERE CustomerFullName IS NULL", {"ID", "Data", "Comment"},
        {{1, QByteArray("<Order source='caf\xE9'/>"), "W1"}, {2, QByteArray("<Order source='café'/>"), "W2"}});
    start();

    EXPECT_THAT(server.tables,
                IsSupersetOf({"Bob's [1] Ltd_$BrisklaneCustomerCredentials", "Bob's [1] Ltd_$BrisklaneDefaults"}));
    EXPECT_THAT(server.statements("WEBGUEST"), ElementsAre(Has("INSERT INTO [Bob's [1]] Ltd_$BrisklaneDefaults] ")));
    QVariantList updates;
    for (const RecordingServer::Sent& statement : server.sent)
        updates += statement.parameters;
    EXPECT_EQ(updates, (QVariantList{"", "café", "", "", "", 1, "", "café", "", "", "", 2}));
    EXPECT_FALSE(dao.tableExists("brisklane_weborder"));

    dao.insertWebOrder({.Data = "<Ж/>"});
    EXPECT_EQ(server.parameters("INSERT INTO Exchange").value(1).typeId(), QMetaType::QByteArray);
}

TEST_F(SqlServerPlugin, NavisionSwapsTheOrdersColumnOnlyWhenItIsTextAndWasCopied)
{
    connectToStandIn(sqlServer + "Shop", navisionTables);
    start();
    EXPECT_THAT(server.statements("NewData"), IsEmpty());

    server.answer("xtype = 99", {"name"}, {{"Data"}});
    server.refuse("SET NewData");
    start();
    EXPECT_THAT(server.statements("sp_rename"), IsEmpty());

    server.acceptEverything();
    start();
    EXPECT_THAT(server.statements("sp_rename"), ElementsAre(Has(".Data','OldData'"), Has(".NewData','Data'")));
}

TEST_F(SqlServerPlugin, TheLinkedServerNeedsItsLoginWhosePasswordIsNeverLogged)
{
    connectToStandIn(sqlServer + "BrisklaneREPRO");
    start();
    EXPECT_THAT(server.statements("sp_addlinked"), IsEmpty());

    qputenv("VELMARK_RPROODS_USER", "reader");
    qputenv("VELMARK_RPROODS_PASSWORD", "s3cr'et");
    server.refuse("sp_addlinkedsrvlogin", "Cannot add 's3cr'et'");
    start();
    qunsetenv("VELMARK_RPROODS_USER");
    qunsetenv("VELMARK_RPROODS_PASSWORD");

    EXPECT_EQ(server.parameters("sp_addlinkedsrvlogin"), (QVariantList{"reader", "s3cr'et"}));
    EXPECT_THAT(debugLog(), AllOf(Has("Cannot add"), Not(Has("s3cr"))));
    EXPECT_THAT(server.statements().last(), Has("OrderNumber")) << "the work goes on";
}

} // namespace
} // namespace velmark::test
