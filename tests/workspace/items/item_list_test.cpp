#include "platform/system/files.h"
#include "tests/support/forwarding_driver.h"
#include "tests/workspace/installation.h"
#include "workspace/filter/form_filter.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWheelEvent>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using Columns = WindowTest;

TEST_F(Columns, OneThatIsGoneIsAnnouncedOnceAndSwitchedOff)
{
    showColumns({"VEL_Brand", "Gone", "Odd#Name", "Desc1", "PhotoID"});
    user.expectMessage("Field Not Found", "The field \"Gone\" could not be found");
    launch();
    choose("btnRefresh");
    EXPECT_THAT(shownFields(), ElementsAre("ALU", "Desc1", "DepartmentName", "CategoryName", "PhotoID", "VEL_Brand"));

    enter("A-1", "PhotoID", "9007199254740993");
    commit();
    EXPECT_EQ(stored("PhotoID").first(), "9007199254740993");
}

TEST_F(Columns, OneThatCannotBeSwitchedOffDoesNotCostTheList)
{
    launch();
    showColumns({"VEL_Brand", "Gone"});
    // A folder in the lock file's place keeps even the superuser from writing.
    QDir().mkpath(context().settings.GetConfigFilePath("fields.ini") + ".lock");
    user.expectMessage("Field Not Found", "Gone");
    user.expectMessage("", "fields.ini");
    choose("btnRefresh");
    EXPECT_EQ(shown("VEL_Brand").value(0), "Acme");
}

TEST_F(Columns, NoneIsSwitchedOffWhileItsTableIsAway)
{
    launch();
    database.execute("ALTER TABLE zevVEL RENAME TO Away");
    user.expectMessage("", "Error initializing item dataset");
    choose("btnRefresh");
    database.execute("ALTER TABLE Away RENAME TO zevVEL");
    choose("btnRefresh");
    EXPECT_TRUE(shownFields().contains("VEL_Brand"));
}

TEST_F(Columns, TheGridShowsWholeRowsAtAnyHeightOfTheWindow)
{
    launch();
    for (const QSize size : {QSize(1200, 500), QSize(1200, 507), QSize(700, 513)}) {
        window().resize(size);
        EXPECT_TRUE(QTest::qWaitFor([this] { return grid().viewport()->height() % grid().rowHeight(0) == 0; }));
        EXPECT_EQ(window().size(), size);
    }
}

TEST_F(Columns, ReadOnlyOnesAndTheItemKeyTakeNoValue)
{
    showColumns({"VEL_Brand", "ItemNum"});
    UserSettings settings("REPROv9");
    settings.FieldFile().writeBool("ReadOnly", "VEL_Brand", true);
    settings.FieldFile().writeBool("Settings", "Col2ReadOnly", false);
    launch();
    for (const char* field : {"VEL_Brand", "ItemNum"}) {
        enter("A-1", field, "7");
        press(Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(items().pendingCount(), 0);
    enter("A-1", "Desc1", "Big anvil");
    commit();
    EXPECT_EQ(database.scalar("SELECT Desc1 FROM Item WHERE ItemNum = 1"), "Big anvil");
}

TEST_F(Columns, TheirOrderAndWidthsAndTheWindowSurviveARestart)
{
    showColumns({"Price", "VEL_Brand", "WebItem"});
    UserSettings settings("REPROv9");
    settings.registry().writeEntries("ColumnSortIndexes", {{"Price", "99"}, {"WebItem", "0"}});
    settings.registry().writeInteger("ColumnWidths", "Price", 20);
    launch();
    EXPECT_EQ(shownFields().last(), "Price");
    EXPECT_EQ(grid().widthAt(grid().positionOf("Price")), 100);

    QHeaderView& titles = *grid().horizontalHeader();
    titles.moveSection(0, 3);
    titles.moveSection(grid().positionOf("WebItem"), 0);
    const QStringList moved{"ALU", "Desc1", "WebItem", "DepartmentName", "CategoryName", "VEL_Brand", "Price"};
    EXPECT_EQ(shownFields(), moved);

    const int width = grid().widthAt(0);
    QTest::mousePress(titles.viewport(), Qt::LeftButton, {}, {width - 1, 5});
    QTest::mouseMove(titles.viewport(), {width + 39, 5});
    QTest::mouseRelease(titles.viewport(), Qt::LeftButton, {}, {width + 39, 5});
    window().resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(grid().widthAt(0), width + 40);
    choose("mnuShowCurrentRow");

    quit();
    launch();
    EXPECT_EQ(shownFields(), moved);
    EXPECT_EQ(grid().widthAt(0), width + 40);
    EXPECT_EQ(window().size(), QSize(700, 500));
    EXPECT_TRUE(grid().verticalHeader()->isVisible());
}

TEST_F(Columns, AQueryThatFailsLeavesAnEmptyGridThatRefreshBringsBack)
{
    editConfiguration(R"(<REMOTE NAME="Item" KEY="ItemNum"/>)",
                      R"(<REMOTE NAME="Item" KEY="ItemNum"/><FILTER TYPE="DEFAULT">WHERE Later = 0</FILTER>)");
    user.expectMessage("", "Error initializing item dataset: no such column: Later");
    launch();
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_F12);
    database.execute("ALTER TABLE Item ADD Later INTEGER DEFAULT 0");
    choose("btnRefresh");
    EXPECT_EQ(items().recordCount(), 5);
}

using Finding = WindowTest;

TEST_F(Finding, ATitleClickSortsAndTurnsTheSearchToThatColumn)
{
    showColumns({"VEL_Brand"});
    launch();
    clickTitle("VEL_Brand");
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("", "Acme", "Acme", "Éclat", "Zenit"));
    clickTitle("VEL_Brand");
    EXPECT_EQ(child<QLineEdit>(window(), "txtColSearch").selectedText(), "Zenit");
    clickTitle("DepartmentName");
    EXPECT_THAT(shown("ALU"), ElementsAre("E-5", "C-3", "A-1", "B-2", "D-4"));
    EXPECT_EQ(child<QLabel>(window(), "lblTitle").text(), "&Search Brand:");

    typeInto(window(), "txtColSearch", "éC");
    EXPECT_TRUE(QTest::qWaitFor([this] { return items()["ALU"].asString() == "C-3"; }));

    choose("btnRefresh");
    EXPECT_EQ(items()["ALU"].asString(), "C-3") << "the order and the row outlast a reload";
    QWheelEvent notch({}, {}, {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid().viewport(), &notch);
    EXPECT_EQ(statusText("lblPosition"), "Col 0, Row 3");
}

TEST_F(Finding, HalfAMillionRowsAreLeftInTheirOrder)
{
    ASSERT_TRUE(createWindow());
    for (const int count : {499'999, 500'000}) {
        DataSet rows(database.connection(), QString("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i - 1 FROM n "
                                                    "WHERE i > 1) SELECT i FROM n")
                                                .arg(count));
        rows.open();
        TThemeDBGrid list;
        list.setDataSet(&rows);
        list.setColumns({{"i"}});
        ListSort(context(), list, "i").sortItems();
        EXPECT_EQ(rows["i"].asInteger(), count == 500'000 ? count : 1);
    }
}

class Filtering : public WindowOnBothEngines
{
protected:
    void filter(const std::function<void(TfrmFilter&)>& fill)
    {
        user.expectDialog<TfrmFilter>([fill](TfrmFilter& dialog) {
            fill(dialog);
            click(dialog, "btnOK");
        });
    }

    static void chooseField(TfrmFilter& dialog, const QString& caption)
    {
        auto& fields = child<QListWidget>(dialog, "lstFields");
        fields.setCurrentItem(fields.findItems(caption, Qt::MatchExactly).value(0));
    }

    void filterByBrand(const QString& brand)
    {
        filter([brand](TfrmFilter& dialog) {
            dialog.lstStatement().setRows({});
            chooseField(dialog, "Brand");
            typeInto(dialog, "txtFilter", brand);
            click(dialog, "btnAdd");
        });
    }
};

TEST_P(Filtering, AFilterHoldsUntilItIsRemovedAndNeverLiftsThePermanentOne)
{
    editConfiguration(R"(<REMOTE NAME="Item" KEY="ItemNum"/>)",
                      R"(<REMOTE NAME="Item" KEY="ItemNum"/><FILTER TYPE="PERMANENT">Price > 1</FILTER>)");
    launch();
    filterByBrand("aCME");
    choose("btnEnableFilter");
    EXPECT_THAT(shown("ALU"), ElementsAre("A-1"));
    EXPECT_EQ(action("btnEnableFilter").text(), "Modify Filter");

    quit();
    launch();
    choose("btnRefresh");
    EXPECT_THAT(shown("ALU"), ElementsAre("A-1"));
    EXPECT_TRUE(window().windowTitle().endsWith("[Filtered]"));

    choose("btnRemoveFilter");
    choose("btnRefresh");
    EXPECT_THAT(shown("ALU"), ElementsAre("A-1", "C-3", "D-4", "E-5"));
    const QString file = context().settings.GetFilterFilename();
    EXPECT_TRUE(QFile::exists(file));
    quit();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(Filtering, ACategoryIsChosenByItsDepartmentAndName)
{
    launch();
    filter([](TfrmFilter& dialog) {
        chooseField(dialog, "Category");
        auto& choices = child<QComboBox>(dialog, "lstFilterLookup");
        choices.setCurrentIndex(choices.findText("Clothes - Hats"));
        click(dialog, "btnAdd");
    });
    choose("mnuFilterByAttributes");
    EXPECT_THAT(shown("ALU"), ElementsAre("C-3", "D-4"));
}

TEST_P(Filtering, NeitherARejectedFilterNorAnAbandonedOneCostsAnything)
{
    launch();
    filterByBrand("Zenit");
    choose("btnEnableFilter");
    const QByteArray saved = files::read(context().settings.GetFilterFilename());

    enter("E-5", "VEL_Brand", "Pending");
    filterByBrand("Acme");
    user.expectMessage("Updates are pending", "", QMessageBox::Cancel);
    choose("btnEnableFilter");
    user.expectMessage("Updates are pending", "", QMessageBox::Cancel);
    choose("btnRemoveFilter");
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Pending"));
    commit();

    filter([](TfrmFilter& dialog) { dialog.lstStatement().setRows({{"Odd", {"= 1", "NoSuchColumn = 1"}}}); });
    user.expectMessage("", "Could not apply filter");
    choose("btnEnableFilter");
    EXPECT_EQ(items().recordCount(), 5);
    EXPECT_EQ(files::read(context().settings.GetFilterFilename()), saved);
}

TEST_P(Filtering, AConditionRunsNoStatementOfItsOwn)
{
    if (GetParam() == Engine::MariaDb) {
        // Nothing but the check stops what follows where the server runs batches and reads double quotes as names.
        database.execute("SET GLOBAL sql_mode = 'ANSI'");
        setEdition("TESTSHOP", database.connectionString() + ";OPTION=67108864");
    }
    launch();
    for (const QString condition : {"1=1; CREATE TABLE x (y INT); SELECT 1 WHERE 1=1",
                                    R"(1 IN (SELECT 1 AS "a\"); CREATE TABLE x (y INT); SELECT 1 AS "b")"}) {
        filter([&](TfrmFilter& dialog) { dialog.lstStatement().setRows({{"Odd", {"= 1", condition}}}); });
        user.expectMessage("", "Could not apply filter");
        choose("btnEnableFilter");
        EXPECT_EQ(items().recordCount(), 5) << condition;
    }
    EXPECT_FALSE(database.connection().tableNames().contains("x", Qt::CaseInsensitive));
}

TEST_P(Filtering, AFilterOnAColumnThatIsDroppedGivesWayToTheWholeList)
{
    launch();
    filterByBrand("Zenit");
    choose("btnEnableFilter");
    database.execute("ALTER TABLE " + attributes() + " DROP COLUMN VEL_Brand");
    user.expectMessage("Field Not Found", "VEL_Brand");
    user.expectMessage("", "Could not apply filter");
    choose("btnRefresh");
    choose("btnRefresh");
    EXPECT_EQ(items().recordCount(), 5);
    EXPECT_FALSE(action("btnRemoveFilter").isEnabled());
}

/// Is busy for the queries that hold a text, as a real database is only after the item query's five minutes.
struct BusyDriver : ForwardingDriver
{
    BusyDriver(const QString& connectionString, const QString& blocked)
        : ForwardingDriver(openDriver(connectionString))
        , blocked(blocked)
    {}

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        if (!blocked.isEmpty() && sql.contains(blocked))
            throw DatabaseError(DatabaseError::Kind::Busy, "Timeout expired");
        return ForwardingDriver::prepare(sql, timeout);
    }

    const QString& blocked;
};

TEST_P(Filtering, AFilterOutlastsABusyDatabase)
{
    const auto blocked = std::make_shared<QString>();
    ASSERT_TRUE(createWindow());
    context().connection.setDriverFactory(
        [blocked](auto& text) { return std::make_unique<BusyDriver>(text, *blocked); });
    ASSERT_TRUE(window().start());
    filterByBrand("Zenit");
    choose("btnEnableFilter");

    *blocked = "ZENIT";
    user.expectMessage("", "Error initializing item dataset: Timeout expired");
    choose("btnRefresh");
    blocked->clear();
    choose("btnRefresh");
    EXPECT_THAT(shown("ALU"), ElementsAre("E-5"));
}

INSTANTIATE_TEST_SUITE_P(, Filtering, bothEngines(), engineName);

} // namespace
} // namespace velmark::test
