#include "tests/workspace/installation.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>

namespace velmark::test {
namespace {

using testing::ElementsAre;

class Editing : public WindowOnBothEngines
{
protected:
    void SetUp() override { launch(); }

    void enterOneOfEachKind()
    {
        enter("B-2", "VEL_Brand", "O'Neil 100% Ω");
        enter("B-2", "VEL_Rating", "-4x.");
        enter("B-2", "VEL_WebPrice", "1.25");
        enter("B-2", "Price", "2.5");
        enter("B-2", "WebItem", "t");
        enter("B-2", "VEL_ReleaseDate", "2026-02-28");
    }

    QString bolt()
    {
        return database
            .rows("SELECT VEL_Brand, VEL_Rating, VEL_WebPrice * 100 = 125, Price * 10 = 25, WebItem + 0, "
                  "substr(VEL_ReleaseDate, 1, 10) FROM "
                  + attributes() + " JOIN Item ON ItemNum = ItemID WHERE ItemID = 2")
            .value(0);
    }
};

TEST_P(Editing, AValueOfEachKindIsStoredByCommit)
{
    EXPECT_EQ(statusText("lblRows"), "5 rows - Current record: UnModified, No Updates Pending");
    EXPECT_FALSE(action("btnCommitChanges").isEnabled());
    const QString before = bolt();

    enterOneOfEachKind();
    EXPECT_EQ(statusText("lblRows"), "5 rows - Current record: Modified, Updates Pending");
    EXPECT_EQ(bolt(), before);
    // The till is not locked out meanwhile, and its write does not stand in our way.
    database.execute("UPDATE Item SET Desc1 = 'Big bolt' WHERE ItemNum = 2");

    commit();
    EXPECT_EQ(bolt(), "O'Neil 100% Ω|-4|1|1|1|2026-02-28");
    EXPECT_THAT(shown("Desc1"), ElementsAre("Anvil", "Big bolt", "Cap", "Cap", "Engine"));
    EXPECT_FALSE(action("btnDiscardChanges").isEnabled());
}

TEST_P(Editing, DiscardLeavesTheDatabaseAndTheGridAsTheyWere)
{
    const QString before = bolt();
    enterOneOfEachKind();
    goTo("C-3", "VEL_Brand");
    type("still being typed");

    user.expectMessage("Confirm Discard of Unsaved Changes", "Are you sure", QMessageBox::Yes);
    user.expectMessage("Discard Updates", "Outstanding changes have been discarded!");
    choose("btnDiscardChanges");
    EXPECT_EQ(bolt(), before);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Acme", "Acme", "Éclat", "", "Zenit"));
    EXPECT_FALSE(action("btnCommitChanges").isEnabled());
}

TEST_P(Editing, AConflictIsReportedAndCanBeLookedAtAndSentAgain)
{
    enter("A-1", "VEL_Brand", "Mine");
    enter("D-4", "VEL_Brand", "Written");
    database.execute("UPDATE " + attributes() + " SET VEL_Brand = 'Theirs' WHERE ItemID = 1");

    user.expectMessage("Pending Updates Completed Partially", "Modified and Conflicting");
    choose("btnCommitChanges");
    EXPECT_THAT(stored("VEL_Brand"), ElementsAre("Theirs", "Acme", "Éclat", "Written", "Zenit"));
    EXPECT_EQ(items()["ALU"].asString(), "D-4") << "the current row is found by key, not as the first 'Cap'";

    choose("mnuModifiedAndCommitted");
    EXPECT_THAT(shown("ALU"), ElementsAre("D-4"));
    choose("mnuModifiedAndConflicting");
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Mine"));
    EXPECT_TRUE(window().windowTitle().endsWith(" [Filtered]"));
    EXPECT_EQ(statusText("lblRows"), "1 rows - Current record: Modified, No Updates Pending")
        << "its change was not written";

    enter("A-1", "VEL_Brand", "Mine");
    commit();
    choose("btnRemoveFilter");
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Mine", "Acme", "Éclat", "Written", "Zenit"));
}

TEST_P(Editing, ACommitThatTheDatabaseRefusesKeepsEveryEditAndShowsTheRow)
{
    database.execute("CREATE UNIQUE INDEX one_price ON Item (Price)");
    enter("C-3", "Price", "50");
    enter("A-1", "VEL_Brand", "Kept");

    user.expectMessage("Pending Updates Not Applied", "Your changes are still pending. Correct the value");
    choose("btnCommitChanges");
    EXPECT_EQ(stored("VEL_Brand").first(), "Acme");
    EXPECT_EQ(items()["ALU"].asString(), "C-3");

    press(Qt::Key_F12);
    commit();
    EXPECT_EQ(stored("VEL_Brand").first(), "Kept");
}

INSTANTIATE_TEST_SUITE_P(, Editing, bothEngines(), engineName);

using Cells = WindowTest;

TEST_F(Cells, ARefusedValueCostsNoOtherEditAndStopsTheCommit)
{
    launch();
    enter("A-1", "VEL_Brand", "Kept");
    user.expectMessage("Value Not Accepted", "it is not a date");
    enter("A-1", "VEL_ReleaseDate", "soon");
    user.verify();

    goTo("B-2", "VEL_Rating");
    type("99999999999");
    user.expectMessage("Value Not Accepted", "too large");
    choose("btnCommitChanges");
    user.verify();

    commit();
    EXPECT_EQ(stored("VEL_Brand, VEL_ReleaseDate").first(), "Kept|2024-05-01 14:30:00");
}

TEST_F(Cells, WhatIsBeingTypedStaysWithItsRow)
{
    launch();
    goTo("A-1", "VEL_Brand");
    type("By arrow");
    press(Qt::Key_Down);
    type("By search");
    items().locate("ALU", "D-4");
    type("Cancelled");
    press(Qt::Key_Escape);
    press(Qt::Key_Down);
    type("By commit");
    commit();
    EXPECT_THAT(stored("VEL_Brand"), ElementsAre("By arrow", "By search", "Éclat", "NULL", "By commit"));
}

TEST_F(Cells, PassingThroughOpenEditorsChangesNothing)
{
    launch();
    for (const char* field : {"WebItem", "DepartmentName", "VEL_ReleaseDate", "VEL_WebPrice"}) {
        goTo("A-1", field);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().currentIndex()).center());
        ASSERT_NE(QApplication::focusWidget(), &grid()) << field;
        press(Qt::Key_Down);
        EXPECT_EQ(items().position(), 1) << field;
    }
    enter("A-1", "ALU", "read-only");
    enter("A-1", "Desc1", "Engine");
    EXPECT_EQ(items().position(), 0);
    EXPECT_EQ(items().pendingCount(), 0);
    EXPECT_FALSE(action("btnCommitChanges").isEnabled());
}

TEST_F(Cells, AnEditKeepsWhatItDoesNotTouch)
{
    database.execute("UPDATE zevVEL SET VEL_Brand = 'One' || char(13, 10) || 'Two', VEL_WebPrice = 1.5e30, "
                     "VEL_Rating = 2.5 WHERE ItemID = 1");
    launch();
    const auto append = [this](const char* field, const QString& text) {
        goTo("A-1", field);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_End})
            press(key);
        type(text);
        press(Qt::Key_Return);
        QApplication::processEvents();
    };
    append("VEL_Brand", "!");
    append("VEL_WebPrice", "0");
    user.expectMessage("Value Not Accepted", "'2.51'");
    append("VEL_Rating", "1");
    enter("B-2", "VEL_Rating", "12e");

    goTo("A-1", "VEL_ReleaseDate");
    press(Qt::Key_Return);
    press(Qt::Key_F4);
    emit window().findChild<QCalendarWidget*>()->clicked(QDate(2025, 2, 3));
    commit();
    EXPECT_EQ(stored("VEL_Brand, VEL_WebPrice > 1e300, VEL_ReleaseDate").first(), "One\r\nTwo!|1|2025-02-03");
    EXPECT_EQ(stored("VEL_Rating").at(1), "12");
}

TEST_F(Cells, AnOpenEditorLosesNothingToASortAStatusFilterAReloadOrAReconnection)
{
    launch();
    const std::function<void()> interruptions[] = {
        [this] { clickTitle("ALU"); },
        [this] {
            choose("mnuModifiedAndPending");
            choose("btnRemoveFilter");
        },
        [this] {
            context().connection.close();
            choose("btnRefresh");
        },
        [this] {
            user.expectMessage("Updates are pending", "", QMessageBox::Cancel);
            EXPECT_FALSE(window().close());
        },
        [this] {
            user.expectMessage("Updates are pending", "", QMessageBox::Yes);
            user.expectMessage("Pending Updates", "successfully");
            choose("btnRefresh");
        },
    };
    const QStringList codes{"A-1", "B-2", "C-3", "D-4", "E-5"};
    for (int index = 0; index < codes.size(); ++index) {
        goTo(codes[index], "VEL_Brand");
        type(codes[index]);
        interruptions[index]();
        EXPECT_EQ(shown("CategoryName").first(), "Heavy") << index;
    }
    EXPECT_EQ(stored("VEL_Brand"), codes);
}

TEST_F(Cells, ThePopUpOffersWhatSuitsTheCellAndLeavesTheKeysWorking)
{
    launch();
    enter("B-2", "VEL_Rating", "1");
    auto& menu = child<QMenu>(window(), "mnuItem");
    const auto offered = [&](const char* code, const char* field) {
        goTo(code, field);
        emit grid().customContextMenuRequested({});
        QStringList names;
        for (const char* name : {"Copy", "Paste", "PasteFor", "ApplyFormula", "CancelRowUpdates"}) {
            if (action(QString("mnu") + name).isEnabled())
                names << name;
        }
        if (qobject_cast<QMenu*>(action("mnuFindReplace").parent())->menuAction()->isEnabled())
            names << "Strings";
        menu.close();
        QApplication::processEvents();
        return names.join(' ');
    };
    EXPECT_EQ(offered("A-1", "VEL_Brand"), "Copy Paste PasteFor Strings");
    EXPECT_EQ(offered("B-2", "VEL_Rating"), "Copy Paste PasteFor ApplyFormula CancelRowUpdates");
    EXPECT_EQ(offered("A-1", "DepartmentName"), "Copy Paste PasteFor");
    EXPECT_EQ(offered("A-1", "ALU"), "Copy");
    EXPECT_TRUE(action("mnuPaste").isEnabled());
}

TEST_F(Cells, AnotherDepartmentEmptiesTheCategoryAndOffersItsOwn)
{
    launch();
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("Tools", "Tools", "Clothes", "Clothes", "<NONE>"));
    enter("A-1", "DepartmentName", "To");
    enter("C-3", "DepartmentName", "To");
    EXPECT_THAT(shown("CategoryName"), ElementsAre("Heavy", "Small", "<NONE>", "Hats", "<NONE>"));

    goTo("C-3", "CategoryName");
    type("S");
    const auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 2);
    press(Qt::Key_Return);
    goTo("B-2", "CategoryName");
    press(Qt::Key_Return);
    press(Qt::Key_N, Qt::ControlModifier);
    commit();
    EXPECT_THAT(database.rows("SELECT DepartmentID, CategoryID FROM Item"),
                ElementsAre("1|1", "1|0", "1|2", "2|3", "0|0"));
}

TEST_F(Cells, EachColumnPastesItsOwnBufferAndMovesOn)
{
    launch();
    goTo("A-1", "VEL_Rating");
    press(Qt::Key_C, Qt::ControlModifier);
    goTo("C-3", "DepartmentName");
    EXPECT_EQ(statusText("lblBuffer"), "Column buffer empty");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(statusText("lblBuffer"), "Buffer value: Clothes");

    goTo("E-5", "DepartmentName");
    press(Qt::Key_V, Qt::ControlModifier);
    goTo("D-4", "VEL_Rating");
    press(Qt::Key_M, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_THAT(shown("VEL_Rating"), ElementsAre("3", "", "3", "3", "4"));
    EXPECT_EQ(shown("DepartmentName").last(), "Clothes");

    QApplication::clipboard()->setText("Outside");
    goTo("B-2", "Desc1");
    press(Qt::Key_B, Qt::ControlModifier);
    goTo("B-2", "VEL_Brand");
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown("Desc1").at(1) + '|' + shown("VEL_Brand").at(1), "Bolt|Outside");
}

TEST_F(Cells, APostStampsLastUpdatedWhereItIsLoaded)
{
    database.execute("ALTER TABLE Item ADD LastUpdated DATETIME");
    showColumns({"VEL_Brand", "LastUpdated"});
    launch();
    enter("B-2", "VEL_Brand", "Stamped");
    commit();
    EXPECT_THAT(database.rows("SELECT ItemNum FROM Item WHERE LastUpdated > datetime('now', 'localtime', '-1 hour')"),
                ElementsAre("2"));

    // Our own stamp is no conflict at the next commit. Someone else's is, and does not stop the value being sent again.
    enter("B-2", "VEL_Brand", "Again");
    commit();
    enter("B-2", "VEL_Brand", "Third");
    database.execute("UPDATE Item SET LastUpdated = '2030-01-01'");
    user.expectMessage("Pending Updates Completed Partially", "");
    choose("btnCommitChanges");
    choose("mnuModifiedAndConflicting");
    enter("B-2", "VEL_Brand", "Third");
    commit();
    EXPECT_EQ(stored("VEL_Brand").at(1), "Third");
    EXPECT_EQ(items().recordCount(), 0);
}

TEST_F(Cells, CancelAtThePendingQuestionAbandonsTheStep)
{
    launch();
    enter("A-1", "VEL_Brand", "Pending");
    for (const char* step :
         {"btnRefresh", "mnuShowNavigationFields", "mnuWebNavigation", "mnuConfigureDatabase", "mnuExit"}) {
        user.expectMessage("Updates are pending", "apply these updates now?", QMessageBox::Cancel);
        choose(step);
        user.verify();
        EXPECT_EQ(items().pendingCount(), 1) << step;
    }
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(action("mnuShowNavigationFields").isChecked());
    EXPECT_TRUE(action("mnuNativeNavigation").isChecked());

    user.expectMessage("Updates are pending", "", QMessageBox::Yes);
    user.expectMessage("Pending Updates", "successfully");
    quit();
    EXPECT_EQ(stored("VEL_Brand").first(), "Pending");
}

TEST_F(Cells, TheWindowStaysOpenOverAConflictThatClosingBroughtOut)
{
    launch();
    enter("A-1", "VEL_Brand", "Mine");
    database.execute("DELETE FROM zevVEL WHERE ItemID = 1");
    user.expectMessage("Updates are pending", "", QMessageBox::Yes);
    user.expectMessage("Pending Updates Completed Partially", "");
    EXPECT_FALSE(window().close());
    choose("mnuModifiedAndConflicting");
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Mine"));
}

} // namespace
} // namespace velmark::test
