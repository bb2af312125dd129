#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "tests/support/recording_server.h"
#include "tests/workspace/installation.h"
#include "workspace/attributes/check_list.h"
#include "workspace/attributes/form_attribute.h"
#include "workspace/attributes/form_attribute_list.h"
#include "workspace/attributes/form_picklists.h"
#include "workspace/attributes/form_show_attributes.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace velmark::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

void check(CheckList& list, const QString& text)
{
    list.findItems(text, Qt::MatchExactly).at(0)->setCheckState(Qt::Checked);
}

class ProfileMenu : public WindowTest
{
protected:
    QMenu& menu() { return *qobject_cast<QMenu*>(action("mnuDefaultProfile").parent()); }

    /// The current one is starred.
    QStringList menuItems()
    {
        QStringList texts;
        for (const QAction* item : menu().actions())
            texts << (item->isSeparator() ? "-" : item->text() + (item->isChecked() ? "*" : ""));
        return texts;
    }

    void create(const QString& name)
    {
        user.expectInput("Create Profile", name);
        choose("mnuAddNewProfile");
    }

    void showOnly(const QString& fieldName)
    {
        user.expectDialog<TfrmShowAttributes>([=](QDialog& dialog) {
            trigger(dialog, "mnuSelectNone");
            check(child<CheckList>(dialog, "chkAttributes"), fieldName);
            click(dialog, "btnOK");
        });
        choose("btnAttributeVisibility");
    }

    /// Without the static and the navigation columns.
    QStringList attributeColumns() { return shownFields().mid(4); }
};

TEST_F(ProfileMenu, EachProfileKeepsItsColumnsOverARestartUntilItIsDeleted)
{
    launch();
    user.expectMessage("Unable to delete profile", "The default profile cannot be deleted");
    choose("mnuDeleteProfile");
    showOnly("VEL_Brand");
    create("R&D");
    showOnly("VEL_Rating");
    quit();

    launch();
    EXPECT_THAT(menuItems(), ElementsAre("Default", "-", "R&&D*"));
    EXPECT_THAT(attributeColumns(), ElementsAre("VEL_Rating"));
    choose("mnuDefaultProfile");
    EXPECT_THAT(attributeColumns(), ElementsAre("VEL_Brand"));
    menu().actions().last()->trigger();
    EXPECT_EQ(statusText("lblProfile"), "R&D");
    EXPECT_THAT(attributeColumns(), ElementsAre("VEL_Rating"));

    user.expectMessage("Delete Profile", "Profile Deleted");
    choose("mnuDeleteProfile");
    EXPECT_THAT(menuItems(), ElementsAre("Default*"));
    EXPECT_THAT(attributeColumns(), ElementsAre("VEL_Brand"));
    EXPECT_FALSE(context().settings.registry().sectionExists("R&D"));
}

TEST_F(ProfileMenu, NoProfileTakesOverASectionOfTheStore)
{
    UserSettings earlier("REPROv9");
    earlier.registry().writeBool("Profiles", "Settings", true);
    earlier.registry().writeString(earlier.MainSection(), "CurrentProfile", "Settings");
    launch();

    for (const char* name : {"", " ", "settings", "Profiles", "ColumnWidths", "ColumnSortIndexes", "ImportMappings",
                             "Zev VEL REPROv9 Edition", "DEFAULT", "a/b", "\\Settings"}) {
        user.expectInput("Create Profile", name);
        user.expectMessage("Create Profile", "name");
        choose("mnuAddNewProfile");
    }
    EXPECT_THAT(menuItems(), ElementsAre("Default*"));
    showOnly("Price");
    EXPECT_TRUE(earlier.registry().valueExists("Settings", "ShowTipOfDay"));
}

TEST_F(ProfileMenu, KeepingPendingEditsLeavesEverythingAsItWas)
{
    launch();
    create("Prices");
    enter("A-1", "VEL_Brand", "Kept");
    const auto keep = [this] { user.expectMessage("Updates are pending", "", QMessageBox::Cancel); };

    for (const char* command : {"mnuDefaultProfile", "mnuDeleteProfile", "mnuAttributeList", "mnuAddNewAttribute"}) {
        keep();
        choose(command);
    }
    user.expectInput("Create Profile", "Other");
    keep();
    choose("mnuAddNewProfile");
    user.expectDialog<TfrmShowAttributes>([](QDialog& dialog) { click(dialog, "btnOK"); });
    keep();
    choose("btnAttributeVisibility");

    EXPECT_THAT(menuItems(), ElementsAre("Default", "-", "Prices*"));
    EXPECT_THAT(context().settings.registry().keys("Prices"), IsEmpty());
    EXPECT_EQ(shown("VEL_Brand").first(), "Kept");
}

TEST_F(ProfileMenu, TheVisibilityDialogOffersWhatCanBeShown)
{
    editConfiguration("<FIELD>zevVEL.ItemID</FIELD>", R"(<FIELD>zevVEL.ItemID</FIELD>
        <FIELD VIEWABLE="0">VEL_Theme</FIELD> <FIELD DEFAULT="0" TABLE="Other">Elsewhere</FIELD>
        <FIELD DEFAULT="0" TABLE="Item">PRICE</FIELD>)");
    database.execute("ALTER TABLE zevVEL ADD SupplierID int");
    showColumns({"Price"});
    launch();

    user.expectDialog<TfrmShowAttributes>([](QDialog& dialog) {
        const auto& list = child<CheckList>(dialog, "chkAttributes");
        EXPECT_THAT(list.entries(), testing::IsSupersetOf({"CategoryID", "Elsewhere", "VEL_Brand", "WebDepartmentID"}));
        for (const char* name : {"ItemID", "SupplierID", "ALU", "Desc1", "VEL_Theme", "PRICE"})
            EXPECT_THAT(list.entries(), Not(Contains(name)));
        EXPECT_THAT(list.checkedEntries(), ElementsAre("Price"));
        trigger(dialog, "mnuInvertSelection");
        EXPECT_EQ(list.checkedEntries().size(), list.count() - 1);
        click(dialog, "btnCancel");
    });
    choose("btnAttributeVisibility");
    EXPECT_THAT(context().settings.FieldFile().keys("Enabled_REPROv9"), ElementsAre("Price"));
}

class Attributes : public WindowOnBothEngines
{
protected:
    void SetUp() override { launch(); }

    void expectToAdd(const QString& name, int typeIndex)
    {
        user.expectDialog<TfrmAttribute>([=](QDialog& dialog) {
            type(name);
            child<QComboBox>(dialog, "cmbType").setCurrentIndex(typeIndex);
            click(dialog, "btnOK");
        });
    }

    static bool select(QDialog& list, const QString& name)
    {
        return child<TThemeDBGrid>(list, "grid").dataSet()->locate("name", name);
    }

    QStringList enabled()
    {
        return context().settings.FieldFile().keys(context().settings.addEditionSuffix("Enabled"));
    }
};

TEST_P(Attributes, OneOfEachTypeIsAddedFilledAndStillThereAfterARestart)
{
    const struct
    {
        const char* name;
        FieldKind kind;
    } added[] = {{"Gift", FieldKind::Boolean},
                 {"Order", FieldKind::String},
                 {"3D", FieldKind::Integer},
                 {"Launch", FieldKind::Date},
                 {"Mass", FieldKind::Float}};
    for (int typeIndex = 0; const auto& [name, kind] : added) {
        expectToAdd(name, typeIndex++);
        choose("mnuAddNewAttribute");
        EXPECT_EQ(items()[name].kind(), kind) << name;
    }
    enter("B-2", "Order", "by post");
    commit();
    quit();
    launch();
    EXPECT_THAT(shown("Order"), ElementsAre("", "by post", "", "", ""));
}

TEST_P(Attributes, TheListAddsAndRemovesButSparesProtectedColumns)
{
    expectToAdd("Colour", 1);
    choose("mnuAddNewAttribute");
    clickTitle("Colour");

    user.expectDialog<TfrmAttributeList>([this](QDialog& dialog) {
        expectToAdd("Provider", 2);
        click(dialog, "btnAddAttribute");
        for (const char* name : {"Provider", "ItemID", "VEL_Brand"}) {
            EXPECT_TRUE(select(dialog, name)) << name;
            EXPECT_FALSE(child(dialog, "btnRemoveAttribute").isEnabled()) << name;
        }
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            ASSERT_TRUE(select(dialog, "Colour"));
            user.expectMessage("Confirm Delete", "Are you sure", answer);
            click(dialog, "btnRemoveAttribute");
        }
        EXPECT_FALSE(select(dialog, "Colour"));
        click(dialog, "btnClose");
    });
    choose("mnuAttributeList");

    EXPECT_THROW(stored("Colour"), DatabaseError);
    EXPECT_THAT(shownFields(), Not(Contains("Colour")));
    EXPECT_EQ(shown("Provider").size(), 5);
}

TEST_P(Attributes, BadNamesAreRefused)
{
    const QStringList before = enabled();
    user.expectDialog<TfrmAttribute>([this](QDialog& dialog) {
        const auto& name = child<QLineEdit>(dialog, "txtName");
        type("a-_ b");
        QApplication::clipboard()->setText("x int; DROP TABLE Item; --'%");
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name.text(), "ab");

        const char* refusals[][3] = {{"", "Error", "You must specify"},
                                     {"Price", "Attribute Already Exists", "in the ITEM table"},
                                     {"price", "Attribute Already Exists", "in the ITEM table"},
                                     {"itemid", "Attribute Already Exists", "exists, choose another one"},
                                     {"categoryName", "Attribute Already Exists", "exists, choose another one"}};
        for (const auto& [text, caption, message] : refusals) {
            typeInto(dialog, "txtName", text);
            user.expectMessage(caption, message);
            click(dialog, "btnOK");
            EXPECT_EQ(name.selectedText(), text);
        }
    });
    choose("mnuAddNewAttribute");
    EXPECT_EQ(enabled(), before);
}

TEST_P(Attributes, AChangeThatTheDatabaseRefusesIsShownAndChangesNoSetting)
{
    expectToAdd("Colour", 1);
    choose("mnuAddNewAttribute");
    const QStringList before = enabled();

    user.expectDialog<TfrmAttributeList>([this](QDialog& dialog) {
        select(dialog, "Colour");
        database.execute("ALTER TABLE " + attributes() + " RENAME TO Away");
        user.expectMessage("Confirm Delete", "Are you sure", QMessageBox::Yes);
        user.expectMessage({}, attributes());
        click(dialog, "btnRemoveAttribute");
        expectToAdd("Shade", 1);
        user.expectMessage({}, attributes());
        click(dialog, "btnAddAttribute");
        database.execute("ALTER TABLE Away RENAME TO " + attributes());
    });
    choose("mnuAttributeList");
    EXPECT_EQ(enabled(), before);
}

INSTANTIATE_TEST_SUITE_P(, Attributes, bothEngines(), engineName);

using AttributesOnPervasive = WindowTest;

TEST_F(AttributesOnPervasive, AFailureThatIsOnlyReturnedIsAnErrorToo)
{
    ASSERT_TRUE(createWindow());
    RecordingServer server;
    Connection connection;
    server.connect(connection, "Provider=PervasiveOLEDB;Data Source=shop");
    context().DAO.reconfigure(connection);
    server.refuse("ALTER TABLE", "Table is locked by another user");
    ColumnCatalog catalog(context());
    FieldVisibility visibility(context().settings);
    AttributeTable table(context(), catalog, visibility);
    const QStringList before = visibility.enabledFields();

    const auto failsWithTheServersText = testing::ThrowsMessage<Error>(testing::HasSubstr("locked by another user"));
    EXPECT_THAT([&] { table.add("Colour", 1); }, failsWithTheServersText);
    EXPECT_THAT([&] { table.remove("WebItem"); }, failsWithTheServersText);
    EXPECT_EQ(server.statements("ALTER TABLE.*(Colour|WebItem)").size(), 2);
    EXPECT_EQ(visibility.enabledFields(), before);
}

class PickListEditing : public WindowTest
{
protected:
    QString file(const QString& name) { return folders::applicationData() + "/Brisklane/VEL/REPROv9_" + name; }

    void add(QDialog& dialog, const QString& entry)
    {
        user.expectInput("Add New PickList Entry", entry);
        click(dialog, "btnAdd");
    }

    void answerSaving(QMessageBox::StandardButton answer) { user.expectMessage("Save Changes", "picklist", answer); }

    QStringList offered(const QString& fieldName)
    {
        goTo("A-1", fieldName);
        grid().beginEditing(grid().currentIndex());
        const auto* list = qobject_cast<QComboBox*>(grid().indexWidget(grid().currentIndex()));
        const QStringList texts = list ? entries(*list) : QStringList();
        press(Qt::Key_Escape);
        return texts;
    }
};

TEST_F(PickListEditing, SavedEntriesAreOfferedInTheGrid)
{
    showColumns({"VEL_Brand", "VEL_Rating", "VEL_Theme"});
    launch();
    user.expectDialog<TfrmPickLists>([this](QDialog& dialog) {
        auto& fields = child<QComboBox>(dialog, "cmbFields");
        fields.setCurrentText("VEL_Brand");
        for (const char* entry : {"Acme", "ACME", "Éclat"})
            add(dialog, entry);
        answerSaving(QMessageBox::Cancel);
        fields.setCurrentText("VEL_Theme");
        EXPECT_EQ(fields.currentText(), "VEL_Brand");
        answerSaving(QMessageBox::Yes);
        fields.setCurrentText("VEL_Theme");
        add(dialog, "Not kept");
        showAndActivate(dialog);
        answerSaving(QMessageBox::Cancel);
        press(Qt::Key_Escape);
        answerSaving(QMessageBox::No);
        click(dialog, "btnClose");
    });
    choose("mnuManagePicklists");

    EXPECT_EQ(files::read(file("vel_brand.list")), "Acme\r\n\xC9"
                                                   "clat\r\n");
    EXPECT_THAT(offered("VEL_Brand"), ElementsAre("Acme", "Éclat"));
    EXPECT_THAT(offered("VEL_Theme"), IsEmpty());
}

TEST_F(PickListEditing, AnEmptiedListStaysEmptyEvenWhenOneShipsWithTheProgram)
{
    showColumns({"VEL_Brand", "VEL_Theme"});
    launch();
    files::writeLines(file("vel_brand.list"), {"Acme", "Zenit"});
    files::writeLines(folders::program() + "/vel_theme.list", {"Summer"});
    user.expectDialog<TfrmPickLists>([this](QDialog& dialog) {
        const auto empty = [&] {
            trigger(dialog, "mnuSelectAll");
            click(dialog, "btnDelete");
            answerSaving(QMessageBox::Yes);
        };
        auto& fields = child<QComboBox>(dialog, "cmbFields");
        fields.setCurrentText("VEL_Brand");
        empty();
        fields.setCurrentText("VEL_Theme");
        empty();
        click(dialog, "btnClose");
    });
    choose("mnuManagePicklists");

    EXPECT_FALSE(QFile::exists(file("vel_brand.list")));
    EXPECT_THAT(offered("VEL_Theme"), IsEmpty());
}

TEST_F(PickListEditing, NeedsAVisibleTextColumn)
{
    launch();
    grid().setColumns({{"VEL_Rating"}, {"Price"}});
    user.expectMessage("Picklist Management", "at least one currently visible string field");
    choose("mnuManagePicklists");
}

TEST(PickListFiles, StayInTheSettingsFolderAndNeverStopTheGrid)
{
    const Sandbox sandbox;
    const UserSettings settings("RMSSO");
    AppLog log;
    PickLists lists(settings, log);
    const QDir folder(folders::applicationData() + "/Brisklane/VEL");
    const QStringList names{"/../../up", "..\\..\\up", "In/Out", "c:stream"};
    for (const QString& name : names) {
        lists.save(name, {name});
        EXPECT_THAT(lists.load(name), ElementsAre(name));
    }
    EXPECT_EQ(folder.entryList({"*.list"}).size(), names.size());

    folder.mkdir("RMSSO_unreadable.list");
    EXPECT_THAT(lists.LoadColumnPickList("Unreadable"), IsEmpty());
}

} // namespace
} // namespace velmark::test
