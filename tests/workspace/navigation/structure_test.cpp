#include "tests/workspace/navigation/navigation_shop.h"
#include "workspace/navigation/structure/form_cat_dept_manager.h"
#include "workspace/navigation/structure/form_edit_category_department.h"

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Structure : public NavigationShop
{
protected:
    void manage(const std::function<void()>& drive)
    {
        user.expectDialog<TfrmCatDeptManager>([&](TfrmCatDeptManager& shown) {
            manager = &shown;
            drive();
        });
        choose("mnuWebNavConfiguration");
        user.verify();
    }

    void edit(const QString& button, const QString& caption, const std::function<void(QDialog&)>& drive)
    {
        user.expectDialog<TfrmEditCategoryDepartment>([&](QDialog& editor) {
            EXPECT_EQ(editor.windowTitle(), caption);
            drive(editor);
        });
        click(*manager, button);
    }

    static void save(QDialog& editor, const QString& name)
    {
        typeInto(editor, "txtName", name);
        click(editor, "btnOK");
    }

    void select(const QString& gridName, const QString& name) { clickRow(*manager, gridName, 1, name); }
    QStringList departments() { return cells(*manager, "grdDepartments", 1); }
    QStringList categories() { return cells(*manager, "grdCategories", 1); }

    TfrmCatDeptManager* manager = nullptr;
};
INSTANTIATE_TEST_SUITE_P(, Structure, bothEngines(), engineName);

TEST_P(Structure, EntriesAreAddedRenamedAndMovedAndTheGridShowsTheirNames)
{
    database.execute("UPDATE " + attributes() + " SET WebDepartmentID = 3, WebCategoryID = 3 WHERE ItemID = 1");
    launch();
    choose("mnuWebNavigation");
    const QString name = "Kid's \"Игры\" \\ 100%";
    manage([&] {
        EXPECT_EQ(manager->windowTitle(), "Web Navigation Structure");
        EXPECT_EQ(labelText(*manager, "lblCategoryCount"), "1 Entry");
        edit("btnNewDepartment", "Add Department", [&](QDialog& editor) {
            typeInto(editor, "txtCode", "K");
            save(editor, name);
        });
        EXPECT_THAT(departments(), ElementsAre("Garden", "Home", name));
        EXPECT_EQ(labelText(*manager, "lblDepartmentCount"), "3 Entries");
        EXPECT_EQ(labelText(*manager, "lblCategoryCount"), "No Entries");

        edit("btnNewCategory", "Add Category", [](QDialog& editor) {
            EXPECT_FALSE(child(editor, "cmbDepartmentDropdown").isVisible());
            save(editor, "Kites");
        });
        edit("btnNewCategory", "Add Category", [](QDialog& editor) { typeInto(editor, "txtName", "Cancelled"); });
        EXPECT_THAT(categories(), ElementsAre("Kites"));

        select("grdDepartments", "Garden");
        select("grdCategories", "Sheds");
        edit("btnProperties", "Edit Category", [](QDialog& editor) {
            pick(editor, "cmbDepartmentDropdown", "Home");
            save(editor, "Huts");
        });
        EXPECT_THAT(categories(), IsEmpty());
        EXPECT_FALSE(isEnabled(*manager, "btnProperties"));
    });
    EXPECT_THAT(database.rows("SELECT Name, Code FROM " + webTable("Department") + " WHERE ID = 3"),
                ElementsAre(name + "|K"));
    EXPECT_THAT(database.rows("SELECT DepartmentID, Name, Code FROM " + webTable("Category") + " ORDER BY ID"),
                ElementsAre("1|Kitchen|K", "1|Huts|S", "3|Kites|NULL"));
    EXPECT_EQ(shown("DepartmentName").first(), name);
    EXPECT_EQ(shown("CategoryName").first(), "Kites");
}

TEST_P(Structure, ARefusedEntryCanBeCorrectedAndNeverShowsInTheList)
{
    launch();
    manage([&] {
        edit("btnNewDepartment", "Add Department", [&](QDialog& editor) {
            for (const QString& refused : {QString(201, 'x'), QString("Tools")}) {
                user.expectMessage("", "Name");
                save(editor, refused);
                EXPECT_TRUE(editor.isVisible());
                EXPECT_THAT(departments(), ElementsAre("Clothes", "Tools"));
            }
            save(editor, "Food");
        });

        // A second OK must not land in whichever row has taken the place of the one that is gone.
        edit("btnProperties", "Edit Department", [&](QDialog& editor) {
            database.execute("DELETE FROM Department WHERE Name = 'Food'");
            for (int attempt = 0; attempt < 2; ++attempt) {
                user.expectMessage("", "someone else");
                save(editor, "Drink");
            }
        });
        EXPECT_THAT(departments(), ElementsAre("Clothes", "Tools"));
    });
}

TEST_P(Structure, ADepartmentAndItsCategoriesAreDeletedTogetherOrNotAtAll)
{
    launch();
    manage([&] {
        select("grdDepartments", "Tools");
        user.expectMessage("Delete Department", "and the 2 child categories", QMessageBox::No);
        click(*manager, "btnDelete");
        for (const char* table : {"Category", "Department"}) {
            refuse("DELETE", table, "OLD.ID = 1");
            user.expectMessage("Delete Department", "", QMessageBox::Yes);
            user.expectMessage("", "not today");
            click(*manager, "btnDelete");
            EXPECT_THAT(departments(), ElementsAre("Clothes", "Tools"));
            EXPECT_THAT(categories(), ElementsAre("Heavy", "Small"));
            database.execute("DROP TRIGGER refusal");
        }
        user.expectMessage("Delete Department", "", QMessageBox::Yes);
        click(*manager, "btnDelete");
        EXPECT_THAT(database.rows("SELECT Name FROM Category"), ElementsAre("Hats"));

        select("grdCategories", "Hats");
        user.expectMessage("Delete Category", "delete this Category?", QMessageBox::Yes);
        click(*manager, "btnDelete");
        EXPECT_EQ(labelText(*manager, "lblCategoryCount"), "No Entries");
    });
    EXPECT_THAT(database.rows("SELECT Name FROM Department"), ElementsAre("Clothes"));
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("<NONE>", "<NONE>", "Clothes", "Clothes", "<NONE>"));
}

TEST_P(Structure, ReadOnlyCategoriesCannotBeChangedEvenThroughTheirDepartment)
{
    editConfiguration(R"(TABLE="Category")", R"(TABLE="Category" READONLY="1")");
    launch();
    manage([&] {
        EXPECT_TRUE(isEnabled(*manager, "btnProperties"));
        EXPECT_FALSE(isEnabled(*manager, "btnDelete") || isEnabled(*manager, "btnNewCategory"));
        select("grdCategories", "Hats");
        EXPECT_FALSE(isEnabled(*manager, "btnDelete") || isEnabled(*manager, "btnProperties"));
        QTest::mouseDClick(child<QTableView>(*manager, "grdCategories").viewport(), Qt::LeftButton);
    });
}

TEST_P(Structure, DepartmentsAreManagedWhereThereAreNoCategories)
{
    editConfiguration(R"(TABLE="Category")", R"(TABLE="Missing" ENABLED="0")");
    launch();
    EXPECT_FALSE(shownFields().contains("CategoryName"));
    manage([&] {
        user.expectMessage("Native Navigation Structure", "no categories");
        click(*manager, "btnNewCategory");
        select("grdDepartments", "Tools");
        user.expectMessage("Delete Department", "the 0 child categories", QMessageBox::Yes);
        click(*manager, "btnDelete");
        EXPECT_THAT(departments(), ElementsAre("Clothes"));
    });
}

} // namespace
} // namespace velmark::test
