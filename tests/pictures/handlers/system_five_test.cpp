#include "pictures/handlers/system_five/sysfive_blob_store.h"
#include "platform/system/folders.h"
#include "platform/ui/data_editors.h"
#include "tests/pictures/handlers/product_pictures.h"

#include <QDir>

namespace velmark::test {
namespace {

class SystemFive : public ProductPictures
{
protected:
    SystemFive()
    {
        run({"CREATE TABLE Item (ItemID %KEY%, Description TEXT)",
             "INSERT INTO Item VALUES (11, 'Chair'), (12, 'Table'), (13, 'Lamp')",
             "CREATE TABLE BlobHead (BlobHeadUnique %KEY%, FileNo INT, RecordNo INT, DateCreated TEXT NOT NULL, "
             "TimeCreated TEXT NOT NULL, UserNo INT, DateModified TEXT, Extension TEXT, FileType INT, BlobSize INT, "
             "Link INT, DataFileName TEXT, Directory TEXT, [Index] INT, KeyNo INT)",
             "CREATE TABLE BlobData (RecordNo INT, LineNo INT, BSize INT, BlobD BLOB NOT NULL)"});
        fields.primaryKey = "ItemID";
        openPanel("SYSFI", {PictureHandlerKind::SystemFive}, "SELECT * FROM Item");
    }

    /// As "key|FileNo|RecordNo|Link|Index".
    QStringList heads()
    {
        return database.rows("SELECT BlobHeadUnique, FileNo, RecordNo, Link, [Index] FROM BlobHead");
    }
    QStringList chunks() { return database.rows("SELECT RecordNo, LineNo, BSize, length(BlobD) FROM BlobData"); }
    QStringList descriptions()
    {
        return database.rows("SELECT h.RecordNo, BlobD FROM BlobHead h JOIN BlobData d ON d.RecordNo = BlobHeadUnique "
                             "WHERE FileNo = 1007 ORDER BY 1");
    }

    DataMemo& memo() const { return panel->mmoExtendedDescription(); }
    void typeDescription(const QString& text)
    {
        memo().setFocus();
        memo().selectAll();
        type(text);
    }
};

TEST_F(SystemFive, PicturesAreSetReplacedAddedAndDeleted)
{
    addToGallery({red, blue});
    EXPECT_EQ(heads(), QStringList({"1|0|0|0|0", "2|7|11|1|0", "3|0|0|0|0", "4|7|11|3|1"}));
    EXPECT_EQ(pictureAfterRefresh(), "red");
    EXPECT_EQ(galleryColours(), QStringList({"red", "blue"}));

    files::write(sandbox.path("large.png"), encoded(noise({2048, 200}), "png"));
    choosePicture(sandbox.path("large.png"));
    const QByteArray jpeg = SysFiveBlobStore(connection, [](const QString&) {}).loadChunkedBlobs(1);
    EXPECT_GT(jpeg.size(), 16000);
    EXPECT_EQ(QImage::fromData(jpeg, "jpeg").size(), QSize(1024, 100));
    const QString name = TimgHandlerBase::getChecksumFromStream(jpeg) + ".jpg";
    EXPECT_EQ(database.rows("SELECT Extension, FileType, BlobSize, Directory || DataFileName FROM BlobHead").first(2),
              QStringList({QString("jpg|1|%1|%2").arg(jpeg.size()).arg(sandbox.path(name)), "|1|0|"}));

    addToGallery({pictureFile(name, Qt::green)});
    EXPECT_EQ(heads().size(), 4) << "a file of a stored picture's name replaces it";
    EXPECT_EQ(pictureAfterRefresh(), "green");

    deleteFromGallery(0);
    EXPECT_EQ(heads(), QStringList({"3|0|0|0|0", "4|7|11|3|1"}));
    EXPECT_EQ(database.rows("SELECT DISTINCT RecordNo FROM BlobData"), QStringList{"3"});
    EXPECT_EQ(shownPicture(), "none");
    addToGallery({red});
    EXPECT_EQ(heads().last(), "6|7|11|5|0");
}

TEST_F(SystemFive, ASharedPictureStaysWithTheOtherItems)
{
    choosePicture(red);
    for (const int item : {12, 13}) {
        database.execute("INSERT INTO BlobHead (FileNo, RecordNo, Link, [Index], DateCreated, TimeCreated) "
                         "VALUES (7, :item, 1, 0, '', '')",
                         {{"item", item}});
    }
    choosePicture(blue);
    EXPECT_EQ(pictureAfterRefresh(), "blue");
    items.next();
    showTab("Images");
    deleteFromGallery(0);
    EXPECT_EQ(heads(), QStringList({"1|0|0|0|0", "4|7|13|1|0", "5|0|0|0|0", "6|7|11|5|0"}));
    items.next();
    EXPECT_EQ(pictureAfterRefresh(), "red");
}

TEST_F(SystemFive, AFurtherPictureOfASharedNameGetsAFileOfItsOwn)
{
    choosePicture(red);
    addToGallery({blue});
    const QString name = database.scalar("SELECT DataFileName FROM BlobHead WHERE BlobHeadUnique = 3").toString();
    database.execute("INSERT INTO BlobHead (FileNo, RecordNo, Link, [Index], DateCreated, TimeCreated) "
                     "VALUES (7, 12, 3, 0, '', '')");
    addToGallery({pictureFile(name, Qt::green)});
    waitForRefresh();
    EXPECT_EQ(galleryColours(), QStringList({"red", "green"}));
    EXPECT_EQ(heads(), QStringList({"1|0|0|0|0", "2|7|11|1|0", "3|0|0|0|0", "5|7|12|3|0", "6|0|0|0|0", "7|7|11|6|1"}));
    items.next();
    EXPECT_EQ(pictureAfterRefresh(), "blue");
}

TEST_F(SystemFive, AWriteThatFailsHalfWayIsUndone)
{
    choosePicture(red);
    memo().storeText("old");
    const QStringList before = heads() + chunks();

    refuse("INSERT ON BlobData");
    EXPECT_THROW(panel->setItemPicture(blue, velAllowSourceFilename), DatabaseError);
    EXPECT_THROW(memo().storeText("newer"), DatabaseError);
    allow();
    EXPECT_THROW(panel->setItemPicture(brokenFile(), velAllowSourceFilename), Error);
    refuse("DELETE ON BlobData");
    showTab("Images");
    deleteFromGallery(0, "refused");

    EXPECT_EQ(heads() + chunks(), before);
    EXPECT_EQ(galleryColours(), QStringList{"red"});
    EXPECT_EQ(memo().storedText(), "old");
}

TEST_F(SystemFive, DamagedPicturesAreSkippedAndCanBeReplaced)
{
    addToGallery({red, green, blue});
    run({"UPDATE BlobData SET BlobD = 'a document' WHERE RecordNo = 3", "DELETE FROM BlobHead WHERE BlobHeadUnique = 1",
         "INSERT INTO BlobData VALUES (7, 0, 4, 'left over')"});
    waitForRefresh();
    EXPECT_EQ(galleryColours(), QStringList{"blue"});
    choosePicture(red);
    EXPECT_EQ(pictureAfterRefresh(), "red");
}

TEST_F(SystemFive, DescriptionsComeBackWhole)
{
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {QString(16000, u'é'), {"1|1|16000|16000"}},
        {QString(15999, 'a') + "\r\n" + QString(16000, u'€'), {"1|1|16000|16000", "1|2|16000|16000", "1|3|1|1"}},
        {"Łódź", {"1|1|10|10"}},
        {"", {"1|1|0|0"}},
    };
    for (const auto& [text, expected] : cases) {
        memo().storeText("\n " + text + "\n\n");
        EXPECT_EQ(chunks(), expected);
        items.next();
        EXPECT_EQ(memo().storedText(), "");
        items.prior();
        EXPECT_EQ(memo().storedText(), text);
    }
    EXPECT_EQ(heads(), QStringList{"1|1007|11|0|0"});
    EXPECT_EQ(encodeSysFiveDate({2026, 12, 26}), "~\x0c\x1a");
}

TEST_F(SystemFive, TypedTextReachesItsOwnItemHoweverTheMemoIsLeft)
{
    const std::pair<QString, std::function<void()>> ways[] = {
        {"focus", [&] { memo().clearFocus(); }},     {"move", [&] { items.next(); }},
        {"commit", [&] { items.updateBatch(); }},    {"reload", [&] { Reload(); }},
        {"disconnect", [&] { connection.close(); }}, {"close", [&] { panel->close(); }},
        {"destroy", [&] { panel.reset(); }},
    };
    for (const auto& [name, leave] : ways) {
        connection.open();
        showAndActivate(*panel);
        items.moveTo(1);
        typeDescription(' ' + name + ' ');
        leave();
        EXPECT_EQ(descriptions(), QStringList{"12|" + name});
    }
}

TEST_F(SystemFive, TextIsStoredRowAfterRowUnderALock)
{
    typeDescription("typed");
    {
        const DataSet::ControlsLock lock(items);
        while (items.next()) {
            panel->triggerRecordChanged();
            memo().storeText("two\nlines");
        }
    }
    EXPECT_EQ(descriptions(), QStringList({"11|typed", "12|two\r\nlines", "13|two\r\nlines"}));
    EXPECT_EQ(items.pendingCount(), 0);

    items.setFilter("ItemID = 0");
    EXPECT_FALSE(memo().isEnabled());
    EXPECT_THROW(memo().storeText("nobody's"), Error);
}

TEST_F(SystemFive, RefusedTextIsKeptAndNeverGoesToAnotherDatabase)
{
    refuse("INSERT ON BlobData");
    typeDescription("precious");
    user.expectMessage({}, "refused");
    items.next();
    EXPECT_EQ(memo().storedText(), "");
    items.prior();
    EXPECT_EQ(memo().storedText(), "precious");
    allow();
    Reload();
    EXPECT_EQ(descriptions(), QStringList{"11|precious"});

    refuse("INSERT ON BlobData");
    typeDescription("rescued");
    user.expectMessage({}, "refused");
    connection.close();
    allow();
    connection.setConnectionString(connection.connectionString() + ";Other=1");
    connection.open();
    user.expectMessage({}, "Unsaved descriptions");
    panel.reset();
    EXPECT_EQ(descriptions(), QStringList{"11|precious"});
    const QFileInfoList rescued = QDir(folders::desktop()).entryInfoList({"Unsaved*"});
    ASSERT_EQ(rescued.size(), 1);
    EXPECT_EQ(files::readLines(rescued[0].filePath()).first(2), QStringList({"Item 11:", "rescued"}));
}

TEST_F(SystemFive, ADescriptionThatCannotBeReadCannotBeOverwritten)
{
    memo().storeText("first");
    items.next();
    run({"ALTER TABLE BlobData RENAME TO Away"});
    items.prior();
    EXPECT_FALSE(memo().isEnabled());
    run({"ALTER TABLE Away RENAME TO BlobData"});
    panel->triggerRecordChanged();
    EXPECT_TRUE(memo().isEnabled());
    EXPECT_EQ(memo().storedText(), "first");
}

} // namespace
} // namespace velmark::test
