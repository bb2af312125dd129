#include "dao/unit_XMLUtils.h"
#include "pictures/form_extendeditemEditor.h"
#include "pictures/unit_pos_picture_dir.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/ui/data_editors.h"
#include "tests/support/tsql_grammar.h"
#include "tests/workspace/edition/imitated_server.h"
#include "tests/workspace/edition/products.h"
#include "tests/workspace/navigation/navigation_shop.h"
#include "workspace/filter/form_filter.h"

#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>

#include <gmock/gmock.h>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The program as it is shipped, on a product's database.
class Shop : public Installation
{
public:
    Shop(Site site, Engine engine = Engine::Sqlite)
        : site(std::move(site))
        , pos(engine, "ordorite")
    {
        run(this->site.product.tables);
        if (engine == Engine::Sqlite)
            letThePluginMakeItsTables();
        else
            this->site.connectionString = pos.connectionString();
        run(this->site.product.rows);

        setEdition(this->site.editionCode, this->site.connectionString);
        QFile::remove(UserSettings(this->site.editionCode).GetConfigFilePath("fields.ini"));
        QFile::copy(sourcePath("assets/program/fields.ini"), folders::program() + "/fields.ini");
    }

    ~Shop()
    {
        if (m_running)
            quit();
    }

    void open()
    {
        if (!createWindow())
            throw std::runtime_error("The configuration was not read");
        context().connection.setDriverFactory(driverFactory());
        if (!window().start())
            throw std::runtime_error("The program did not start");
        m_running = true;
        showAndActivate(window());
    }

    void run(const QString& script)
    {
        for (const QString& statement : script.split(';')) {
            if (!statement.trimmed().isEmpty())
                pos.execute(statement);
        }
    }

    TNavFieldRecord record(NavLevel level, NavType type) { return context().edition.LoadNavFieldConfig(level, type); }

    /// What the edition runs at every connection.
    QStringList commands()
    {
        QStringList statements;
        for (const QDomElement& command : ChildElements(context().edition.eleEdition(), "COMMAND"))
            statements << context().edition.TransformFieldTokens(GetElementText(command));
        return statements << context().config().InsertQuery;
    }

    /// The filter dialog's list for each navigation column that can be in use, and each navigation list.
    QStringList listQueries()
    {
        Navigation navigation(context());
        navigation.loadNavFields();
        QStringList queries;
        for (const NavType type : {NavType::Native, NavType::Web}) {
            for (const NavLevel level : {NavLevel::Department, NavLevel::Category}) {
                const TNavFieldRecord list = record(level, type);
                if (list.TableEnabled) {
                    queries << navigation.GetFilterLookupQuery(list.ForeignKey)
                            << (list.CommandText.isEmpty() ? "SELECT * FROM " + list.SourceTable : list.CommandText);
                }
            }
        }
        return queries;
    }

    /// The categories that the drop-down of A-1 offers.
    QStringList offeredCategories()
    {
        goTo("A-1", "CategoryName");
        const QStringList names = entries(dropDown());
        press(Qt::Key_Escape);
        return names;
    }

    QComboBox& dropDown()
    {
        grid().edit(grid().currentIndex());
        return child<QComboBox>(window(), "cmbNavDropdown");
    }

    TfrmExtendedItemEditor& panel() { return *window().findChild<TfrmExtendedItemEditor*>(); }

    void setPictureAndDescription()
    {
        // Installing the product would have made it.
        QDir().mkpath(GetPOSPictureDirectory(site.editionCode, codeTraits(site.editionCode).pictures.directory,
                                             [](const QString&) {})
                          .path);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(sandbox.path("anvil.jpg")));
        EXPECT_TRUE(panel().setItemPicture(sandbox.path("anvil.jpg"), TVELSourceFilename::velAllowSourceFilename));
        panel().mmoExtendedDescription().setFocus();
        type("Drop forged");
        grid().setFocus();
    }

    Site site;
    TestDatabase pos;

private:
    Connection::DriverFactory driverFactory() const
    {
        const QString real = pos.connectionString();
        if (pos.engine() == Engine::MariaDb || site.connectionString.startsWith("DSN=BrisklaneREPRO"))
            return [real](const QString&) { return openDriver(real); };
        return imitatedServer(real);
    }

    /// Some products' items are in tables of the plugin's, where the synchronisation service puts them.
    void letThePluginMakeItsTables()
    {
        Connection connection;
        connection.setDriverFactory(driverFactory());
        connection.setConnectionString(site.connectionString);
        connection.open();
        TblAppDebugger debugger("Test Shop", {}, false);
        TBriskSyncDAOBase dao({}, debugger);
        dao.AutoInitialize = true;
        dao.reconfigure(connection);
        dao.CreateSyncDatabaseTables({}, {}, false, false);
    }

    bool m_running = false;
};

Site siteOf(const QString& editionCode)
{
    const std::vector<Site> sites = imitatedSites();
    return *std::ranges::find(sites, editionCode, &Site::editionCode);
}

class EveryEdition : public testing::TestWithParam<Site>, protected Shop
{
protected:
    EveryEdition()
        : Shop(GetParam())
    {
        open();
    }

    const Product& product() const { return site.product; }
    QString attributeTable() { return context().config().PrimaryTable; }

    void addWebNavigation()
    {
        run(QString(R"(INSERT INTO %1 (ID, Name) VALUES (3, 'Home'), (4, 'Garden');
                       INSERT INTO %2 (ID, Name, DepartmentID) VALUES (7, 'Kitchen', 3), (8, 'Sheds', 4))")
                .arg(record(NavLevel::Department, NavType::Web).SourceTable,
                     record(NavLevel::Category, NavType::Web).SourceTable));
    }
};

INSTANTIATE_TEST_SUITE_P(, EveryEdition, testing::ValuesIn(imitatedSites()), testing::PrintToStringParamName());

TEST_P(EveryEdition, ListsItsItemsWithTheirNavigation)
{
    EXPECT_THAT(shown(context().config().SKUField), ElementsAre("A-1", "B-2"));
    EXPECT_THAT(shown(context().config().DescriptionField), ElementsAre("Anvil", "Bolt"));
    EXPECT_THAT(shown(product().price), ElementsAre("50", "2"));
    for (const QAction* system : action("mnuWebNavigation").actionGroup()->actions())
        EXPECT_THAT(system->data().toString(), testing::AnyOf("Native", "Web"));

    if (action("mnuNativeNavigation").isEnabled()) {
        EXPECT_THAT(shown("DepartmentName"), ElementsAre("Tools", "Parts"));
        ASSERT_EQ(shownFields().contains("CategoryName"), product().hasCategories);
        if (product().hasCategories) {
            EXPECT_THAT(shown("CategoryName"), ElementsAre("Heavy", "Small"));
        }
    }

    addWebNavigation();
    run(QString("UPDATE %1 SET %2 = 3, %3 = 7")
            .arg(attributeTable(), record(NavLevel::Department, NavType::Web).ForeignKey,
                 record(NavLevel::Category, NavType::Web).ForeignKey));
    choose("mnuWebNavigation");
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("Home", "Home"));
    EXPECT_THAT(shown("CategoryName"), ElementsAre("Kitchen", "Kitchen"));
    EXPECT_THAT(offeredCategories(), ElementsAre("Kitchen"));

    for (const QString& query : listQueries())
        EXPECT_TRUE(context().connection.scalar(query).isValid()) << query;
}

TEST_P(EveryEdition, CommitsToBothTablesAndTakesAPicture)
{
    const QString attribute = shownFields().contains("WebDescription") ? "WebDescription" : "VEL_Brand";
    enter("A-1", attribute, "Forged");
    enter("A-1", product().price, "61.5");
    setPictureAndDescription();
    commit();

    EXPECT_THAT(pos.rows(product().prices), ElementsAre("61.5", "2"));
    EXPECT_EQ(pos.scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'Forged'").arg(attributeTable(), attribute)), 1);
    window().itemList().Reload();
    ASSERT_TRUE(items().locate(context().config().SKUField, "A-1"));
    EXPECT_EQ(items()[attribute].asString(), "Forged");
    EXPECT_EQ(panel().mmoExtendedDescription().toPlainText(), "Drop forged");
}

TEST_P(EveryEdition, AssignsAnItemToWebCategoriesWhereThatIsOffered)
{
    addWebNavigation();
    choose("mnuWebNavigation");
    const bool isOffered = site.editionCode != "UNIFY" && !site.editionCode.contains("TGS");
    ASSERT_EQ(action("mnuNavigationManager").isVisible(), isOffered);
    if (!isOffered)
        return;
    user.expectDialog([](QDialog& dialog) {
        // The first category becomes the item's own, the second a further one.
        for (const auto& [department, category] : {std::pair("Home", "Kitchen"), {"Garden", "Sheds"}}) {
            pick(dialog, "cmbDepartments", department);
            pick(dialog, "cmbCategories", category);
            clickRow(dialog, "grdNavSource", 0, "A-1");
            click(dialog, "btnAdd");
            EXPECT_EQ(child<QTableView>(dialog, "grdNavTarget").model()->rowCount(), 1) << category;
        }
    });
    choose("mnuNavigationManager");
    user.verify();
    EXPECT_THAT(shown("CategoryName"), ElementsAre("Kitchen", "<NONE>"));
}

/// The program only logs a command that fails, and two of the plugins seed the attributes before the edition can.
TEST_P(EveryEdition, ItsCommandsRunAgainAndItsInsertSeedsEachItemOnce)
{
    pos.execute("DELETE FROM " + attributeTable());
    Connection& connection = context().connection;
    EXPECT_EQ(connection.execute(context().config().InsertQuery), 2);
    for (const QString& command : commands())
        connection.execute(command);
    EXPECT_EQ(pos.scalar("SELECT COUNT(*) FROM " + attributeTable()), 2);
}

TEST(Editions, EveryShippedEditionIsTriedHere)
{
    QSet<QString> tried{"Ordorite"};
    for (const Site& site : imitatedSites())
        tried << site.editionCode;
    const QDomDocument document = LoadXmlDocument(QString::fromUtf8(files::read(sourcePath("assets/VEL.xml"))));
    QSet<QString> shipped;
    for (const QDomElement& edition :
         ChildElements(document.documentElement().firstChildElement("EDITIONS"), "EDITION"))
        shipped << edition.attribute("CODE");
    EXPECT_EQ(shipped, tried);
}

TEST(Editions, ThoseOnSqlServerSpeakTransactSql)
{
    QStringList statements;
    for (const Site& site : imitatedSites()) {
        if (!site.isSqlServer())
            continue;
        Shop shop(site);
        shop.open();
        const Edition& edition = shop.context().edition;
        statements << shop.commands() << shop.listQueries() << shop.items().commandText()
                   << edition.itemSelect({}, "WHERE WebCategoryID = 1");
        for (const ConfigurationProperty& property : edition.TableProperties())
            statements << property.lookupQuery();
    }
    ASSERT_GT(statements.size(), 100);
    EXPECT_THAT(rejectedAsTransactSql(statements), IsEmpty());
}

TEST(Editions, ADepartmentPickedInUnifyReachesOnlyThatPackOfTheItem)
{
    Site site = siteOf("UNIFY");
    site.product.rows += "; INSERT INTO Item VALUES ('A-1', 6, 'Six anvils', 280, 10, '  5')";
    Shop shop(site);
    shop.open();
    for (const auto& [column, name] : {std::pair("DepartmentName", "Parts"), {"CategoryName", "Small"}}) {
        shop.goTo("A-1", column);
        QTest::keyClicks(&shop.dropDown(), name);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
    shop.enter("A-1", "Price", "51");
    shop.commit();
    EXPECT_THAT(shop.pos.rows("SELECT Price, DeptNum, SubDeptNum FROM Item WHERE ItemNum = 'A-1' ORDER BY PackNum"),
                ElementsAre("51|20|  6", "280|10|  5"));
}

TEST(Editions, SystemFiveEditsItsFlagWithYAndN)
{
    Shop shop(siteOf("SYSFI"));
    shop.open();
    shop.goTo("B-2", "ECommerce");
    press(Qt::Key_Return);
    EXPECT_THAT(entries(child<QComboBox>(shop.window(), "cmbBoolean")), ElementsAre("Y", "N"));
    type("y");
    shop.commit();
    EXPECT_THAT(shop.pos.rows("SELECT ECommerce FROM Inventry"), ElementsAre("Y", "Y"));
}

/// The synchronisation service stores each order's LS One number, so the column must be there before any order is.
TEST(Editions, LsOneCanNumberItsWebOrdersFromTheFirstStart)
{
    Shop shop(siteOf("LSONE"));
    EXPECT_THAT(shop.pos.rows("SELECT name FROM pragma_table_info('Exchange') WHERE name LIKE 'LSOne%'"),
                ElementsAre("LSOneOrderNumber"));
}

TEST(Editions, SqlServersLengthsInBytesAreNotTakenForCharacters)
{
    Site site = siteOf("RMSSO");
    site.product.tables += "ALTER TABLE Item ADD Bin nvarchar(3); ALTER TABLE Item ADD Counted smalldatetime(4)";
    Shop shop(site);
    shop.showColumns({"Bin", "Counted"});
    shop.open();
    shop.user.expectMessage("Value Not Accepted", "longer than 3 characters");
    shop.enter("A-1", "Bin", "ABCD");
    shop.enter("A-1", "Bin", "ABC");
    shop.enter("A-1", "Counted", "2026-02-28");
    shop.commit();
    EXPECT_EQ(shop.pos.rows("SELECT Bin, date(Counted) FROM Item").first(), "ABC|2026-02-28");
}

TEST(Editions, AnRmsFilterStartsWithTheActiveItemsUntilThatStatementIsChanged)
{
    Site site = siteOf("RMSSO");
    site.product.rows += "; UPDATE Item SET Inactive = (ID = 12)";
    Shop shop(site);
    shop.open();
    shop.user.expectDialog<TfrmFilter>([](TfrmFilter& dialog) { click(dialog, "btnOK"); });
    shop.choose("btnEnableFilter");
    EXPECT_THAT(shop.shown("ItemLookupCode"), ElementsAre("A-1"));

    shop.user.expectDialog<TfrmFilter>([](TfrmFilter& dialog) {
        ASSERT_EQ(dialog.lstStatement().rowCount(), 1);
        dialog.lstStatement().selectRow(0);
        click(dialog, "radYes");
        click(dialog, "btnChange");
        click(dialog, "btnOK");
    });
    shop.choose("btnEnableFilter");
    shop.quit();
    shop.open();
    EXPECT_THAT(shop.shown("ItemLookupCode"), ElementsAre("B-2"));
}

TEST(Editions, TheGeneralStoreTurnsToVersion11AndStillRemembersItsOptions)
{
    const std::vector<Site> sites = imitatedSites();
    Shop shop(*std::ranges::find(sites, "OnVersion11", &Site::suffix));
    shop.open();
    EXPECT_EQ(shop.context().config().EditionCode, "BLTGSv11");
    EXPECT_EQ(shop.context().settings.MainSection(), "Zev VEL BLTGS Edition");
    shop.choose("mnuUseFilename");
    shop.quit();
    shop.open();
    EXPECT_TRUE(shop.action("mnuUseFilename").isChecked());
}

TEST_P(EveryEdition, OffersItsOwnMenuItems)
{
    // Under native navigation where there is one: "+" is enabled, "o" disabled and "-" hidden.
    const QMap<QString, QString> expected{{"RMSSO", "+++++++"}, {"RMSHQ", "+++++++"},   {"RMH", "+++++-+"},
                                          {"DCS", "+++++-+"},   {"POSV3", "+++++-+"},   {"REPRO", "++-++--"},
                                          {"QBPOS", "++-++--"}, {"REPROv9", "++-++--"}, {"MSNAV", "++-+o-+"},
                                          {"LSNAV", "++-+o-+"}, {"LSONE", "-+-----"},   {"PACRE", "+------"},
                                          {"SYSFI", "----o--"}, {"UNIFY", "-+--o--"},   {"BLTGS", "+o+-+--"},
                                          {"TGSHQ", "+o+-+--"}, {"BLTGSv11", "+o+-+--"}};
    const auto menuOf = [this](const char* item) { return qobject_cast<QMenu*>(action(item).parent())->menuAction(); };
    QString states;
    for (const QAction* item :
         {menuOf("mnuUseFilename"), menuOf("mnuUseNotes"), &action("mnuUseNotes"), &action("mnuNavigationManager"),
          &action("mnuWebNavConfiguration"), &action("mnuGenerateReports"), &action("mnuSpreadsheetImport")})
        states += item->isVisible() ? (item->isEnabled() ? '+' : 'o') : '-';
    EXPECT_EQ(states, expected.value(site.editionCode));
}

TEST(Editions, SystemFiveStoresPastedDescriptionsAtOnceAndEachWithItsItem)
{
    Shop shop(siteOf("SYSFI"));
    shop.open();
    const auto stored = [&] {
        return shop.pos.rows("SELECT H.RecordNo, CAST(BlobD AS text) FROM BlobHead H "
                             "JOIN BlobData D ON D.RecordNo = H.BlobHeadUnique ORDER BY 1");
    };
    DataMemo& memo = shop.panel().mmoExtendedDescription();

    QApplication::clipboard()->setText("one\ntwo");
    shop.user.expectMessage("Confirm", "This option is dangerous", QMessageBox::Yes);
    shop.user.expectMessage("Operation Completed", "Completed Successfully. 2 affected record(s).");
    shop.choose("mnuExtendedDescPasteToAll");
    EXPECT_THAT(stored(), ElementsAre("11|one\r\ntwo", "12|one\r\ntwo"));

    // What was typed and not yet saved is what is copied, and it does not come back over what is pasted.
    shop.goTo("A-1", "ListPrice");
    memo.setPlainText("typed");
    shop.choose("mnuExtendedDescCopy");
    memo.setPlainText("typed on");
    shop.choose("mnuExtendedDescPaste");
    EXPECT_THAT(stored(), ElementsAre("11|typed", "12|one\r\ntwo"));
    EXPECT_EQ(memo.toPlainText(), "one\ntwo");

    shop.goTo("A-1", "ListPrice");
    QApplication::clipboard()->setText("again");
    shop.pos.execute("CREATE TRIGGER refusal BEFORE UPDATE ON BlobHead WHEN OLD.RecordNo = 12 "
                     "BEGIN SELECT RAISE(ABORT, 'not today'); END");
    shop.user.expectInput("Enter Integer Value", "2");
    shop.user.expectMessage({}, "not today");
    shop.choose("mnuExtendedDescPasteFor");
    EXPECT_THAT(stored(), ElementsAre("11|again", "12|one\r\ntwo"));
    EXPECT_EQ(memo.toPlainText(), "one\ntwo");
    EXPECT_EQ(shop.items().pendingCount(), 0);
}

TEST(Editions, OrdoriteRunsOnMariaDbFromItsFirstStartToItsSecond)
{
    Shop shop({.editionCode = "Ordorite", .product = plainProduct()}, Engine::MariaDb);
    shop.open();
    EXPECT_THAT(shop.shown("DepartmentName"), ElementsAre("Tools", "Parts"));
    EXPECT_THAT(shop.shown("CategoryName"), ElementsAre("Heavy", "Small"));
    for (const QString& query : shop.listQueries())
        shop.pos.rows(query);

    TBriskSyncDAOBase& dao = shop.context().DAO;
    ASSERT_TRUE(dao.addColumn(dao.VELTableName(), "Colour", "nvarchar(255)", true));
    shop.context().settings.FieldFile().writeBool("Enabled_Ordorite", "Colour", true);
    shop.choose("mnuWebNavigation");
    shop.enter("A-1", "Colour", "Écru");
    shop.enter("A-1", "Price", "61.5");
    shop.setPictureAndDescription();
    shop.commit();
    EXPECT_THAT(shop.pos.rows(shop.site.product.prices), ElementsAre("61.5", "2"));
    EXPECT_THAT(shop.pos.rows("SELECT ItemID, Colour, ExtendedDescription, PictureName FROM briskorb_veltable"),
                ElementsAre("11|Écru|Drop forged|anvil.jpg", "12|NULL|NULL|NULL"));

    dao.parseWebOrder({.Number = "W-7", .ExchangeID = 7, .Data = R"(<Order source="Shop">
        <AddressInfo type="bill"><Name><Full>Zoë O'Neil</Full></Name></AddressInfo></Order>)"});
    EXPECT_THAT(shop.pos.rows("SELECT weborderid, weborderfullname, webordersource FROM brisklane_weborder"),
                ElementsAre("7|Zoë O'Neil|Shop"));

    shop.quit();
    const QStringList before = shop.pos.contents();
    shop.open();
    EXPECT_EQ(shop.shown("Colour").first(), "Écru");
    EXPECT_EQ(shop.pos.contents(), before);
}

} // namespace
} // namespace velmark::test
