#include "platform/system/folders.h"
#include "platform/ui/data_editors.h"
#include "tests/pictures/picture_shop.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

namespace velmark::test {
namespace {

/// The panel of an edition whose items name their one picture file.
class ItemEditor : public PictureShop
{
protected:
    ItemEditor()
    {
        database.execute("CREATE TABLE Item (ID %KEY%, Code VARCHAR(25), Description VARCHAR(80), "
                         "PictureName VARCHAR(50), ExtendedDescription TEXT, Notes TEXT)");
        database.execute("INSERT INTO Item VALUES (1, 'A/1', 'Steel Anvil', 'anvil.jpg', 'Heavy', 'Ask first'), "
                         "(2, 'B2', 'Bucket', NULL, NULL, NULL), (3, 'C3', 'Chisel', 'tools\\chisel.png', NULL, NULL)");
        pictureFile("pictures/anvil.jpg", Qt::red);
        pictureFile("pictures/tools/chisel.png", Qt::green);
    }

    void open(const QString& columns = "*")
    {
        openPanel("RMSSO", {PictureHandlerKind::Rms, PictureDirectorySource::Rms},
                  "SELECT " + columns + " FROM Item ORDER BY ID");
    }
    bool isShown(const QString& name) const { return child(*panel, name).isVisible(); }

    QStringList committed(const QString& column)
    {
        items.checkBrowseMode();
        items.updateBatch();
        return database.rows("SELECT " + column + " FROM Item ORDER BY ID");
    }
};

TEST_F(ItemEditor, ShowsThePictureOfTheRowThatTheUserStopsOn)
{
    open();
    EXPECT_EQ(shownPicture(), "red");
    EXPECT_FALSE(isShown("lblNoPicture"));
    EXPECT_THROW(showTab("Images"), std::runtime_error);

    trace.clear();
    items.next();
    items.next();
    EXPECT_THAT(trace, testing::IsEmpty());
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "green");

    items.prior();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "none");
    EXPECT_TRUE(isShown("lblNoPicture"));
}

TEST_F(ItemEditor, ANameThatLeadsOutsideOrToRubbishShowsNothing)
{
    pictureFile("secret.jpg", Qt::blue);
    files::write(pictureDirectory() + "rubbish.jpg", "not a picture");
    open();
    for (const auto& [name, shown] : {std::pair{"tools\\..\\..\\secret.jpg", "none"},
                                      {"tools/../anvil.jpg", "red"},
                                      {"rubbish.jpg", "none"},
                                      {"/../secret.jpg", "none"}}) {
        database.execute("UPDATE Item SET PictureName = :name", {{"name", name}});
        Reload();
        waitForRefresh();
        EXPECT_EQ(shownPicture(), shown) << name;
    }
}

TEST_F(ItemEditor, ADropAssignsItsFirstFileAndMovesOn)
{
    open();
    const QString photo = pictureFile("Camera Roll/" + QString(230, 'X') + "/IMG 1.JPG", Qt::blue);
    drop({photo, pictureFile("second.jpg", Qt::green)}, "mmoExtendedDescription");

    EXPECT_EQ(items.position(), 1);
    EXPECT_EQ(files::read(pictureDirectory() + "steel-anvil.jpg"), files::read(photo));
    EXPECT_EQ(database.scalar("SELECT PictureName FROM Item WHERE ID = 1"), "anvil.jpg");
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "none") << "the previous item's picture stayed";

    files::write(sandbox.path("letter.jpg"), "Dear Sir");
    drop({sandbox.path("letter.jpg"), photo});
    items.first();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "blue");
    EXPECT_EQ(committed("PictureName"), QStringList({"steel-anvil.jpg", "NULL", "tools\\chisel.png"}));
}

TEST_F(ItemEditor, AChosenFileIsCopiedUnlessItLiesInThePictureDirectory)
{
    naming = ImageNamingConvention::ItemLookupCode;
    QFile::setPermissions(pictureFile("pictures/a-1.jpg", Qt::green), QFile::ReadOwner);
    open();
    user.expectChoice(pictureFile("new.jpg", Qt::blue));
    clickPicture();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "blue");

    items.next();
    waitForRefresh();
    user.expectChoice(pictureDirectory() + "anvil.jpg");
    clickPicture();
    items.next();
    user.expectChoice({});
    clickPicture();
    EXPECT_EQ(committed("PictureName"), QStringList({"a-1.jpg", "anvil.jpg", "tools\\chisel.png"}));
}

TEST_F(ItemEditor, ACopyThatFailsHalfWayChangesNothing)
{
    const QString existing = pictureFile("pictures/steel-anvil.jpg", Qt::green);
    const QByteArray before = files::read(existing);
    const QString photo = pictureFile("new.jpg", Qt::blue);
    open();
    user.expectMessage({}, "Unable to Copy Image to \n\n" + pictureDirectory());
    {
        // As a full disk would.
        rlimit usual;
        getrlimit(RLIMIT_FSIZE, &usual);
        const rlimit tight{100, usual.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &usual); });
        drop({photo});
    }
    EXPECT_EQ(files::read(existing), before);
    EXPECT_EQ(items.position(), 0);
    EXPECT_EQ(committed("PictureName").first(), "anvil.jpg");
}

TEST_F(ItemEditor, ADescriptionJoinsTheBatchOfTheItemThatItWasTypedFor)
{
    open();
    panel->mmoExtendedDescription().setFocus();
    press(Qt::Key_End);
    type(" iron");
    items.next();
    type("Holds water");
    items.next();
    EXPECT_EQ(items.pendingCount(), 2);
    EXPECT_EQ(committed("ExtendedDescription"), QStringList({"Heavy iron", "Holds water", "NULL"}));
}

TEST_F(ItemEditor, UndoNeverBringsBackAnotherItemsDescription)
{
    open();
    DataMemo& memo = panel->mmoExtendedDescription();
    memo.setFocus();
    memo.selectAll();
    press(Qt::Key_Delete);
    items.next();
    memo.undo();
    type("Typo");
    memo.undo();
    EXPECT_EQ(committed("ExtendedDescription").mid(0, 2), QStringList({"", ""}));
}

TEST_F(ItemEditor, NoPictureIsCopiedWhileTheDirectoryIsUnknown)
{
    open();
    edition = "RMH";
    store.directory = PictureDirectorySource::RetailHero;
    const QString configuration = folders::commonApplicationData() + "/RetailHero/RMHPOS.config";
    QDir().mkpath(QFileInfo(configuration).path());
    files::write(configuration, "<configuration");
    panel = std::make_unique<TfrmExtendedItemEditor>(*this);
    EXPECT_THROW(panel->setDataset(items), Error);

    user.expectMessage({}, "Unable to Copy Image to ");
    EXPECT_FALSE(panel->setItemPicture(pictureFile("new.jpg", Qt::blue), TVELSourceFilename::velAllowSourceFilename));
    EXPECT_EQ(items.pendingCount(), 0);
}

TEST_F(ItemEditor, ADescriptionIsStoredRowAfterRowUnderALock)
{
    open();
    {
        const DataSet::ControlsLock lock(items);
        while (items.next()) {
            panel->triggerRecordChanged();
            panel->mmoExtendedDescription().storeText("Two\nlines");
        }
    }
    EXPECT_EQ(items.pendingCount(), 2);
    EXPECT_EQ(panel->mmoExtendedDescription().toPlainText(), "Two\nlines");
    EXPECT_EQ(committed("ExtendedDescription"), QStringList({"Heavy", "Two\r\nlines", "Two\r\nlines"}));
}

TEST_F(ItemEditor, TheBoxesFollowTheColumnsThatAreLoaded)
{
    open("ID, Code, Description, Notes");
    EXPECT_FALSE(isShown("grpTop"));
    EXPECT_EQ(child<QGroupBox>(*panel, "grpExtended").title(), "Notes");
    EXPECT_EQ(panel->mmoExtendedDescription().toPlainText(), "Ask first");
    drop({pictureFile("new.jpg", Qt::blue)}, "grpExtended");
    EXPECT_FALSE(QFile::exists(pictureDirectory() + "steel-anvil.jpg"));

    items.setCommandText("SELECT ID, Code, Description, PictureName FROM Item");
    Reload();
    waitForRefresh();
    EXPECT_FALSE(isShown("grpExtended"));
    EXPECT_TRUE(isShown("grpTop"));
    EXPECT_EQ(shownPicture(), "red");

    items.setCommandText("SELECT * FROM Item WHERE ID < 0");
    Reload();
    waitForRefresh();
    EXPECT_EQ(child<QGroupBox>(*panel, "grpExtended").title(), "Extended Description");
    EXPECT_FALSE(panel->mmoExtendedDescription().isEnabled());
    EXPECT_EQ(shownPicture(), "none");
}

TEST_F(ItemEditor, IsWideOnlyForTheSearchWhichNeedsAPlaceForPictures)
{
    open();
    EXPECT_EQ(panel->width(), 249);
    QList<int> widths;
    QObject::connect(panel.get(), &TfrmExtendedItemEditor::widthRequested, [&](int width) { widths << width; });
    showTab("Image Search");
    showTab("Properties");
    showTab("Image Search");

    items.setCommandText("SELECT ID, Code, Description FROM Item");
    Reload();
    waitForRefresh();
    EXPECT_THAT(widths, testing::ElementsAre(510, 0, 510, 0));
    EXPECT_THROW(showTab("Image Search"), std::runtime_error);
}

TEST_F(ItemEditor, TheMemoPopsUpTheMainWindowsMenu)
{
    extendedDescMenu().addAction("Paste");
    open();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {5, 5}, {5, 5});
    QApplication::sendEvent(panel->mmoExtendedDescription().viewport(), &rightClick);
    EXPECT_EQ(QApplication::activePopupWidget(), &extendedDescMenu());
}

TEST_F(ItemEditor, ThePictureComesBackAfterABulkEditThatEndsOnTheSameRow)
{
    open();
    panel->suspendPictures();
    items.last();
    items.first();
    EXPECT_EQ(shownPicture(), "none");
    panel->resumePictures();
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "red");
}

TEST_F(ItemEditor, TheDirectoryMenuSwitchesWherePicturesAreRead)
{
    open();
    const PictureDirectoryMenu menu = pictureDirectoryMenu();
    menu.autoDetect.trigger();
    EXPECT_EQ(menu.autoDetect.text(), "Auto Detect (" + folders::pictures() + "/Brisklane/)");
    EXPECT_EQ(menu.customPath.text(), "Custom Path");

    user.expectChoice({});
    menu.customPath.trigger();
    EXPECT_TRUE(menu.autoDetect.isChecked());
    EXPECT_FALSE(menu.customPath.isChecked());

    pictureFile("R&D/anvil.jpg", Qt::blue);
    user.expectChoice(sandbox.path("R&D"));
    menu.customPath.trigger();
    EXPECT_TRUE(menu.customPath.isChecked());
    EXPECT_EQ(menu.customPath.text(), "Custom Path (" + sandbox.path("R&&D/)"));
    waitForRefresh();
    EXPECT_EQ(shownPicture(), "blue");

    edition = "LSNAV";
    store.directory = PictureDirectorySource::NotApplicable;
    Reload();
    EXPECT_FALSE(menu.menu.menuAction()->isVisible());
}

TEST_F(ItemEditor, LeavesNoTemporaryFileBehind)
{
    open();
    files::write(panel->tempWorkingImageFile(), "downloaded");
    const auto leftovers = [] { return QDir(folders::temporary()).entryList({"~VE*"}); };
    EXPECT_EQ(leftovers().size(), 2);
    panel.reset();
    EXPECT_THAT(leftovers(), testing::IsEmpty());
}

} // namespace
} // namespace velmark::test
