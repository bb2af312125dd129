#include "pictures/handlers/pos2009/form_POS2009ImageBrowser.h"
#include "tests/pictures/handlers/product_pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>

namespace velmark::test {
namespace {

class Pos2009Pictures : public ProductPictures
{
protected:
    Pos2009Pictures()
    {
        run({"CREATE TABLE Item (ID %KEY%, Description TEXT, PhotoID INT)",
             "INSERT INTO Item VALUES (1, 'Oak Chair', 0), (2, 'Table', 1)",
             "CREATE TABLE FileStorage (ID %KEY%, Filename TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE, "
             "LastModified DATETIME, CategoryID INT, SubCategoryID INT, Status INT, FileData BLOB)",
             "CREATE TABLE brisklane_productphotos (ID %KEY%, PhotoID INT, ItemID INT)"});
        insertFile("logo.jpeg", files::read(red), 9);
        naming = ImageNamingConvention::Filename;
        openPanel("POSV3", {PictureHandlerKind::Pos2009, PictureDirectorySource::NotApplicable}, "SELECT * FROM Item");
    }

    void insertFile(const QString& name, const QByteArray& data, int subCategory = 12)
    {
        database.execute(
            "INSERT INTO FileStorage VALUES (NULL, :name, :name, '2026-01-02 10:30:00', 3, :sub, 1, :data)",
            {{"name", name}, {"sub", subCategory}, {"data", data}});
    }

    QStringList pictures()
    {
        return database.rows("SELECT ID, Filename FROM FileStorage WHERE CategoryID = 3 AND SubCategoryID = 12 AND "
                             "Status = 1");
    }
    QStringList links() { return database.rows("SELECT ItemID, PhotoID FROM brisklane_productphotos"); }

    void inFileCenter(const std::function<void(QDialog&)>& drive)
    {
        user.expectDialog<TfrmFileCenter>(drive);
        clickPicture();
    }

    static QString preview(const QDialog& dialog)
    {
        return colourOf(child<QLabel>(dialog, "imgPreview").pixmap().toImage());
    }
};

TEST_F(Pos2009Pictures, AreStoredLinkedAndUnsetWithoutAConflict)
{
    addToGallery({red, green});
    for (const QString& again : {red, green}) {
        user.expectMessage("Duplicate Image Filename", QFileInfo(again).fileName(), QMessageBox::Yes);
        addToGallery({again});
    }
    EXPECT_EQ(pictures(), QStringList({"2|red.jpg", "3|it's green.jpg"}));
    EXPECT_EQ(links(), QStringList{"1|3"});
    EXPECT_EQ(pictureAfterRefresh(), "red");
    EXPECT_EQ(galleryColours(), QStringList({"red", "green"}));
    items.updateBatch();

    deleteFromGallery(0);
    EXPECT_EQ(shownPicture(), "none");
    EXPECT_EQ(items.updateBatch().written, 1);
    EXPECT_EQ(database.scalar("SELECT PhotoID FROM Item WHERE ID = 1"), 0);
    deleteFromGallery(0);
    EXPECT_THAT(links(), testing::IsEmpty());
    EXPECT_EQ(pictures().size(), 2);

    EXPECT_TRUE(panel->setItemPicture(pictureFile("RED.jpg", Qt::blue), velAllowSourceFilename)) << "another name";
    EXPECT_EQ(items.updateBatch().written, 1);
    EXPECT_EQ(pictureAfterRefresh(), "blue");

    items.next();
    EXPECT_EQ(pictureAfterRefresh(), "none") << "its file is no item picture";
    user.expectMessage("Duplicate Image Filename", "'red.jpg'", QMessageBox::No);
    EXPECT_TRUE(panel->setItemPicture(pictureFile("other/red.jpg", Qt::white), velAllowSourceFilename));
    EXPECT_EQ(pictureAfterRefresh(), "red");
}

TEST_F(Pos2009Pictures, TheFileCenterFiltersFindsSavesAndChooses)
{
    insertFile("anvil.jpg", files::read(red));
    insertFile("Bell.gif", "no picture");
    insertFile("bell.jpeg", files::read(green));
    const QString saved = sandbox.path("saved.jpg");
    inFileCenter([&](QDialog& dialog) {
        EXPECT_EQ(preview(dialog), "red");
        typeInto(dialog, "txtFilename", "Be");
        EXPECT_EQ(preview(dialog), "none");
        for (const auto& [type, count] : {std::pair{0, 3}, {2, 1}, {3, 0}, {1, 2}}) {
            child<QComboBox>(dialog, "cmbImageList").setCurrentIndex(type);
            EXPECT_EQ(child<QTableView>(dialog, "grdPictures").model()->rowCount(), count) << type;
        }
        typeInto(dialog, "txtFilename", "be");
        user.expectChoice(sandbox.path("missing/saved.jpg"));
        user.expectMessage("File IO Error", "Error while saving image");
        trigger(dialog, "btnSaveFile");
        user.expectChoice(saved);
        trigger(dialog, "btnSaveFile");
        click(dialog, "btnSelect");
    });
    EXPECT_EQ(files::read(saved), files::read(green));
    EXPECT_EQ(pictureAfterRefresh(), "green");

    inFileCenter([&](QDialog& dialog) {
        EXPECT_EQ(preview(dialog), "green");
        typeInto(dialog, "txtFilename", "a");
        click(dialog, "btnCancel");
    });
    EXPECT_EQ(items["PhotoID"].asInteger(), 4);
}

TEST_F(Pos2009Pictures, TheFileCenterAddsAndChangesWhateverTheFileTypeShows)
{
    inFileCenter([&](QDialog& dialog) {
        child<QComboBox>(dialog, "cmbImageList").setCurrentIndex(2);
        user.expectChoice(red + '\n' + blue);
        trigger(dialog, "btnAddFile");
    });
    EXPECT_EQ(pictures(), QStringList({"2|red.jpg", "3|blue.png"}));
    EXPECT_EQ(pictureAfterRefresh(), "blue");

    inFileCenter([&](QDialog& dialog) {
        user.expectChoice(green);
        QTest::mouseDClick(&child(dialog, "imgPreview"), Qt::LeftButton);
    });
    EXPECT_EQ(pictures(), QStringList({"2|red.jpg", "3|it's green.jpg"}));
    EXPECT_EQ(pictureAfterRefresh(), "green");
}

TEST_F(Pos2009Pictures, TheOpenDatabaseIsNoPictureAndTheMessageSaysSo)
{
    database.execute("PRAGMA journal_mode = WAL");
    database.execute("UPDATE Item SET PhotoID = PhotoID");
    inFileCenter([&](QDialog& dialog) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QString file = database.filePath() + suffix;
            user.expectChoice(file);
            user.expectMessage("File IO Error",
                               "\n\nCannot open file \"" + file + "\". It belongs to the open database.");
            trigger(dialog, "btnAddFile");
        }
    });
    EXPECT_EQ(pictures(), QStringList());
    EXPECT_EQ(links(), QStringList());
}

} // namespace
} // namespace velmark::test
