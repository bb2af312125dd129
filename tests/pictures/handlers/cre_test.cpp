#include "tests/pictures/picture_shop.h"

#include <QDir>
#include <QListWidget>
#include <qtestsupport_core.h>

namespace velmark::test {
namespace {

using enum TVELSourceFilename;

class CrePictures : public PictureShop
{
protected:
    CrePictures()
    {
        database.execute("CREATE TABLE Inventory (ID %KEY%, ItemNum VARCHAR(20), Description VARCHAR(30))");
        database.execute("INSERT INTO Inventory VALUES (1, 'O''K%2', 'Oak Chair'), (2, 'T', 'Table')");
        database.execute("CREATE TABLE User_Defined (ud_id TEXT, Description TEXT, type INT, Store_ID VARCHAR(10))");
        database.execute("INSERT INTO User_Defined VALUES ('TALVERN', 'BRISKLANEENABLED', 1, '1001')");
        database.execute("CREATE TABLE Inventory_Image (ID INT, ItemNum VARCHAR(20), Store_ID INT, Position INT, "
                         "ImageLocation VARCHAR(4000))");
        database.execute("INSERT INTO Inventory_Image VALUES (7, 'O''K%2', 2002, 0, 'C:\\Other Store\\a_b.jpg')");
        fields.sku = "ItemNum";
        openPanel("PACRE", {PictureHandlerKind::Cre}, "SELECT * FROM Inventory ORDER BY ID");
    }

    /// This store's rows as "ID|Position|file".
    QStringList stored()
    {
        return database
            .rows("SELECT ID, Position, ImageLocation FROM Inventory_Image WHERE Store_ID = 1001 ORDER BY ID")
            .replaceInStrings(sandbox.path({}) + '/', "");
    }

    void addThree()
    {
        showTab("Images");
        drop({red, green, red, blue}, "productImages");
    }

    const QString red = pictureFile("red.jpg", Qt::red);
    const QString green = pictureFile("it's green.jpg", Qt::green);
    const QString blue = pictureFile("blue.jpg", Qt::blue);
};

TEST_F(CrePictures, TheGalleryAddsReordersAndDeletes)
{
    addThree();
    EXPECT_EQ(stored(), QStringList({"8|0|red.jpg", "9|1|it's green.jpg", "10|2|blue.jpg"}));
    EXPECT_EQ(galleryColours(), QStringList({"red", "green", "blue"}));
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "red");

    showTab("Properties");
    user.expectChoice(blue);
    clickPicture();
    EXPECT_EQ(stored(), QStringList({"8|2|red.jpg", "9|1|it's green.jpg", "10|0|blue.jpg"}));
    showTab("Images");
    EXPECT_EQ(galleryColours(), QStringList({"blue", "green", "red"}));

    gallery().setCurrentRow(0);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        user.expectMessage("Confirm Deletion", "delete the selected photo?", answer);
        trigger(*panel, "DeleteImage");
    }
    EXPECT_EQ(stored(), QStringList({"8|2|red.jpg", "9|1|it's green.jpg"}));
    EXPECT_EQ(galleryColours(), QStringList({"green", "red"}));
    EXPECT_EQ(shownPicture(), "green");
    EXPECT_EQ(database.scalar("SELECT Position FROM Inventory_Image WHERE ID = 7"), 0);

    items.next();
    waitForRefresh();
    EXPECT_EQ(gallery().count(), 0);
    user.expectChoice(blue);
    trigger(*panel, "AddImage");
    EXPECT_EQ(database.rows("SELECT ID, Position FROM Inventory_Image WHERE ItemNum = 'T'"), QStringList{"10|0"});
}

TEST_F(CrePictures, ANewPrimaryTakesOverTheRowAndOnlyADownloadIsCopied)
{
    EXPECT_TRUE(panel->setItemPicture(red, velAllowSourceFilename));
    EXPECT_EQ(stored(), QStringList{"8|0|red.jpg"});
    EXPECT_TRUE(panel->setItemPicture(blue, velForbidSourceFilename));
    EXPECT_EQ(stored(), QStringList{"8|0|pictures/oak-chair.jpg"});
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "blue");

    QDir(pictureDirectory()).removeRecursively();
    items.next();
    user.expectMessage({}, "Unable to Copy Image to ");
    EXPECT_FALSE(panel->setItemPicture(blue, velForbidSourceFilename));
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(CrePictures, ADownloadNeverReplacesAnotherItemsFile)
{
    database.execute("UPDATE Inventory SET Description = 'Oak Chair'");
    Reload();
    EXPECT_TRUE(panel->setItemPicture(blue, velForbidSourceFilename));
    items.next();
    EXPECT_TRUE(panel->setItemPicture(red, velForbidSourceFilename));
    EXPECT_TRUE(panel->setItemPicture(green, velForbidSourceFilename));
    EXPECT_EQ(stored(), QStringList({"8|0|pictures/oak-chair.jpg", "9|0|pictures/oak-chair1.jpg"}));
    EXPECT_EQ(files::read(pictureDirectory() + "oak-chair.jpg"), files::read(blue));
    EXPECT_EQ(files::read(pictureDirectory() + "oak-chair1.jpg"), files::read(green));
}

TEST_F(CrePictures, ANewPrimaryAfterTheOldOneWasDeletedTakesNoGalleryPicture)
{
    addThree();
    deleteFromGallery(0);
    showTab("Properties");
    user.expectChoice(pictureFile("white.jpg", Qt::white));
    clickPicture();
    EXPECT_EQ(stored(), QStringList({"9|1|it's green.jpg", "10|2|blue.jpg", "11|0|white.jpg"}));
    showTab("Images");
    EXPECT_EQ(galleryColours(), QStringList({"white", "green", "blue"}));
}

TEST_F(CrePictures, AFileNameInUseElsewhereNeedsConsent)
{
    const QString clashing = pictureFile("a_b.jpg", Qt::red);
    user.expectMessage("Conflicting Image Filename", "C:\\Other Store\\a_b.jpg", QMessageBox::No);
    EXPECT_FALSE(panel->setItemPicture(clashing, velAllowSourceFilename));
    EXPECT_THAT(stored(), testing::IsEmpty());

    EXPECT_TRUE(panel->setItemPicture(pictureFile("__b.jpg", Qt::red), velAllowSourceFilename)) << "no wildcard";
    user.expectMessage("Conflicting Image Filename", clashing, QMessageBox::Yes);
    EXPECT_TRUE(panel->setItemPicture(clashing, velAllowSourceFilename));
    EXPECT_EQ(stored(), QStringList{"8|0|a_b.jpg"});
}

TEST_F(CrePictures, ASwapThatFailsHalfWayIsUndone)
{
    addThree();
    const QStringList before = stored();
    refuse("UPDATE ON Inventory_Image WHEN NEW.Position = 0");
    EXPECT_THROW(panel->setItemPicture(blue, velAllowSourceFilename), DatabaseError);
    EXPECT_EQ(stored(), before);
}

TEST_F(CrePictures, AMissingFileIsReportedAndKeepsWhatWasLoaded)
{
    addThree();
    showTab("Properties");
    QFile::remove(green);
    user.expectMessage({}, "it's green.jpg");
    showTab("Images");
    EXPECT_EQ(galleryColours(), QStringList{"red"});
}

TEST_F(CrePictures, ALastingFailureIsReportedOnceAndNeverLeavesAnotherItemsPicture)
{
    panel->setItemPicture(red, velAllowSourceFilename);
    waitForRefresh();
    database.execute("ALTER TABLE Inventory_Image RENAME TO Away");
    user.expectMessage({}, "Inventory_Image");
    for (const int position : {1, 0}) {
        items.moveTo(position);
        waitForRefresh();
        EXPECT_EQ(shownPicture(), "none");
    }

    database.execute("ALTER TABLE Away RENAME TO Inventory_Image");
    items.edit();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "red");
}

TEST_F(CrePictures, NothingIsReadUnderAQuestionOrWithoutAConnection)
{
    QDialog question;
    question.setModal(true);
    question.show();
    trace.clear();
    items.next();
    QTest::qWait(450);
    EXPECT_THAT(trace, testing::IsEmpty());
    question.hide();
    waitForRefresh();

    connection.close();
    trace.clear();
    items.prior();
    QTest::qWait(450);
    EXPECT_THAT(trace, testing::IsEmpty());
}

/// The picture is named where it lies, so the open database would become the item's picture without a copy.
TEST_F(CrePictures, TheOpenDatabaseIsNoPicture)
{
    const QStringList before = stored();
    showTab("Properties");
    user.expectChoice(database.filePath());
    user.expectMessage({}, "Cannot open file \"" + database.filePath() + "\". It belongs to the open database.");
    clickPicture();
    EXPECT_EQ(stored(), before);
}

} // namespace
} // namespace velmark::test
