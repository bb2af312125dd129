#include "platform/ui/data_editors.h"
#include "tests/workspace/installation.h"
#include "workspace/bulk/form_apply_value.h"
#include "workspace/bulk/form_find_replace.h"
#include "workspace/bulk/form_pricing.h"
#include "workspace/bulk/form_progress.h"

#include <QClipboard>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace velmark::test {
namespace {

using testing::Each;
using testing::ElementsAre;

/// Each expect… function scripts a command's dialog and questions; the command's key or menu item then runs it.
class BulkEdit : public testing::Test, protected Installation
{
protected:
    explicit BulkEdit(Engine engine = Engine::Sqlite)
        : Installation(engine)
    {}

    void SetUp() override { launch(); }

    void run(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(key, modifiers);
        user.verify();
        showAndActivate(window());
    }

    /// An operand that starts with a letter is a field.
    void expectFormula(const QString& base, const QString& operation, const QString& operand, const char* direction)
    {
        user.expectDialog<TfrmPricing>([=](QDialog& dialog) {
            pick(dialog, "cmbField", base);
            pick(dialog, "cmbOperator", operation);
            if (operand[0].isLetter()) {
                click(dialog, "radioFromField");
                pick(dialog, "cmbValueSource", operand);
            } else {
                typeInto(dialog, "txtValue", operand);
            }
            click(dialog, direction);
            click(dialog, "btnApply");
        });
        user.expectMessage("Apply Formula", "across alot of records", QMessageBox::Yes);
    }

    void expectReplace(const QString& sought, const QString& replacement, bool caseSensitive, const QString& report)
    {
        user.expectDialog<TfrmFindReplace>([=](QDialog& dialog) {
            EXPECT_FALSE(child(dialog, "btnReplace").isEnabled());
            type(sought);
            press(Qt::Key_Tab);
            type(replacement);
            if (caseSensitive)
                click(dialog, "chkCaseSensitive");
            press(Qt::Key_Return);
        });
        user.expectMessage("Search & Replace", "Continue?", QMessageBox::Yes);
        user.expectMessage("Find & Replace", report);
    }

    enum Source { Text, FromField };
    void expectValue(Source source, const QString& value, const char* direction, int rows)
    {
        user.expectDialog<TfrmApplyValue>([=](QDialog& dialog) {
            if (source == FromField) {
                pick(dialog, "cmbField", value);
            } else {
                click(dialog, "radioTextString");
                type(value);
            }
            click(dialog, direction);
            click(dialog, "btnReplace");
        });
        user.expectMessage("Confirm Action", QString("across %1 of records").arg(rows), QMessageBox::Yes);
    }

    void expectPendingQuestion(QMessageBox::StandardButton answer)
    {
        user.expectMessage("Pending Updates", "apply these before continuing?", answer);
    }

    void expectCompleted(int rows)
    {
        user.expectMessage("Operation Completed", QString("Completed Successfully. %1 affected record(s).").arg(rows));
    }

    void expectPasteToAll(int rows)
    {
        user.expectMessage("Confirm", "This option is dangerous", QMessageBox::Yes);
        expectCompleted(rows);
    }

    /// Has `event` arrive while the given row of the run is written, which takes long enough for it to be seen next.
    void duringRow(int number, const std::function<void()>& event)
    {
        m_duringRows.push_back(items().beforePost.subscribe([this, number, event]() mutable {
            if (--number != 0)
                return;
            QMetaObject::invokeMethod(&window(), event, Qt::QueuedConnection);
            QThread::msleep(40);
        }));
    }

    QString currentItem() { return items()["ALU"].asString(); }

    std::vector<Subscription> m_duringRows;
};

class BulkEditOnMariaDb : public BulkEdit
{
protected:
    BulkEditOnMariaDb()
        : BulkEdit(Engine::MariaDb)
    {}
};

TEST_F(BulkEdit, AFormulaCoversItsRangeFromEitherEndAndReturnsToTheRow)
{
    goTo("E-5", "VEL_Rating");
    expectFormula("VEL_Rating", "/", "2", "radioBackward");
    user.expectMessage("Apply Formula", "Complete. Formula applied to 5 record(s).");
    run(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(currentItem(), "E-5");

    goTo("A-1", "VEL_WebPrice");
    EXPECT_FALSE(items().prior());
    expectFormula("Price", "+", "VEL_Rating", "radioBackward");
    user.expectMessage("Apply Formula", "applied to 1 record(s).");
    run(Qt::Key_A, Qt::ControlModifier);

    goTo("D-4", "VEL_WebPrice");
    expectFormula("Price", "*", "1.1", "radioForward");
    user.expectMessage("Apply Formula", "applied to 2 record(s).");
    run(Qt::Key_A, Qt::ControlModifier);

    EXPECT_THAT(stored("VEL_Rating"), ElementsAre("3", "NULL", "5", "1", "4")) << "pending until committed";
    commit();
    EXPECT_THAT(stored("VEL_Rating"), ElementsAre("2", "0", "2", "0", "2"));
    EXPECT_THAT(shown("VEL_WebPrice"), ElementsAre("52", "0.45", "", "16.5", "990"));
}

TEST_F(BulkEdit, AFixedValueMustBeANumberOtherThanZero)
{
    goTo("A-1", "VEL_WebPrice");
    user.expectDialog<TfrmPricing>([](TfrmPricing& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Apply Formula to VEL_WebPrice");
        EXPECT_EQ(dialog.baseField(), "VEL_WebPrice");
        const QWidget& apply = child(dialog, "btnApply");
        EXPECT_FALSE(apply.isEnabled());
        for (const char* text : {"0.0", "1.2.3", ".", "abc"}) {
            typeInto(dialog, "txtValue", text);
            EXPECT_FALSE(apply.isEnabled()) << text;
        }
        QApplication::clipboard()->setText("1,5");
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(apply.isEnabled());
        click(dialog, "radioFromField");
        EXPECT_TRUE(apply.isEnabled());
    });
    run(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(items().pendingCount(), 0);
}

TEST_F(BulkEdit, AFailingRowEndsTheCommandAndKeepsTheRowsBeforeIt)
{
    goTo("E-5", "VEL_WebPrice");
    expectFormula("Price", "/", "VEL_Rating", "radioForward");
    user.expectMessage("Apply Formula", "applied to 1 record(s).");
    run(Qt::Key_A, Qt::ControlModifier);
    expectFormula("VEL_Rating", "/", "VEL_Rating", "radioEverywhere");
    user.expectMessage({}, "divides by zero");
    run(Qt::Key_A, Qt::ControlModifier);
    EXPECT_THAT(shown("VEL_WebPrice"), ElementsAre("1", "0.45", "", "15", "225"));
    EXPECT_EQ(currentItem(), "B-2");

    goTo("A-1", "VEL_Rating");
    expectFormula("VEL_Rating", "*", "500000000", "radioEverywhere");
    user.expectMessage({}, "too large for the column");
    run(Qt::Key_A, Qt::ControlModifier);
    EXPECT_THAT(shown("VEL_Rating"), ElementsAre("1500000000", "0", "5", "1", "4"));

    goTo("A-1", "VEL_Brand");
    expectPendingQuestion(QMessageBox::No);
    expectValue(Text, QString(items()["VEL_Brand"].size() - 4, 'x'), "radioEverywhere", 5);
    user.expectMessage({}, "it is longer than");
    run(Qt::Key_F9);
    EXPECT_EQ(currentItem(), "C-3");
    EXPECT_FALSE(items().isEditing());
    EXPECT_EQ(window().findChild<TfrmProgress*>(), nullptr);
}

/// Price is a DECIMAL(10, 2), and left to itself this server would store 99999999.99 for the last item.
TEST_F(BulkEditOnMariaDb, AResultTooWideForADecimalColumnIsRefusedAndNothingIsWritten)
{
    const auto prices = [this] { return database.rows("SELECT Price FROM Item ORDER BY ItemNum"); };
    const QStringList before = prices();
    goTo("A-1", "Price");
    expectFormula("Price", "*", "1000000.1", "radioEverywhere");
    user.expectMessage("Apply Formula", "applied to 5 record(s).");
    run(Qt::Key_A, Qt::ControlModifier);

    user.expectMessage("Pending Updates Not Applied", "Out of range value for column 'Price'");
    choose("btnCommitChanges");
    user.verify();
    EXPECT_EQ(prices(), before);
    EXPECT_EQ(currentItem(), "E-5");

    choose("mnuCancelRowUpdates");
    commit();
    EXPECT_THAT(prices(), ElementsAre("50000005.00", "500000.05", "12000001.20", "15000001.50", "900.00"));
}

TEST_F(BulkEdit, ReplaceTouchesAndCountsOnlyTheRowsThatMatch)
{
    goTo("D-4", "VEL_Brand");
    expectReplace("ACME", "x", true, "No records were replaced");
    run(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(action("btnCommitChanges").isEnabled());

    expectReplace("éc", "Éc-éc", false, "Complete. 1 records replaced.");
    run(Qt::Key_R, Qt::ControlModifier);
    expectReplace("c", "", true, "Complete. 3 records replaced.");
    run(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(currentItem(), "D-4");
    commit();
    EXPECT_THAT(stored("VEL_Brand"), ElementsAre("Ame", "Ame", "É-élat", "NULL", "Zenit"));
}

TEST_F(BulkEdit, TextsComeFromTheDialogOrFromAnotherColumn)
{
    goTo("C-3", "VEL_Brand");
    expectValue(FromField, "Item Lookup Code", "radioForward", 3);
    expectCompleted(3);
    run(Qt::Key_F10);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Acme", "Acme", "C-3", "D-4", "E-5"));
    EXPECT_EQ(currentItem(), "E-5");

    expectPendingQuestion(QMessageBox::Yes);
    user.expectMessage("Pending Updates", "applied successfully");
    expectValue(FromField, "Desc1", "radioBackward", 5);
    expectCompleted(5);
    run(Qt::Key_F8);
    EXPECT_EQ(stored("VEL_Brand").last(), "E-5");

    expectPendingQuestion(QMessageBox::No);
    expectValue(FromField, "ALU", "radioBackward", 1);
    expectCompleted(1);
    run(Qt::Key_F9);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Anvil Acme A-1", "Bolt Acme", "Cap C-3", "Cap D-4", "Engine E-5"));

    expectPendingQuestion(QMessageBox::No);
    user.expectDialog<TfrmApplyValue>([](QDialog& dialog) {
        click(dialog, "radioTextString");
        click(dialog, "btnReplace");
        EXPECT_TRUE(dialog.isVisible());
    });
    user.expectMessage({}, "Enter a text string first");
    run(Qt::Key_F10);
}

TEST_F(BulkEdit, EachRowIsChangedOnceInAListSortedAndFilteredByTheColumn)
{
    clickTitle("VEL_Brand");
    items().setFilter("VEL_Brand <> 'Zenit'");
    goTo("A-1", "VEL_Brand");
    expectValue(Text, "z", "radioEverywhere", 3);
    expectCompleted(3);
    run(Qt::Key_F8);
    expectReplace("zAcme", "Zenit", true, "Complete. 2 records replaced.");
    run(Qt::Key_R, Qt::ControlModifier);
    commit();
    EXPECT_THAT(stored("VEL_Brand"), ElementsAre("Zenit", "Zenit", "zÉclat", "NULL", "Zenit"));
}

TEST_F(BulkEdit, AbortIsSeenInEveryDirection)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"radioEverywhere", "C-3", 5}, {"radioForward", "C-3", 3}, {"radioBackward", "C-3", 3}};
    for (const auto& [direction, start, rows] : cases) {
        goTo(start, "VEL_Brand");
        duringRow(rows - 1, [this] { click(*window().findChild<TfrmProgress*>(), "btnAbortTheMission"); });
        expectValue(Text, "New", direction, rows);
        user.expectMessage("Operation Completed", QString("User Aborted. %1 affected record(s).").arg(rows - 1));
        run(Qt::Key_F10);
        EXPECT_EQ(shown("VEL_Brand").count("New"), rows - 1) << direction;
        EXPECT_NE(items()["VEL_Brand"].asString(), "New") << direction;
        launch();
    }
}

TEST_F(BulkEdit, NothingElseRunsUnderTheProgressDialog)
{
    int rowsDoneAtTimeout = 0;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { rowsDoneAtTimeout = items().pendingCount(); });
    duringRow(1, [&] { timer.start(0); });
    duringRow(2, [this] {
        showAndActivate(*window().findChild<TfrmProgress*>());
        QTest::keyClick(window().windowHandle(), Qt::Key_F12);
        window().windowHandle()->close();
    });

    goTo("A-1", "VEL_Brand");
    expectValue(Text, "!", "radioEverywhere", 5);
    expectCompleted(5);
    run(Qt::Key_F9);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Acme!", "Acme!", "Éclat!", "!", "Zenit!"));
    EXPECT_EQ(rowsDoneAtTimeout, 5);
}

TEST_F(BulkEdit, TheKeysRefuseColumnsThatTheCommandDoesNotSuit)
{
    for (const char* column : {"Price", "DepartmentName"}) {
        goTo("A-1", column);
        for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10}) {
            user.expectMessage("Error", "can only used with a string type");
            run(key);
        }
        user.expectMessage("Error", "Replace text can only be used on a string field!");
        run(Qt::Key_R, Qt::ControlModifier);
    }
    user.expectMessage("Cannot apply formula", "integer or float");
    run(Qt::Key_A, Qt::ControlModifier);

    goTo("A-1", "ALU");
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F8, Qt::Key_F10})
        run(key);
    EXPECT_FALSE(action("btnCommitChanges").isEnabled());
}

TEST_F(BulkEdit, PasteToAllSetsValuesAndNavigationKeys)
{
    for (const char* column : {"VEL_Rating", "DepartmentName", "CategoryName"}) {
        goTo("C-3", column);
        choose("mnuCopy");
        expectPasteToAll(5);
        run(Qt::Key_F2);
    }
    commit();
    EXPECT_THAT(stored("VEL_Rating"), Each("5"));
    EXPECT_THAT(database.rows("SELECT DepartmentID, CategoryID FROM Item"), Each("2|3"));

    choose("mnuModifiedAndPending");
    expectPasteToAll(0);
    run(Qt::Key_F2);
}

TEST_F(BulkEdit, PasteForTakesOnlyAWholePositiveCount)
{
    goTo("E-5", "VEL_Brand");
    choose("mnuCopy");
    goTo("B-2", "VEL_Brand");
    for (const char* answer : {"0", "-1", "two", "1,000", "2.5"}) {
        user.expectInput("Enter Integer Value", answer);
        run(Qt::Key_F3);
    }
    EXPECT_EQ(items().pendingCount(), 0);

    user.expectInput("Enter Integer Value", "2");
    run(Qt::Key_F3);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Acme", "Zenit", "Zenit", "", "Zenit"));
    EXPECT_EQ(currentItem(), "B-2");

    choose("mnuNextAfterPaste");
    user.expectInput("Enter Integer Value", "4294967296");
    run(Qt::Key_F3);
    EXPECT_THAT(shown("VEL_Brand"), ElementsAre("Zenit", "Zenit", "Zenit", "", "Zenit"));
}

TEST_F(BulkEdit, DescriptionsAreCopiedAndPastedThroughTheClipboard)
{
    showColumns({"ExtendedDescription"});
    launch();
    auto& memo = child<DataMemo>(window(), "mmoExtendedDescription");

    QApplication::clipboard()->setText("one\ntwo");
    expectPasteToAll(5);
    choose("mnuExtendedDescPasteToAll");
    EXPECT_EQ(memo.toPlainText(), "one\ntwo");

    goTo("A-1", "ALU");
    memo.setPlainText("typed");
    choose("mnuExtendedDescCopy");
    goTo("C-3", "ALU");
    choose("mnuExtendedDescPaste");
    EXPECT_EQ(currentItem(), "D-4");

    QApplication::clipboard()->setText("last");
    user.expectInput("Enter Integer Value", "9");
    choose("mnuExtendedDescPasteFor");
    EXPECT_EQ(currentItem(), "D-4");
    EXPECT_EQ(memo.toPlainText(), "last");
    commit();
    EXPECT_THAT(stored("ExtendedDescription"), ElementsAre("typed", "one\r\ntwo", "typed", "last", "last"));
}

} // namespace
} // namespace velmark::test
