#include "workspace/filter/form_filter.h"

#include "dao/unit_sync_dao_base.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_database.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>

namespace velmark::test {
namespace {

using enum FilterOperator;
using enum TRMSFieldType;

/// The dialog over two joined tables that share a column name.
class FilterOnEngine : public testing::TestWithParam<Engine>
{
protected:
    FilterOnEngine()
    {
        for (const char* sql : {
                 "CREATE TABLE Item (ID INTEGER PRIMARY KEY, Name VARCHAR(40), Price DECIMAL(9,2), Code BIGINT, "
                 "Web BIT, Updated DATETIME, CategoryID INTEGER, TaxID INTEGER, Secret INTEGER, DBTimeStamp INTEGER)",
                 "CREATE TABLE Extra (ItemID INTEGER, Updated DATETIME)",
                 "CREATE TABLE Department (ID INTEGER, Name VARCHAR(20))",
                 "CREATE TABLE Category (ID INTEGER, DepartmentID INTEGER, Name VARCHAR(20))",
                 "INSERT INTO Department VALUES (1, 'Home')",
                 "INSERT INTO Category VALUES (10, 1, 'Cook''s'), (20, 1, 'Tools')",
                 "INSERT INTO Item (ID, Name, Price, Code, Web, Updated, CategoryID) VALUES "
                 "(1, 'Acme', 1.5, 9007199254740993, 1, '2024-03-01 00:00:00', 10),"
                 "(2, 'Crème 100% o''clock!', 5, 9007199254740992, 0, '2024-03-02 23:59:59', 20),"
                 "(3, 'Straße 1000 10µF', 7.25, 3, 0, '2024-03-03 00:00:00', 20),"
                 "(4, NULL, NULL, NULL, NULL, NULL, NULL)",
                 "INSERT INTO Extra (ItemID) SELECT ID FROM Item",
             })
            database.execute(sql);
        database.execute("INSERT INTO Item (ID, Name) VALUES (5, :name)", {{"name", "a\\b_c"}});
        database.execute("INSERT INTO Extra (ItemID) VALUES (5)");
        dao.reconfigure(database.connection());

        dialog.emplace(FilterContext{
            .connection = database.connection(),
            .FilterDAO = dao,
            .FieldNameToCaption = [](auto& name, auto& fallback) { return fallback.isEmpty() ? name : fallback; },
            .GetFieldTableFromXML = [](const QString& name) { return QString(name == "Moved" ? "Extra" : ""); },
            .DebugLog = [this](const QString& line) { log << line; },
        });
        dialog->bAlwaysSpecifyTable = true;
        for (const TRMSField& field : {name, price, code, web, updated, category})
            dialog->AddCustomField(field);
        showAndActivate(*dialog);
    }

    /// The IDs of the items that a WHERE text finds.
    QString found(const QString& where)
    {
        return database.rows("SELECT ID FROM Item JOIN Extra ON ItemID = ID WHERE " + where + " ORDER BY ID").join("");
    }
    QString found() { return found(dialog->GenerateWhereQuery()); }

    QListWidget& fields() { return child<QListWidget>(*dialog, "lstFields"); }
    QComboBox& operators() { return child<QComboBox>(*dialog, "lstOperator"); }
    TSmartListView& list() { return dialog->lstStatement(); }

    void choose(const TRMSField& field, FilterOperator op = Equal)
    {
        fields().setCurrentItem(fields().findItems(field.DisplayName, Qt::MatchExactly).value(0));
        operators().setCurrentIndex(int(op));
    }

    void add(const TRMSField& field, FilterOperator op, const QString& text)
    {
        choose(field, op);
        typeInto(*dialog, "txtFilter", text);
        click(*dialog, "btnAdd");
    }

    const TRMSField name{"Name", "Item Name", "Item", RMSftString};
    const TRMSField price{"Price", "Price", "Item", RMSftFloat};
    const TRMSField code{"Code", "Code", "Item", RMSftInteger};
    const TRMSField web{"Web", "Web", "Item", RMSftBoolean};
    const TRMSField updated{"Updated", "Updated", "Item", RMSftDate};
    const TRMSField category{"CategoryID", "Category", "Item", RMSftLookup};

    Sandbox sandbox;
    ScriptedPrompter user;
    TestDatabase database{GetParam(), "ordorite"};
    TblAppDebugger debugger{"Test", {}, true};
    TBriskSyncDAOBase dao{[](const QString&, const QColor&) {}, debugger};
    QStringList log;
    std::optional<TfrmFilter> dialog;
};
INSTANTIATE_TEST_SUITE_P(, FilterOnEngine, bothEngines(), engineName);

TEST_P(FilterOnEngine, EachConditionFindsItsRows)
{
    const TRMSField bigKey{"Code", "Code", "Item", RMSftFloat};
    const std::pair<FilterCriterion, const char*> cases[] = {
        {{name, Equal, QString("aCME")}, "1"},
        {{name, NotEqual, QString("acme")}, "235"},
        {{name, StartsWith, QString("CRÈME")}, "2"},
        {{name, StartsWith, QString("cme")}, ""},
        {{name, EndsWith, QString("me")}, "1"},
        {{name, DoesNotContain, QString("100")}, "15"},
        {{name, Equal, QString("straße 1000 10µf")}, "3"},
        {{name, Like, QString("%100_%")}, "23"},
        {{name, Contains, QString("100%")}, "2"},
        {{name, Contains, QString("% o'clock!")}, "2"},
        {{name, Contains, QString("_")}, "5"},
        {{name, Contains, QString("a\\b")}, "5"},
        {{name, Equal, QString("\\') OR 1=1 -- %1 %s")}, ""},
        {{name, IsNull}, "4"},
        {{updated, NotNull}, "123"},
        {{price, Greater, QString("5")}, "3"},
        {{price, GreaterOrEqual, QString(" +5.0 ")}, "23"},
        {{price, Less, QString("5e0")}, "1"},
        {{price, LessOrEqual, QString("-1")}, ""},
        {{bigKey, Equal, QString("9007199254740993")}, "1"},
        {{web, Equal, true}, "1"},
        {{web, NotEqual, true}, "23"},
        {{updated, Equal, DateRange{{2024, 3, 1}, {2024, 3, 2}}}, "12"},
        {{name, Equal, LookupChoice{"a\\b_c", "A text key"}}, "5"},
    };
    for (const auto& [criterion, ids] : cases) {
        const QString sql = buildCondition(criterion, dao, true).sql;
        EXPECT_EQ(found(sql), ids) << sql;
    }
}

TEST_P(FilterOnEngine, ALookupIsChosenByNameAndCanBeNegated)
{
    choose(category);
    user.expectMessage("", "Operator type 'Greater Than (>)' is not valid for this field type!");
    operators().setCurrentIndex(int(Greater));
    EXPECT_EQ(operators().currentIndex(), int(Equal));

    auto& choices = child<QComboBox>(*dialog, "lstFilterLookup");
    choices.setCurrentIndex(choices.findText("Home - Cook's"));
    click(*dialog, "chkNegate");
    click(*dialog, "btnAdd");
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().row(0).subItems.first(), "<> 'Home - Cook''s'");
    EXPECT_EQ(found(), "23");

    // The row comes back with nothing chosen.
    click(*dialog, "btnChange");
    EXPECT_EQ(list().rowCount(), 0);
}

class FilterDialog : public FilterOnEngine
{
};
INSTANTIATE_TEST_SUITE_P(, FilterDialog, testing::Values(Engine::Sqlite), engineName);

TEST_P(FilterDialog, StatementsAreAddedChangedAndRemoved)
{
    add(price, Greater, "5");
    click(*dialog, "radOr");
    add(price, Less, "2");
    EXPECT_EQ(dialog->GenerateWhereQuery(), "([Item].[Price]>5) OR ([Item].[Price]<2) ");
    click(*dialog, "radAnd");
    add(name, Contains, "me");
    EXPECT_EQ(
        list().row(2),
        (ListRow{"AND Item Name", {"Contains me", "(UNICODE_UPPER([Item].[Name]) Like '%ME%')", "[Name]", "7", "me"}}));

    // The editors take the field, operator, value and conjunction from the selected row.
    list().selectRow(1);
    EXPECT_EQ(child(*dialog, "txtFilter").property("text"), "2");
    typeInto(*dialog, "txtFilter", "6");
    click(*dialog, "btnChange");
    EXPECT_FALSE(child(*dialog, "btnChange").isEnabled());
    EXPECT_EQ(found(), "123");

    list().selectRow(0);
    click(*dialog, "btnRemove");
    EXPECT_EQ(list().row(0).caption, "Price");
    EXPECT_EQ(found(), "12");

    click(*dialog, "btnRemoveAll");
    EXPECT_EQ(dialog->GenerateWhereQuery(), "");
    EXPECT_FALSE(child(*dialog, "btnRemove").isEnabled());
}

TEST_P(FilterDialog, EachPanelGivesItsValue)
{
    choose(web, NotEqual);
    user.expectMessage("", "Choose a value for Web.");
    click(*dialog, "btnAdd");
    click(*dialog, "radYes");
    click(*dialog, "btnAdd");
    EXPECT_EQ(found(), "23");

    choose(updated);
    child<QDateEdit>(*dialog, "StartDate").setDate({2024, 3, 1});
    child<QDateEdit>(*dialog, "EndDate").setDate({2024, 3, 2});
    click(*dialog, "btnAdd");
    EXPECT_EQ(list().row(1).subItems.first(), "BETWEEN 20240301 AND 20240302");
    EXPECT_EQ(found(), "2");

    choose(name, IsNull);
    EXPECT_FALSE(child(*dialog, "pnlFilterValues").isVisible());
    click(*dialog, "radOr");
    click(*dialog, "btnAdd");
    EXPECT_EQ(list().row(2).subItems, QStringList({"IS NULL", "([Item].[Name] IS NULL)", "[Name]", "11"}));
    EXPECT_EQ(found(), "24");
}

TEST_P(FilterDialog, WhatIsNoNumberBuildsNoRow)
{
    add(code, Equal, "3");
    const QList<ListRow> before = list().rows();
    for (const char* text : {"1,5", "1,000", "1.5", "", "1) OR (1=1"}) {
        typeInto(*dialog, "txtFilter", text);
        for (const char* button : {"btnAdd", "btnChange"}) {
            user.expectMessage("", "is not a valid whole number");
            click(*dialog, button);
        }
    }
    user.expectMessage("", "'1,5' is not a valid number");
    add(price, Equal, "1,5");
    user.expectMessage("", "Operator type 'Contains' is not valid");
    choose(price, Contains);
    EXPECT_EQ(list().rows(), before);
}

TEST_P(FilterDialog, AFilterThatTheFileWouldChangeIsNotSaved)
{
    const QString path = sandbox.path("filter.dat");
    add(name, Contains, "10µF");
    dialog->saveStatements(path);

    add(name, NotEqual, "Чай");
    user.expectMessage("Filter Cannot Be Saved", "Чай", QMessageBox::No);
    click(*dialog, "btnOK");
    EXPECT_TRUE(dialog->isVisible());
    user.expectMessage("Filter Cannot Be Saved", "Чай", QMessageBox::Yes);
    click(*dialog, "btnOK");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_THROW(dialog->saveStatements(path), Error);

    list().LoadFromFile(path);
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(found(), "3");
}

TEST_P(FilterDialog, AListingGivesTheColumnsThatCanBeFilteredBy)
{
    dialog->ClearAllFields();
    DataSet listing(database.connection(), dao.getTableColumnsSQL("Item"));
    dialog->addAttributesFromDataset(listing, "Item", {"secret"});
    DataSet more(database.connection(), "SELECT 'Moved' AS Name, 167 AS xtype UNION SELECT 'Odd', 0 UNION "
                                        "SELECT 'PRICE', 56 UNION SELECT 'area', 56");
    dialog->addAttributesFromDataset(more, "Item");

    QStringList captions;
    for (int row = 0; row < fields().count(); ++row)
        captions << fields().item(row)->text();
    EXPECT_EQ(captions.join(' '), "area Category Code Moved Name Price Updated Web");
    EXPECT_EQ(log, QStringList("Invalid Field type: Odd"));

    choose({.DisplayName = "Moved"}, IsNull);
    click(*dialog, "btnAdd");
    EXPECT_EQ(dialog->GenerateWhereQuery(), "([Extra].[Moved] IS NULL) ");
}

} // namespace
} // namespace velmark::test
