#include "tests/pictures/handlers/product_pictures.h"
#include "tests/support/file_locks.h"

#include <QDir>

namespace velmark::test {
namespace {

/// Items that name their picture in the POS's item table, which the attribute table's key finds, as in RMS.
class RmsPictures : public ProductPictures
{
protected:
    RmsPictures()
    {
        run({"CREATE TABLE Item (ID %KEY%, ItemLookupCode TEXT, Description TEXT, PictureName TEXT)",
             "CREATE TABLE Attributes (ItemID %KEY%)",
             "INSERT INTO Item VALUES (1, 'A1', 'Oak Chair', NULL), (2, 'A2', 'OAK CHAIR', NULL), "
             "(3, 'A3', 'Oak Chair', 'Oak-Chair1.jpg')",
             "INSERT INTO Attributes VALUES (1), (2), (3)"});
        fields = {.primaryKey = "ItemID", .sku = "ItemLookupCode", .description = "Description"};
        items.defineKey({"Attributes", {{"ItemID", "ItemID"}}});
        items.defineKey({"Item", {{"ID", "ItemID"}}});
        // The third item is not loaded: only the database knows of its picture.
        openPanel("RMSSO", {PictureHandlerKind::Rms, PictureDirectorySource::Rms},
                  "SELECT a.ItemID, i.ItemLookupCode, i.Description, i.PictureName FROM Attributes a "
                  "JOIN Item i ON i.ID = a.ItemID WHERE a.ItemID < 3 ORDER BY a.ItemID");
    }

    QByteArray stored(const QString& name) const { return files::read(pictureDirectory() + name); }

    QStringList committed()
    {
        items.updateBatch();
        return database.rows("SELECT PictureName FROM Item ORDER BY ID");
    }
};

TEST_F(RmsPictures, AFileThatAnotherItemNamesIsNeverReplaced)
{
    choosePicture(red);
    items.next();
    choosePicture(green);
    EXPECT_TRUE(trace.contains("Not replacing oak-chair.jpg, which is another item's picture"));
    EXPECT_EQ(stored("oak-chair.jpg"), files::read(red)) << "the first item's pending picture was replaced";
    EXPECT_EQ(stored("oak-chair2.jpg"), files::read(green));
    const QString white = pictureFile("white.jpg", Qt::white);
    choosePicture(white);
    EXPECT_EQ(stored("oak-chair2.jpg"), files::read(white)) << "an item replaces its own picture";
    EXPECT_EQ(pictureAfterRefresh(), "white");
    items.first();
    EXPECT_EQ(pictureAfterRefresh(), "red");

    naming = ImageNamingConvention::Filename;
    const QString firstCamera = pictureFile("first camera/IMG_0001.JPG", Qt::green);
    const QString secondCamera = pictureFile("second camera/IMG_0001.JPG", Qt::blue);
    choosePicture(firstCamera);
    items.next();
    choosePicture(secondCamera);
    EXPECT_EQ(stored("IMG_0001.JPG"), files::read(firstCamera));
    EXPECT_EQ(stored("IMG_00011.JPG"), files::read(secondCamera));
    EXPECT_EQ(committed(), QStringList({"IMG_0001.JPG", "IMG_00011.JPG", "Oak-Chair1.jpg"}));
}

/// The picture that a conflict kept out stays for the user to look at and send again, and so does its file.
TEST_F(RmsPictures, AFileThatAConflictKeptOutIsNeverReplaced)
{
    choosePicture(red);
    database.execute("UPDATE Item SET PictureName = 'theirs.jpg' WHERE ID = 1");
    ASSERT_EQ(items.updateBatch().conflicts, 1);
    items.moveTo(1);
    choosePicture(green);
    EXPECT_EQ(stored("oak-chair.jpg"), files::read(red)) << "the file of the first item's refused picture was replaced";
    EXPECT_EQ(stored("oak-chair2.jpg"), files::read(green));
}

TEST_F(RmsPictures, TheOpenDatabaseIsNoPictureAndTheMessageSaysSo)
{
    database.execute("PRAGMA journal_mode = WAL");
    database.execute("UPDATE Item SET ItemLookupCode = ItemLookupCode");
    const QStringList locked{database.filePath(), database.filePath() + "-shm"};
    const QStringList locks = heldLocks(locked);
    ASSERT_FALSE(locks.isEmpty());

    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = database.filePath() + suffix;
        showTab("Properties");
        user.expectChoice(file);
        user.expectMessage({}, "\n\nCannot open file \"" + file + "\". It belongs to the open database.");
        clickPicture();
    }
    EXPECT_EQ(items.pendingCount(), 0);
    EXPECT_THAT(QDir(pictureDirectory()).entryList(QDir::Files), testing::IsEmpty());
    EXPECT_EQ(heldLocks(locked), locks);
}

/// A database that lies in the picture directory needs no copy, and is no picture there either.
TEST_F(RmsPictures, TheOpenDatabaseInThePictureDirectoryIsNoPicture)
{
    database.execute("PRAGMA journal_mode = WAL");
    database.execute("UPDATE Item SET ItemLookupCode = ItemLookupCode");
    setCustomPictureDirectory("RMSSO", QFileInfo(database.filePath()).path() + '/');
    Reload();

    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = database.filePath() + suffix;
        user.expectChoice(file);
        user.expectMessage({}, "\n\nCannot open file \"" + file + "\". It belongs to the open database.");
        clickPicture();
    }
    EXPECT_EQ(items.pendingCount(), 0) << "an item names the database as its picture";
}

} // namespace
} // namespace velmark::test
