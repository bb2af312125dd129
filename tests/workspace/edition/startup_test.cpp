#include "dao/unit_crypto.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/switches.h"
#include "tests/workspace/installation.h"
#include "workspace/edition/form_property_editor.h"

#include <QComboBox>
#include <QDir>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using StartUp = WindowTest;

constexpr char reproStart[] = R"(<EDITION CODE="REPRO" NAME="Retail Pro">)";

TEST_F(StartUp, AConfigurationThatCannotBeUsedEndsItWithTheErrorBox)
{
    const QString good = R"(<VELXML><EDITIONS><EDITION CODE="reprov9"/></EDITIONS></VELXML>)";
    const std::pair<QString, const char*> cases[] = {
        {{}, "Unable to locate VEL Config"},
        {"<VELXML><EDITIONS>", "cannot be read"},
        {TBrisklaneCrypto("another key").EncryptString(good), "cannot be read"},
        {"ENCRYPTED:!!!", "missing or corrupt"},
        {"<VELXML/>", "no edition with the code REPROV9"},
        {R"(<V><EDITIONS><EDITION CODE="REPROv9" INHERITS="b"/><EDITION CODE="B" INHERITS="REPROv9"/></EDITIONS></V>)",
         "in a circle"},
    };
    const QString path = folders::program() + "/VEL.config";
    for (const auto& [content, reason] : cases) {
        if (!content.isEmpty())
            files::write(path, content.toUtf8());
        user.expectMessage("VEL Initialization Error!", reason);
        EXPECT_EQ(AppContext::create("the key"), nullptr) << content;
        user.verify();
    }
    files::write(path, TBrisklaneCrypto("the key").EncryptString(good).toUtf8());
    EXPECT_NE(AppContext::create("the key"), nullptr);
}

TEST_F(StartUp, OnlyDeveloperModeReadsTheXmlFile)
{
    files::write(folders::program() + "/VEL.xml",
                 R"(<V><EDITIONS><EDITION CODE="REPROv9" NAME="Draft"/></EDITIONS></V>)");
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(window().windowTitle(), "Cordane VEL - Retail Pro 9 Edition");
    EXPECT_FALSE(action("mnuCommandBuilder").isVisible());

    switches::setArguments({"/DEVEL"});
    ASSERT_TRUE(createWindow());
    EXPECT_EQ(window().windowTitle(), "Cordane VEL - Draft Edition");
    EXPECT_TRUE(action("mnuCommandBuilder").isVisible());
}

TEST_F(StartUp, WithoutADatabaseTheWindowOpensWithOnlyTheSetUpOnOffer)
{
    setEdition("REPROv9", "Provider=SQLite;Data Source=" + sandbox.path("missing.sqlite"));
    user.expectDialog([](QDialog&) {});
    user.expectMessage("Warning", "Try Again?", QMessageBox::No);
    launch();
    EXPECT_FALSE(child(window(), "tlbMain").isVisible());
    EXPECT_TRUE(action("mnuConfigureDatabase").isEnabled());
    EXPECT_EQ(statusText("lblRows"), "No records");
    quit();
}

TEST_F(StartUp, AMissingNavigationDefinitionEndsIt)
{
    editConfiguration(R"(TYPE="WEB" NAME="CATEGORY" TABLE="zevWebCategory")", R"(TYPE="OTHER")");
    user.expectMessage("Fatal Navigation Configuration Error", "however a WEB CATEGORY configuration could not be");
    ASSERT_TRUE(createWindow());
    EXPECT_FALSE(window().start());
}

TEST_F(StartUp, CommandsRunInOrderAndNewItemsGetTheirAttributeRows)
{
    database.execute("INSERT INTO Item (ItemNum, ALU, Desc1) VALUES (6, 'F-6', 'File')");
    editConfiguration(reproStart, QString(reproStart) + R"(
        <COMMAND TYPE="pre">not SQL</COMMAND>
        <COMMAND TYPE="PRE">UPDATE %remote_name% SET Desc2 = 'It''s ' || Desc1</COMMAND>
        <COMMAND TYPE="UPDATE">SELECT ItemNum AS ItemID, Desc2 AS VEL_Theme FROM Item WHERE ItemNum = 2</COMMAND>
        <COMMAND TYPE="DISABLED">DELETE FROM Item</COMMAND>)");
    launch();
    EXPECT_THAT(stored("VEL_Theme"), ElementsAre("NULL", "It's Bolt", "NULL", "NULL", "NULL", "NULL"));
    EXPECT_EQ(shown("ALU").last(), "F-6");
}

TEST_F(StartUp, PropertiesAreLookedUpOrAskedForAndGoIntoTheQuery)
{
    editConfiguration(reproStart, QString(reproStart) + R"(
        <PROPERTIES>
          <PROPERTY NAME="Dept"><LOOKUP>SELECT ID AS key, Name AS value FROM Department ORDER BY ID</LOOKUP></PROPERTY>
          <PROPERTY NAME="Lowest"><LOOKUP>SELECT 1 AS key, 'One' AS value</LOOKUP></PROPERTY>
          <PROPERTY NAME="Highest">100</PROPERTY>
        </PROPERTIES>
        <FILTER TYPE="PERMANENT">DepartmentID = %ZEV:Property/dept%
          AND Price BETWEEN %ZEV:Property/LOWEST% AND %ZEV:Property/Highest%</FILTER>)");
    user.expectMessage("Missing Configuration Properties", "Click OK");
    user.expectDialog<TfrmPropertyEditor>([](auto&) {});
    ASSERT_TRUE(createWindow());
    EXPECT_FALSE(window().start());

    user.expectMessage("Missing Configuration Properties", "Click OK");
    user.expectDialog<TfrmPropertyEditor>([this](TfrmPropertyEditor& editor) {
        user.expectMessage("Property Value Required", "Please provide a value for the DEPT property");
        editor.accept();
        child<QComboBox>(editor, "DEPT").setCurrentText("Tools");
        editor.accept();
    });
    launch();
    EXPECT_THAT(shown("ALU"), ElementsAre("A-1"));

    user.expectDialog<TfrmPropertyEditor>([](TfrmPropertyEditor& editor) {
        child<QComboBox>(editor, "DEPT").setCurrentText("Clothes");
        typeInto(editor, "HIGHEST", "13");
        editor.accept();
    });
    choose("mnuConfigurationProperties");
    EXPECT_THAT(shown("ALU"), ElementsAre("C-3"));
    launch();
    EXPECT_THAT(shown("ALU"), ElementsAre("C-3"));
}

TEST_F(StartUp, APropertyThatCannotBeStoredStillHoldsForThisRun)
{
    editConfiguration(reproStart, QString(reproStart) + R"(
        <PROPERTIES><PROPERTY NAME="Dept"><LOOKUP>SELECT 2 AS key, '' AS value</LOOKUP></PROPERTY></PROPERTIES>
        <FILTER TYPE="PERMANENT">DepartmentID = %ZEV:Property/Dept%</FILTER>)");
    ASSERT_TRUE(createWindow());
    QDir().mkpath(context().settings.GetConfigFilePath("settings.ini") + ".lock");
    user.expectMessage("", "settings.ini");
    ASSERT_TRUE(window().start());
    EXPECT_THAT(shown("ALU"), ElementsAre("C-3", "D-4"));
}

TEST_F(StartUp, OldRegistryKeysMoveAndWhatCannotBeCopiedStays)
{
    const RegistryKey oldUser(RegistryRoot::CurrentUser, R"(Software\BriskOrb Technology Group\Velmark)");
    const RegistryKey oldMachine(RegistryRoot::LocalMachine, R"(Software\BriskOrb Technology Group\Velmark)");
    oldUser.change({{"Number", 7}, {"Bytes", QByteArray("\0\1", 2)}});
    oldUser.subKey("Settings").setValue("ShowAdditionalCols", "0");
    oldMachine.setValue("Kept", "yes");
    // A folder in the lock file's place keeps even the superuser from writing to the machine's root.
    QDir().mkpath(sandbox.path("etc/velmark/local_machine.json.lock"));

    launch();
    const RegistryKey moved(RegistryRoot::CurrentUser, R"(Software\Brisklane Limited\Zev VEL REPROv9 Edition)");
    EXPECT_EQ(moved.value("Number"), 7);
    EXPECT_EQ(moved.value("Bytes"), QByteArray("\0\1", 2));
    EXPECT_FALSE(shownFields().contains("DepartmentName"));
    EXPECT_FALSE(oldUser.exists());
    EXPECT_EQ(oldMachine.value("Kept"), "yes");
}

TEST_F(StartUp, ASettingsFolderThatCannotBeMadeIsNamed)
{
    const QString folder = folders::applicationData() + "/Brisklane/VEL";
    QDir(folder).removeRecursively();
    files::write(folder, "in the way");
    user.expectMessage("", folder + "\" cannot be created");
    EXPECT_FALSE(createWindow());
}

} // namespace
} // namespace velmark::test
