#include "tests/workspace/navigation/navigation_shop.h"
#include "workspace/navigation/assignment/form_nav_manager.h"

#include <QHeaderView>
#include <QListWidget>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Assignment : public NavigationShop
{
protected:
    void assign(const std::function<void()>& drive)
    {
        user.expectDialog<TfrmNavManager>([&](TfrmNavManager& shown) {
            dialog = &shown;
            drive();
        });
        choose("mnuNavigationManager");
        user.verify();
    }

    void open(const QString& department, const QString& category)
    {
        pick(*dialog, "cmbDepartments", department);
        pick(*dialog, "cmbCategories", category);
    }

    void add(const QString& code)
    {
        clickRow(*dialog, "grdNavSource", 0, code);
        click(*dialog, "btnAdd");
    }

    void remove(const QString& code)
    {
        clickRow(*dialog, "grdNavTarget", 0, code);
        click(*dialog, "btnRemove");
    }

    void confirmAddAll(int count)
    {
        user.expectMessage("Confirm Add All", QString("This will add %1 items - continue?").arg(count),
                           QMessageBox::Yes);
    }

    void expectBrandFilter(const QString& brand)
    {
        user.expectDialog([brand](QDialog& filter) {
            auto& fields = child<QListWidget>(filter, "lstFields");
            fields.setCurrentItem(fields.findItems("Brand", Qt::MatchExactly).value(0));
            typeInto(filter, "txtFilter", brand);
            click(filter, "btnAdd");
            click(filter, "btnOK");
        });
    }

    QStringList source() { return cells(*dialog, "grdNavSource", 0); }
    /// Sorted, since two items have one description.
    QStringList target()
    {
        QStringList codes = cells(*dialog, "grdNavTarget", 0);
        codes.sort();
        return codes;
    }
    QStringList associations(const QString& table = "Brisklane_ProductNavigation")
    {
        return database.rows("SELECT * FROM " + table + " ORDER BY productnavigation_id");
    }
    QStringList itemKeys() { return database.rows("SELECT DepartmentID, CategoryID FROM Item ORDER BY ItemNum"); }

    TfrmNavManager* dialog = nullptr;
};
INSTANTIATE_TEST_SUITE_P(, Assignment, bothEngines(), engineName);

TEST_P(Assignment, TheFirstCategoryIsPrimaryAndFurtherOnesAreRows)
{
    launch();
    assign([&] {
        EXPECT_EQ(labelText(*dialog, "lblSourceCaption"), "5 Records Found");
        EXPECT_FALSE(child(*dialog, "cmbCategories").isVisible());
        pick(*dialog, "cmbDepartments", "Tools");
        EXPECT_THAT(entries(child<QComboBox>(*dialog, "cmbCategories")), ElementsAre("Heavy", "Small"));
        EXPECT_TRUE(child(*dialog, "pnlNoSelection").isVisible());
        EXPECT_FALSE(isEnabled(*dialog, "btnAdd") || isEnabled(*dialog, "btnRemoveAll"));

        pick(*dialog, "cmbCategories", "Heavy");
        EXPECT_EQ(labelText(*dialog, "lblTargetCaption"), "1 Record Found in this Category");
        add("E-5");
        EXPECT_EQ(itemKeys().last(), "1|1");
        EXPECT_THAT(associations(), IsEmpty());

        add("C-3");
        add("C-3");
        add("A-1");
        EXPECT_THAT(cells(*dialog, "grdNavTarget", 1), ElementsAre("Anvil", "Cap", "Engine"));
        EXPECT_THAT(associations(), ElementsAre("1-1-3|3|1|1|0|0", "2-1-3|3|1|2|1|0"));
        EXPECT_EQ(child<QTableView>(*dialog, "grdNavSource").currentIndex().data(), "B-2");

        pick(*dialog, "cmbCategories", "Small");
        add("C-3");
        add("E-5");
        EXPECT_THAT(associations(), ElementsAre("1-1-3|3|1|1|0|0", "1-1-5|5|1|1|0|0", "2-1-3|3|1|2|1|0",
                                                "2-2-3|3|2|2|1|0", "2-2-5|5|2|2|1|0"));

        user.expectMessage("Cannot Remove Primary Category Association", "become orphaned.");
        remove("B-2");
        remove("C-3");
        remove("E-5");
        EXPECT_THAT(target(), ElementsAre("B-2"));
        EXPECT_THAT(associations(), ElementsAre("1-1-3|3|1|1|0|0", "2-1-3|3|1|2|1|0"));

        pick(*dialog, "cmbDepartments", "Clothes");
        EXPECT_TRUE(child(*dialog, "pnlNoSelection").isVisible());
    });
    EXPECT_THAT(shown("CategoryName"), ElementsAre("Heavy", "Small", "Hats", "Hats", "Heavy"));
}

TEST_P(Assignment, AddAllAndRemoveAllWorkOnTheNavigationInUse)
{
    launch();
    choose("mnuWebNavigation");
    assign([&] {
        open("Home", "Kitchen");
        add("A-1");
        add("B-2");
        open("Garden", "Sheds");
        confirmAddAll(5);
        click(*dialog, "btnAddAll");
        EXPECT_THAT(stored("WebDepartmentID, WebCategoryID"), ElementsAre("1|1", "1|1", "2|2", "2|2", "2|2"));
        EXPECT_THAT(associations("Brisklane_WebProductNavigation"),
                    ElementsAre("1-2-1|1|2|1|0|0", "1-2-2|2|2|1|0|0", "2-2-1|1|2|2|2|0", "2-2-2|2|2|2|2|0"));

        // One has gone behind our back, and is not ours to count.
        database.execute("DELETE FROM Brisklane_WebProductNavigation WHERE productnavigation_id = '2-2-1'");
        for (const char* count : {"1", "0"}) {
            user.expectMessage("Remove All", QString(count) + " supplementary records were removed");
            click(*dialog, "btnRemoveAll");
        }
        EXPECT_THAT(target(), ElementsAre("C-3", "D-4", "E-5"));
    });
    EXPECT_THAT(associations("Brisklane_WebProductNavigation"), IsEmpty());
    EXPECT_THAT(associations(), IsEmpty());
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("Home", "Home", "Garden", "Garden", "Garden"));
}

TEST_P(Assignment, AFailureIsShownAndWritesNothing)
{
    launch();
    assign([&] {
        open("Tools", "Heavy");
        refuse("INSERT", "Brisklane_ProductNavigation", "NEW.productnavigation_id = '2-1-4'");
        confirmAddAll(5);
        user.expectMessage("Item Navigation Assignment", "not today");
        click(*dialog, "btnAddAll");
        EXPECT_THAT(associations(), IsEmpty());
        EXPECT_EQ(itemKeys().last(), "0|0");

        // The item whose primary association was undone must get one on the second attempt.
        database.execute("DROP TRIGGER refusal");
        confirmAddAll(5);
        click(*dialog, "btnAddAll");
        EXPECT_EQ(itemKeys().last(), "1|1");

        refuse("DELETE", "Brisklane_ProductNavigation", "OLD.productnavigation_id = '1-1-4'");
        user.expectMessage("Item Navigation Assignment", "No records were removed.");
        click(*dialog, "btnRemoveAll");
        EXPECT_EQ(associations().size(), 6);
        EXPECT_EQ(target().size(), 5);
    });
}

TEST_P(Assignment, APrimaryCategoryThatSomeoneElseHasJustSetIsKept)
{
    launch();
    assign([&] {
        open("Tools", "Heavy");
        database.execute("UPDATE Item SET DepartmentID = 2, CategoryID = 3 WHERE ItemNum = 5");
        user.expectMessage("Item Navigation Assignment", "1 item(s) were not added");
        add("E-5");
        EXPECT_THAT(target(), ElementsAre("A-1"));
        add("E-5");
        EXPECT_THAT(target(), ElementsAre("A-1", "E-5"));
    });
    EXPECT_EQ(itemKeys().last(), "2|3");
}

TEST_P(Assignment, ReadOnlyKeysAreNotWritten)
{
    editConfiguration(R"(TABLE="Category")", R"(TABLE="Category" READONLY="1")");
    launch();
    assign([&] {
        open("Tools", "Heavy");
        add("E-5");
    });
    EXPECT_EQ(itemKeys().last(), "0|0");
    EXPECT_EQ(associations().size(), 2);
}

TEST_P(Assignment, BothKindsOfSelectTemplateKeepToThePermanentFilter)
{
    const QString last = R"(FOREIGNKEY="WebCategoryID"/>)";
    editConfiguration(last, last + R"(<FILTER TYPE="PERMANENT">ALU NOT LIKE 'D%' OR Price = 0</FILTER>)");
    const auto check = [&] {
        launch();
        database.execute("DELETE FROM Brisklane_ProductNavigation");
        assign([&] {
            open("Clothes", "Hats");
            add("A-1");
            EXPECT_THAT(target(), ElementsAre("A-1", "C-3"));
            remove("A-1");
            EXPECT_THAT(target(), ElementsAre("C-3"));
        });
    };
    check();

    editConfiguration(last, last + R"(<SELECT>SELECT %PRIMARY_NAME%.ItemID, Price AS ID, ALU AS Description %FIELDS%
        FROM %PRIMARY_NAME%, Item WHERE ItemID = ItemNum AND Desc1 LIKE '%%' %BARE_WHERE_CLAUSE% ORDER BY ALU</SELECT>)");
    check();
}

TEST_P(Assignment, TheSourceStartsWithTheListsFilterAndThenGoesItsOwnWay)
{
    launch();
    expectBrandFilter("Acme");
    choose("btnEnableFilter");
    assign([&] {
        EXPECT_THAT(source(), ElementsAre("A-1", "B-2"));
        EXPECT_EQ(child<QAbstractButton>(*dialog, "btnEnableFilter").text(), "Modify &Filter");
        QHeaderView* titles = child<QTableView>(*dialog, "grdNavSource").horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(1) + 15, 5));
        click(*dialog, "btnRemoveFilter");
        EXPECT_EQ(source().first(), "E-5");
        EXPECT_FALSE(isEnabled(*dialog, "btnRemoveFilter"));

        expectBrandFilter("Zenit");
        click(*dialog, "btnEnableFilter");
        open("Tools", "Heavy");
        EXPECT_THAT(source(), ElementsAre("E-5"));
        EXPECT_TRUE(isEnabled(*dialog, "btnAdd"));
        EXPECT_FALSE(isEnabled(*dialog, "btnAddAll"));
    });
    EXPECT_THAT(shown("ALU"), ElementsAre("A-1", "B-2"));
}

TEST_P(Assignment, TheChoiceOutlastsTheStructureManagerUnlessItIsDeleted)
{
    launch();
    assign([&] {
        open("Tools", "Small");
        user.expectDialog([](QDialog& manager) { clickRow(manager, "grdDepartments", 1, "Clothes"); });
        click(*dialog, "btnNavStructure");
        EXPECT_THAT(entries(child<QComboBox>(*dialog, "cmbCategories")), ElementsAre("Heavy", "Small"));
        EXPECT_THAT(target(), ElementsAre("B-2"));

        user.expectDialog([&](QDialog& manager) {
            clickRow(manager, "grdDepartments", 1, "Tools");
            user.expectMessage("Delete Department", "", QMessageBox::Yes);
            click(manager, "btnDelete");
        });
        click(*dialog, "btnNavStructure");
        EXPECT_FALSE(isEnabled(*dialog, "btnAdd") || child(*dialog, "cmbCategories").isVisible());
    });
}

class AssignmentOnServer : public Assignment
{
};
INSTANTIATE_TEST_SUITE_P(, AssignmentOnServer, testing::Values(Engine::MariaDb), engineName);

TEST_P(AssignmentOnServer, WorkGoesOnAfterTheFilterHasReconnected)
{
    launch();
    assign([&] {
        open("Tools", "Heavy");
        database.breakConnections();
        click(*dialog, "btnEnableFilter");
        open("Clothes", "Hats");
        add("E-5");
        EXPECT_THAT(target(), ElementsAre("C-3", "D-4", "E-5"));
    });
    EXPECT_EQ(shown("CategoryName").last(), "Hats");
}

} // namespace
} // namespace velmark::test
