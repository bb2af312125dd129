#include "pictures/form_extendeditemEditor.h"
#include "pictures/item_picture_box.h"
#include "platform/system/files.h"
#include "platform/ui/data_editors.h"
#include "tests/workspace/installation.h"

#include <QDir>
#include <QTabWidget>

namespace velmark::test {
namespace {

using testing::ElementsAre;

class SidePanelInWindow : public WindowTest
{
protected:
    QList<TfrmExtendedItemEditor*> editors() { return window().findChildren<TfrmExtendedItemEditor*>(); }
    TfrmExtendedItemEditor& editor() { return *editors().at(0); }

    void choosePicture(const QString& pictureDirectory)
    {
        setCustomPictureDirectory("REPROv9", pictureDirectory);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(sandbox.path("camera.JPG"));
        launch();
        goTo("B-2", "ALU");
        choose("mnuUseItemLookupCode");
        user.expectChoice(sandbox.path("camera.JPG"));
    }
};

TEST_F(SidePanelInWindow, ADescriptionJoinsTheBatchOfTheItemThatItWasTypedFor)
{
    launch();
    editor().mmoExtendedDescription().setFocus();
    type("Heavy.");
    press(Qt::Key_Return);
    type("Very.");
    items().next();
    EXPECT_EQ(editor().mmoExtendedDescription().toPlainText(), "");
    type("Small.");
    commit();
    EXPECT_THAT(stored("ExtendedDescription"), ElementsAre("Heavy.\r\nVery.", "Small.", "NULL", "NULL", "NULL"));
}

TEST_F(SidePanelInWindow, AChosenPictureIsCopiedUnderTheItemsNameAndStoredByCommit)
{
    QDir().mkpath(sandbox.path("pictures"));
    choosePicture(sandbox.path("pictures"));
    emit child<ItemPictureBox>(editor(), "grpTop").pictureClicked();
    EXPECT_EQ(files::read(sandbox.path("pictures/b-2.jpg")), files::read(sandbox.path("camera.JPG")));
    commit();
    EXPECT_EQ(stored("PictureName").at(1), "b-2.jpg");
}

TEST_F(SidePanelInWindow, APictureFolderThatCannotBeWrittenChangesNoRow)
{
    files::write(sandbox.path("pictures"), "in the way");
    choosePicture(sandbox.path("pictures"));
    user.expectMessage("", "Unable to Copy Image to");
    emit child<ItemPictureBox>(editor(), "grpTop").pictureClicked();
    EXPECT_EQ(items().pendingCount(), 0);
}

TEST_F(SidePanelInWindow, ThereIsOneEditorWhileTheOptionIsOnAndItGetsTheWidthItAsksFor)
{
    launch();
    context().connection.close();
    EXPECT_FALSE(editor().isVisible());
    context().connection.open();
    ASSERT_EQ(editors().size(), 1);
    QApplication::processEvents();

    const int usual = editor().width();
    window().resize(1200, 600);
    QApplication::processEvents();
    child<QTabWidget>(editor(), "tabs").setCurrentIndex(1);
    EXPECT_EQ(editor().width(), 510);
    child<QTabWidget>(editor(), "tabs").setCurrentIndex(0);
    EXPECT_EQ(editor().width(), usual);

    enter("A-1", "VEL_Brand", "Pending");
    choose("mnuShowExtendedAttributeEditor");
    EXPECT_TRUE(editors().isEmpty());
    commit();
    launch();
    EXPECT_TRUE(editors().isEmpty());
    choose("mnuShowExtendedAttributeEditor");
    EXPECT_TRUE(editor().mmoExtendedDescription().isEnabled());
}

} // namespace
} // namespace velmark::test
