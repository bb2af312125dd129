#include "tests/workspace/navigation/navigation_shop.h"
#include "workspace/navigation/systems/form_navigation_systems.h"

#include <QMenu>
#include <QTreeWidget>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Systems : public NavigationShop
{
protected:
    /// The systems of the menu, with a star on the one in use.
    QStringList menu()
    {
        QStringList names;
        for (const QAction* item : qobject_cast<QMenu*>(action("mnuWebNavigation").parent())->actions()) {
            if (item->isCheckable())
                names.append(item->text().section(' ', 0, 0) + (item->isChecked() ? "*" : ""));
        }
        return names;
    }

    void create(const QString& name, const QString& failure = {})
    {
        user.expectDialog<TfrmNavigationSystems>([](QDialog& systems) { trigger(systems, "mnuAddNew"); });
        user.expectDialog([name](QDialog& question) {
            typeInto(question, "txtName", name);
            click(question, "btnCreate");
        });
        if (!failure.isEmpty())
            user.expectMessage(name.size() < 3 ? "Validation Error" : "Unable to Create Navigation Profile", failure);
        choose("mnuNavigationManagement");
        user.verify();
    }

    void expectDeletion(const QString& name)
    {
        user.expectDialog<TfrmNavigationSystems>([name](QDialog& systems) {
            auto& list = child<QTreeWidget>(systems, "lstNavigationSystems");
            list.setCurrentItem(list.findItems(name, Qt::MatchExactly).value(0));
            trigger(systems, "mnuDelete");
        });
    }

    QStringList tablesWith(const QString& text)
    {
        return database.connection().tableNames().filter(text, Qt::CaseInsensitive);
    }
};

class SystemsOnSqlite : public Systems
{
};
INSTANTIATE_TEST_SUITE_P(, SystemsOnSqlite, testing::Values(Engine::Sqlite), engineName);

class SystemsOnServer : public Systems
{
};
INSTANTIATE_TEST_SUITE_P(, SystemsOnServer, testing::Values(Engine::MariaDb), engineName);

TEST_P(SystemsOnServer, ASystemIsCreatedUsedRememberedAndDeleted)
{
    launch();
    create("Spring 2024");
    EXPECT_THAT(menu(), ElementsAre("Native", "Web", "Spring*"));

    user.expectDialog([&](QDialog& manager) {
        for (const QString kind : {"Department", "Category"}) {
            user.expectDialog([kind](QDialog& editor) {
                typeInto(editor, "txtName", "New " + kind);
                click(editor, "btnOK");
            });
            click(manager, "btnNew" + kind);
        }
    });
    choose("mnuWebNavConfiguration");
    database.execute("UPDATE briskorb_veltable SET SpringDepartmentID = 9 WHERE ItemID = 2");
    user.expectDialog([](QDialog& assignment) {
        pick(assignment, "cmbDepartments", "New Department");
        pick(assignment, "cmbCategories", "New Category");
        click(assignment, "btnAdd");
        click(assignment, "btnAdd");
    });
    choose("mnuNavigationManager");
    EXPECT_EQ(stored("SpringCategoryID, WebCategoryID").first(), "1|0");
    EXPECT_THAT(database.rows("SELECT productnavigation_id FROM Brisklane_SpringProductNavigation ORDER BY 1"),
                ElementsAre("1-1-2", "2-1-2"));

    quit();
    launch();
    EXPECT_EQ(shown("CategoryName").first(), "New Category");

    expectDeletion("Spring");
    user.expectMessage("Confirm Deletion of Navigation Structure", "the 'Spring' Navigation", QMessageBox::Yes);
    choose("mnuNavigationManagement");
    EXPECT_THAT(menu(), ElementsAre("Native*", "Web"));
    EXPECT_EQ(shown("CategoryName").first(), "Heavy");
    EXPECT_THAT(tablesWith("SpringDepartment").join(' ').toStdString(),
                testing::MatchesRegex("Brisklane_SpringDepartmentDeleted[0-9]{14}"));
}

TEST_P(SystemsOnServer, ANameThatIsTakenOrTablesThatAreIncompleteCreateNothing)
{
    launch();
    create("Sun");
    const QStringList before = tablesWith("");
    for (const char* name : {"SUN", "web", "Native"})
        create(name, "already exists");
    create("ab", "Minimum length is 3 characters");

    // The tables can be made, but no column can be added to a view.
    database.execute("RENAME TABLE briskorb_veltable TO kept");
    database.execute("CREATE VIEW briskorb_veltable AS SELECT * FROM kept");
    create("Moon", "Unable to create navigation system Moon: ");
    EXPECT_EQ(tablesWith("").size(), before.size() + 1);
    EXPECT_THAT(menu(), ElementsAre("Native", "Web", "Sun*"));
}

TEST_P(SystemsOnServer, ANameMayStartWithADigit)
{
    launch();
    create("1e5");
    EXPECT_THAT(menu(), ElementsAre("Native", "Web", "1e5*"));
    EXPECT_EQ(shown("CategoryName").size(), 5);
}

TEST_P(SystemsOnSqlite, WhatCannotBeDoneIsRefused)
{
    database.execute("CREATE TABLE zevSummerDepartment (ID INTEGER PRIMARY KEY, Name TEXT)");
    launch();
    create("Spring", "Spring: this feature is not supported in this edition of VEL");
    EXPECT_THAT(tablesWith("Spring"), IsEmpty());

    expectDeletion("Web");
    user.expectMessage("Unable to Delete", "This is a default profile");
    choose("mnuNavigationManagement");

    database.execute("DROP TABLE zevSummerDepartment");
    expectDeletion("Summer");
    user.expectMessage("Confirm Deletion of Navigation Structure", "", QMessageBox::Yes);
    user.expectMessage("Delete Failed", "Failure whilst deleting");
    choose("mnuNavigationManagement");
}

TEST_P(SystemsOnSqlite, SystemsAreFoundByTheirDepartmentTables)
{
    for (const char* table : {"zevAutumnDepartment", "ZEVWinterDEPARTMENT", "zevOldDepartmentDeleted20240101000000",
                              "zevDepartment", "myzevFarDepartment", "[zev;DropDepartment]"})
        database.execute(QString("CREATE TABLE %1 (ID INTEGER)").arg(table));
    launch();
    EXPECT_THAT(menu(), ElementsAre("Native*", "Web", "Winter", "Autumn"));
}

TEST_P(SystemsOnSqlite, TheSystemInUseIsRememberedInEitherForm)
{
    UserSettings("REPROv9").registry().writeBool("Settings", "UseWebNavigation", true);
    launch();
    EXPECT_THAT(menu(), ElementsAre("Native", "Web*"));
    choose("mnuNativeNavigation");
    quit();
    launch();
    EXPECT_THAT(menu(), ElementsAre("Native*", "Web"));
    quit();

    UserSettings("REPROv9").registry().writeString("Settings", "NavigationSystemName", "Gone");
    launch();
    EXPECT_THAT(menu(), ElementsAre("Native*", "Web"));
    EXPECT_EQ(shown("DepartmentName").first(), "Tools");
}

TEST_P(SystemsOnSqlite, KeepingPendingChangesKeepsTheSystem)
{
    launch();
    enter("A-1", "VEL_Brand", "Kept");
    for (const char* command : {"mnuWebNavigation", "mnuNavigationManagement", "mnuNavigationManager"}) {
        user.expectMessage("Updates are pending", "", QMessageBox::Cancel);
        choose(command);
    }
    EXPECT_THAT(menu(), ElementsAre("Native*", "Web"));
    EXPECT_EQ(shown("VEL_Brand").first(), "Kept");
}

} // namespace
} // namespace velmark::test
