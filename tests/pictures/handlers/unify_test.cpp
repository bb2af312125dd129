#include "tests/pictures/handlers/product_pictures.h"

#include <QDir>

namespace velmark::test {
namespace {

class UnifyPictures : public ProductPictures
{
protected:
    UnifyPictures()
    {
        run({"CREATE TABLE Item (ID %KEY%, Description TEXT, PhotoID INT)",
             "INSERT INTO Item VALUES (1, 'Oak Chair', 0), (2, 'Table', 0)",
             "CREATE TABLE Brisklane_Images (ID BIGINT DEFAULT -1, filename TEXT, filepath TEXT, LastModified BIGINT)",
             "CREATE TRIGGER numbering AFTER INSERT ON Brisklane_Images "
             "BEGIN UPDATE Brisklane_Images SET ID = 100 + rowid WHERE ID = -1; END"});
        openPanel("UNIFY", {PictureHandlerKind::Unify}, "SELECT * FROM Item");
    }

    QStringList registered()
    {
        return database.rows("SELECT ID, filename, filepath FROM Brisklane_Images")
            .replaceInStrings(pictureDirectory(), "~/");
    }
};

TEST_F(UnifyPictures, AreCopiedRegisteredOnceAndShown)
{
    choosePicture(red);
    EXPECT_EQ(pictureAfterRefresh(), "red");
    run({"UPDATE Brisklane_Images SET filename = upper(filename)"});
    choosePicture(green);
    EXPECT_EQ(pictureAfterRefresh(), "green");

    items.next();
    EXPECT_EQ(pictureAfterRefresh(), "none");
    choosePicture(pictureFile("pictures/Joe's.png", Qt::blue));
    EXPECT_EQ(pictureAfterRefresh(), "blue");
    EXPECT_EQ(registered(), QStringList({"101|oak-chair.jpg|~/oak-chair.jpg", "102|Joe's.png|~/Joe's.png"}));
    EXPECT_LT(
        database.scalar("SELECT max(abs(LastModified - strftime('%s', 'now', 'localtime'))) FROM Brisklane_Images")
            .toInt(),
        600);
    items.updateBatch();
    EXPECT_EQ(database.rows("SELECT PhotoID FROM Item"), QStringList({"101", "102"}));
}

TEST_F(UnifyPictures, TwoItemsOfOneDescriptionKeepTheirOwnFiles)
{
    run({"UPDATE Item SET Description = 'Oak Chair'"});
    Reload();
    choosePicture(red);
    items.next();
    choosePicture(green);
    EXPECT_EQ(pictureAfterRefresh(), "green");
    items.prior();
    EXPECT_EQ(pictureAfterRefresh(), "red");
    EXPECT_EQ(registered(), QStringList({"101|oak-chair.jpg|~/oak-chair.jpg", "102|oak-chair1.jpg|~/oak-chair1.jpg"}));
    items.updateBatch();
    EXPECT_EQ(database.rows("SELECT PhotoID FROM Item"), QStringList({"101", "102"}));
}

TEST_F(UnifyPictures, AFailedCopyOrAnUnnumberedRowChangesNothing)
{
    run({"DROP TRIGGER numbering"});
    EXPECT_THROW(panel->setItemPicture(red, velAllowSourceFilename), Error);
    QDir(pictureDirectory()).removeRecursively();
    user.expectMessage({}, "Unable to Copy Image to ");
    EXPECT_FALSE(panel->setItemPicture(red, velAllowSourceFilename));
    EXPECT_THAT(registered(), testing::IsEmpty());
    EXPECT_EQ(items.pendingCount(), 0);
}

} // namespace
} // namespace velmark::test
