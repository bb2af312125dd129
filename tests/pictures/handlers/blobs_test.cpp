#include "tests/pictures/handlers/product_pictures.h"

namespace velmark::test {
namespace {

constexpr char refusal[] = "could not be loaded because it's not supported or not a valid image";

class QuickBooksPictures : public ProductPictures
{
protected:
    QuickBooksPictures()
    {
        run({"CREATE TABLE ItemInventory (ItemNumber %KEY%, ListID TEXT, Description TEXT, ItemInventoryPictureID INT)",
             "INSERT INTO ItemInventory VALUES (5, 'L-5', 'Oak Chair', 0), (6, 'L-6', 'Table', 0)",
             "CREATE TABLE ItemInventoryPictures (ID %KEY%, ItemNumber INT, PictureName TEXT, ListID TEXT, "
             "Position INT, ImageChecksum TEXT, TimeModified DATETIME NOT NULL, LastChecked DATETIME, ImageData "
             "BLOB)"});
        fields.primaryKey = "ItemID";
        openPanel("QBPOS", {PictureHandlerKind::QuickBooks},
                  "SELECT ItemNumber AS ItemID, ListID, Description FROM ItemInventory");
    }

    QStringList stored() { return database.rows("SELECT ID, Position, PictureName FROM ItemInventoryPictures"); }
    QStringList pointers() { return database.rows("SELECT ItemInventoryPictureID FROM ItemInventory"); }
};

TEST_F(QuickBooksPictures, AreSetReplacedAddedAndDeleted)
{
    addToGallery({red, green, blue});
    EXPECT_EQ(stored(), QStringList({"1|0|red", "2|1|it's green", "3|2|blue"}));
    EXPECT_EQ(
        database.rows("SELECT ItemNumber, ListID, ImageChecksum, date(LastChecked) FROM ItemInventoryPictures")[0],
        "5|L-5|" + TimgHandlerBase::getChecksumFromStream(files::read(red)) + "|1899-12-30");
    EXPECT_EQ(pointers(), QStringList({"1", "0"}));
    EXPECT_EQ(pictureAfterRefresh(), "red");
    EXPECT_EQ(galleryColours(), QStringList({"red", "green", "blue"}));

    addToGallery({pictureFile("other/it's green.bmp", Qt::white)});
    EXPECT_TRUE(panel->setItemPicture(blue, velForbidSourceFilename));
    EXPECT_EQ(stored(), QStringList({"1|0|oak-chair-3", "2|1|it's green", "3|2|blue"}));
    EXPECT_EQ(pictureAfterRefresh(), "blue");
    EXPECT_EQ(galleryColours(), QStringList({"blue", "white", "blue"}));

    deleteFromGallery(0);
    EXPECT_EQ(pointers(), QStringList({"2", "0"}));
    EXPECT_EQ(shownPicture(), "white");
    deleteFromGallery(1);
    deleteFromGallery(0);
    EXPECT_THAT(stored(), testing::IsEmpty());
    EXPECT_EQ(pointers(), QStringList({"0", "0"}));
}

TEST_F(QuickBooksPictures, FailuresChangeNothing)
{
    choosePicture(red);
    user.expectChoice(brokenFile());
    user.expectMessage({}, refusal);
    clickPicture();

    showTab("Images");
    for (const char* event : {"DELETE ON ItemInventoryPictures", "UPDATE ON ItemInventory"}) {
        refuse(event);
        deleteFromGallery(0, "refused");
        EXPECT_EQ(galleryColours(), QStringList{"red"}) << event;
        EXPECT_EQ(stored(), QStringList{"1|0|red"}) << event;
        allow();
    }
}

TEST_F(QuickBooksPictures, BlobsThatAreNoPicturesAreSkipped)
{
    addToGallery({red, green, blue});
    run({"UPDATE ItemInventoryPictures SET ImageData = substr(ImageData, 1, 300) WHERE ID = 1",
         "UPDATE ItemInventoryPictures SET ImageData = NULL WHERE ID = 2"});
    EXPECT_EQ(pictureAfterRefresh(), "none");
    EXPECT_EQ(galleryColours(), QStringList{"blue"});
}

class LsOnePictures : public ProductPictures
{
protected:
    LsOnePictures()
    {
        run({"CREATE TABLE Items (ID %KEY%, ITEMID TEXT, LSOneItemMasterID UNIQUEIDENTIFIER)",
             "INSERT INTO Items VALUES (1, 'A', '" + masterId.mid(1, 36).toLower() + "'), (2, 'B', NULL)",
             "CREATE TABLE RETAILITEMIMAGE (IMAGEID UNIQUEIDENTIFIER PRIMARY KEY, ITEMID TEXT, "
             "ITEMMASTERID UNIQUEIDENTIFIER, IMAGEINDEX INT, IMAGE BLOB)"});
        fields.sku = "ITEMID";
        openPanel("LSONE", {PictureHandlerKind::LsOne, PictureDirectorySource::NotApplicable}, "SELECT * FROM Items");
    }

    QStringList indexes() { return database.rows("SELECT IMAGEINDEX FROM RETAILITEMIMAGE ORDER BY 1"); }

    const QString masterId = "{0A1B2C3D-1111-2222-3333-ABCDEFABCDEF}";
};

TEST_F(LsOnePictures, GoLastAndTheFirstIsShown)
{
    addToGallery({red, green});
    EXPECT_EQ(galleryColours(), QStringList({"red", "green"}));
    choosePicture(blue);
    EXPECT_EQ(indexes(), QStringList({"0", "1", "2"}));
    EXPECT_EQ(database.rows("SELECT DISTINCT ITEMID, ITEMMASTERID, length(IMAGEID) FROM RETAILITEMIMAGE"),
              QStringList{"A|" + masterId + "|38"});
    EXPECT_EQ(database.scalar("SELECT IMAGE FROM RETAILITEMIMAGE WHERE IMAGEINDEX = 2"), files::read(blue));
    EXPECT_EQ(pictureAfterRefresh(), "red");

    showTab("Images");
    deleteFromGallery(0);
    EXPECT_EQ(indexes(), QStringList({"1", "2"}));
    EXPECT_EQ(shownPicture(), "green");

    run({"UPDATE RETAILITEMIMAGE SET IMAGEID = 'another picture' WHERE IMAGEINDEX = 1"});
    deleteFromGallery(0, "The photo was not deleted.");
    EXPECT_EQ(indexes(), QStringList({"1", "2"}));

    items.next();
    EXPECT_EQ(pictureAfterRefresh(), "none");
    EXPECT_THROW(panel->setItemPicture(red, velAllowSourceFilename), Error) << "it has no master ID";
}

class NavisionPictures : public ProductPictures
{
protected:
    NavisionPictures()
    {
        run({"CREATE TABLE Company (Name TEXT)", "INSERT INTO Company VALUES ('Joe''s Ltd.'), ('Shop 1'), ('Shop 2')",
             "CREATE TABLE Item (ItemID %KEY%, ItemNo TEXT, Picture UNIQUEIDENTIFIER)",
             "INSERT INTO Item VALUES (4, 'N-4', '{00000000-0000-0000-0000-000000000000}')",
             R"(CREATE TABLE [Tenant Media] (ID TEXT PRIMARY KEY, [File Name], Description, [Creating User],
                    [Security Token], [Company Name], [Prohibit Cache], [Expiration Date], [Mime Type], Width, Height,
                    Content BLOB))",
             "CREATE TABLE [Tenant Media Set] (ID TEXT, [Media ID], [Company Name], [Media Index] INT NOT NULL)",
             R"(CREATE TABLE [Tenant Media Thumbnails] (ID TEXT, [Media ID], [Mime Type], Width, Height, Embedded,
                    [Company Name], Content BLOB))",
             "CREATE TABLE briskorb_veltableimages (ID %KEY%, ItemID INT, Content BLOB, Width, Height, FileName)"});
        fields.primaryKey = "ItemID";
        properties["TABLE_PREFIX"] = "Joe's Ltd_";
        openPanel("MSNAV", {PictureHandlerKind::Navision, PictureDirectorySource::NotApplicable}, "SELECT * FROM Item");
    }

    QString mediaRowCounts()
    {
        return database.rows("SELECT (SELECT count(*) FROM [Tenant Media]), (SELECT count(*) FROM [Tenant Media Set]), "
                             "(SELECT count(*) FROM [Tenant Media Thumbnails])")[0];
    }

    QStringList further() { return database.rows("SELECT ID, ItemID, FileName, Width FROM briskorb_veltableimages"); }
};

TEST_F(NavisionPictures, TheMainPictureIsAMediaSetThatTravelsWithTheBatch)
{
    addToGallery({blue});
    EXPECT_EQ(pictureAfterRefresh(), "blue");
    EXPECT_EQ(items.updateBatch().written, 1);
    EXPECT_EQ(
        database.rows("SELECT m.[File Name], m.[Mime Type], m.Width, m.Height, m.[Company Name], s.[Media Index], "
                      "s.[Company Name], t.[Mime Type], t.Width, t.Height, hex(substr(t.Content, 1, 2)) "
                      "FROM Item JOIN [Tenant Media Set] s ON s.ID = Picture JOIN [Tenant Media] m ON "
                      "m.ID = s.[Media ID] JOIN [Tenant Media Thumbnails] t ON t.[Media ID] = m.ID"),
        QStringList{blue + "|image/png|400|300|Joe's Ltd.|0|Joe's Ltd.|image/jpeg|250|188|FFD8"});
    EXPECT_EQ(database.scalar("SELECT Content FROM [Tenant Media]"), files::read(blue));

    run({"ALTER TABLE [Tenant Media Set] DROP COLUMN [Media Index]"});
    choosePicture(red);
    EXPECT_EQ(pictureAfterRefresh(), "red");
    EXPECT_EQ(mediaRowCounts(), "2|2|2");
    items.cancelBatch();
    EXPECT_EQ(pictureAfterRefresh(), "blue");
}

TEST_F(NavisionPictures, FurtherPicturesAreAddedReplacedAndDeleted)
{
    addToGallery({red, red, green, blue, pictureFile("other/blue.png", Qt::white)});
    EXPECT_EQ(further(), QStringList({"1|4|it's green.jpg|400", "2|4|blue.png|400"}));
    waitForRefresh();
    EXPECT_EQ(galleryColours(), QStringList({"red", "green", "white"}));

    deleteFromGallery(0, "Unable to delete primary image!");
    deleteFromGallery(1);
    refuse("DELETE ON briskorb_veltableimages");
    deleteFromGallery(1, "refused");
    EXPECT_EQ(galleryColours(), QStringList({"red", "white"}));
    EXPECT_EQ(further(), QStringList{"2|4|blue.png|400"});
}

TEST_F(NavisionPictures, MediaRowsAreWrittenAllOrNoneAndOnlyForOneCompany)
{
    refuse("INSERT ON [Tenant Media Thumbnails]");
    EXPECT_THROW(panel->setItemPicture(red, velAllowSourceFilename), DatabaseError);
    allow();
    for (const char* prefix : {"", "Nobody", "Shop _"}) {
        properties["TABLE_PREFIX"] = prefix;
        panel->tablePropertiesUpdated();
        user.expectChoice(red);
        user.expectMessage({}, "does not name exactly one Navision company");
        clickPicture();
    }
    EXPECT_EQ(mediaRowCounts(), "0|0|0");
    EXPECT_EQ(items.pendingCount(), 0);
}

} // namespace
} // namespace velmark::test
