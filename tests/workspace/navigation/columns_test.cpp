#include "tests/workspace/navigation/navigation_shop.h"

namespace velmark::test {
namespace {

using testing::ElementsAre;

class NameColumns : public WindowTest
{
protected:
    /// Opens a cell's drop-down list; null when it has none.
    QComboBox* dropDown(const QString& code, const QString& fieldName)
    {
        grid().finishEditing();
        goTo(code, fieldName);
        grid().beginEditing(grid().currentIndex());
        return qobject_cast<QComboBox*>(grid().indexWidget(grid().currentIndex()));
    }

    QStringList offered(const QString& code, const QString& fieldName)
    {
        const QComboBox* list = dropDown(code, fieldName);
        return list ? entries(*list) : QStringList();
    }

    void put(const QString& code, const QString& fieldName, const QString& name)
    {
        QComboBox* list = dropDown(code, fieldName);
        ASSERT_TRUE(list && list->findText(name) >= 0) << name;
        list->setCurrentIndex(list->findText(name));
        emit list->activated(list->currentIndex());
        grid().finishEditing();
    }
};

TEST_F(NameColumns, AnotherDepartmentClearsTheCategoryAndOffersItsOwn)
{
    editConfiguration(R"(FOREIGNKEY="CategoryID"/>)",
                      R"(FOREIGNKEY="CategoryID"><FILTER>Name = 'Heavy' OR Name = 'Hats'</FILTER></NAVIGATION>)");
    launch();
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("Tools", "Tools", "Clothes", "Clothes", "<NONE>"));
    EXPECT_THAT(offered("A-1", "CategoryName"), ElementsAre("Heavy"));

    put("A-1", "DepartmentName", "Clothes");
    put("B-2", "DepartmentName", "Tools");
    EXPECT_THAT(shown("CategoryName"), ElementsAre("<NONE>", "Small", "Hats", "Hats", "<NONE>"));
    put("A-1", "CategoryName", "Hats");
    commit();
    EXPECT_THAT(database.rows("SELECT DepartmentID, CategoryID FROM Item WHERE ItemNum < 3"),
                ElementsAre("2|3", "1|2"));
}

TEST_F(NameColumns, AnInheritedKeyHoldsUntilTheItemHasItsOwn)
{
    editConfiguration(R"(FOREIGNKEY="WebDepartmentID")", R"(FOREIGNKEY="WebDepartmentID" INHERITS="DepartmentID")");
    launch();
    choose("mnuWebNavigation");
    EXPECT_THAT(shown("DepartmentName"), ElementsAre("Home", "Home", "Garden", "Garden", "<NONE>"));
    EXPECT_THAT(offered("C-3", "CategoryName"), ElementsAre("Sheds"));

    put("A-1", "DepartmentName", "Garden");
    EXPECT_EQ(shown("DepartmentName").first(), "Garden");
    commit();
    EXPECT_THAT(stored("WebDepartmentID"), ElementsAre("2", "NULL", "NULL", "NULL", "NULL"));
    EXPECT_EQ(database.scalar("SELECT DepartmentID FROM Item WHERE ItemNum = 1"), 1);
}

TEST_F(NameColumns, TextKeysUnderOtherColumnNamesAreStoredAndFlagged)
{
    for (const char* sql : {"CREATE TABLE Aisle (Tag VARCHAR(6) PRIMARY KEY, Title VARCHAR(20))",
                            "CREATE TABLE Shelf (Slot VARCHAR(6) PRIMARY KEY, Title VARCHAR(20), AisleTag VARCHAR(6))",
                            "INSERT INTO Aisle VALUES ('O''N', 'North'), ('007', 'South')",
                            "INSERT INTO Shelf VALUES ('T', 'Top', 'O''N'), ('L', 'Low', '007')",
                            "ALTER TABLE zevVEL ADD AisleTag VARCHAR(6)", "ALTER TABLE zevVEL ADD ShelfSlot VARCHAR(6)",
                            "ALTER TABLE zevVEL ADD TagChanged BIT DEFAULT 0",
                            "UPDATE zevVEL SET AisleTag = 'O''N', ShelfSlot = 'T' WHERE ItemID = 1"})
        database.execute(sql);
    const QString shared = R"( VALUEFIELD="Title" DEPTFOREIGNKEY="AisleTag" DATATYPE="1")";
    editConfiguration(R"(TABLE="Department" FOREIGNKEY="DepartmentID")",
                      R"(TABLE="Aisle" KEYFIELD="Tag" FOREIGNKEY="AisleTag")" + shared);
    editConfiguration(R"(TABLE="Category" FOREIGNKEY="CategoryID")",
                      R"(TABLE="Shelf" KEYFIELD="Slot" FOREIGNKEY="ShelfSlot")" + shared);
    showColumns({"TagChanged"});
    launch();
    EXPECT_EQ(shown("CategoryName").first(), "Top");
    EXPECT_THAT(offered("A-1", "CategoryName"), ElementsAre("Top"));

    put("A-1", "DepartmentName", "South");
    commit();
    EXPECT_EQ(stored("AisleTag, ShelfSlot, TagChanged").first(), "007||1");
}

TEST_F(NameColumns, AReadOnlyLevelHasNoDropDown)
{
    editConfiguration(R"(TABLE="Department")", R"(TABLE="Department" READONLY="1")");
    launch();
    EXPECT_EQ(dropDown("A-1", "DepartmentName"), nullptr);
    EXPECT_NE(dropDown("A-1", "CategoryName"), nullptr);
}

} // namespace
} // namespace velmark::test
