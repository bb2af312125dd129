#include "dao/unit_XMLUtils.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "workspace/edition/app_log.h"
#include "workspace/edition/edition.h"
#include "workspace/edition/edition_in_use.h"
#include "workspace/edition/user_settings.h"

namespace velmark::test {
namespace {

class Configuration : public testing::Test
{
protected:
    Sandbox sandbox;
    AppLog log;
    UserSettings settings{"POSV3"};
    Edition edition{LoadXmlDocument(R"(
        <VELXML>
          <TITLES><TITLE FIELD="a" CAPTION="Everyone's A"/><TITLE FIELD="b" CAPTION="Everyone's B"/></TITLES>
          <EDITIONS>
            <EDITION CODE="BASE" NAME="Base">
              <VEL/><REMOTE NAME="Item"/>
              <TITLES><TITLE FIELD="A" CAPTION="Own A"/></TITLES>
              <FIELDS>
                <FIELD CAPTION="ItemID">Item.ID</FIELD><FIELD VIEWABLE="0" DEFAULT="1">Secret</FIELD>
                <FIELD TABLE="First" DEFAULT="false">Moved</FIELD><FIELD TABLE="Last" FILTERABLE="">moved</FIELD>
              </FIELDS>
            </EDITION>
            <EDITION CODE="HEIR" NAME="Heir" INHERITS="base">
              <REMOTE NAME="%ZEV:Property/Company%_Item" KEY="No"/>
              <PROPERTIES><PROPERTY NAME="company">Acme</PROPERTY></PROPERTIES>
              <TITLES><TITLE FIELD="A" CAPTION="Never read"/></TITLES>
            </EDITION>
            <EDITION CODE="BARE"/>
            <EDITION CODE="TOKEN" INHERITS="BASE">
              <SELECT>SELECT ID%FIELDS% FROM Item WHERE Name LIKE 'a%%'%BARE_WHERE_CLAUSE%</SELECT>
            </EDITION>
          </EDITIONS>
        </VELXML>)"),
                    log, settings};
};

TEST_F(Configuration, AnHeirOverridesItsAncestorButTitlesAndTablesComeFromTheRoot)
{
    settings.FieldFile().writeEntries("Titles", {{"B", "The user's B"}, {"C", "The user's C"}});
    edition.LoadEditionConfig("Heir");
    EXPECT_EQ(edition.config().EditionName, "Heir");
    EXPECT_EQ(edition.config().InsertQuery, "INSERT INTO BriskOrb_VELTable (ItemID) SELECT No FROM Acme_Item WHERE No "
                                            "NOT IN (SELECT ItemID FROM BriskOrb_VELTable)");
    EXPECT_EQ(edition.config().DefaultFields, "Item.ID as ItemID");
    EXPECT_EQ(edition.lsHiddenFields() + edition.lsUnfilterableFields(), (QStringList{"secret", "moved"}));
    EXPECT_EQ(edition.GetFieldTableFromXML("MOVED"), "Last");

    QStringList captions;
    for (const char* name : {"A", "B", "C", "D"})
        captions << edition.FieldNameToCaption(name);
    EXPECT_EQ(captions, (QStringList{"Own A", "Everyone's B", "The user's C", "D"}));
}

TEST_F(Configuration, AConditionReachesTheQueryWholeAndUnchangedUnderEitherKindOfTemplate)
{
    const QString condition = "x LIKE '%s %% %FIELDS% %PRIMARY_KEY%" + QString(5000, 'x') + "'";
    edition.LoadEditionConfig("BASE");
    EXPECT_EQ(
        edition.itemSelect(", y", "WHERE " + condition),
        "SELECT Item.ID as ItemID, y FROM BriskOrb_VELTable INNER JOIN Item ON BriskOrb_VELTable.ItemID=Item.ID WHERE "
            + condition);

    edition.LoadEditionConfig("TOKEN");
    const QString start = "SELECT ID, y FROM Item WHERE Name LIKE 'a%'";
    EXPECT_EQ(edition.itemSelect(", y", "WHERE " + condition), start + " AND (" + condition + ')');
    EXPECT_EQ(edition.itemSelect(", y", {}), start);
}

TEST_F(Configuration, AnEditionThatNamesNeitherTableHasTheDefaultTablesAndKeys)
{
    edition.LoadEditionConfig("BARE");
    EXPECT_EQ(edition.config().InsertQuery,
              "INSERT INTO BriskOrb_VELTable (ItemID) SELECT ID FROM MISSING WHERE ID NOT "
              "IN (SELECT ItemID FROM BriskOrb_VELTable)");
}

TEST_F(Configuration, ASettingsFileIsSeededFromBesideTheProgramOnce)
{
    files::write(folders::program() + "/seed.ini", "shipped");
    const QString path = settings.GetConfigFilePath("SEED.INI");
    EXPECT_EQ(path, folders::applicationData() + "/Brisklane/VEL/POSV3_seed.ini");
    EXPECT_EQ(files::read(path), "shipped");

    files::write(path, "changed");
    EXPECT_EQ(files::read(settings.GetConfigFilePath("seed.ini")), "changed");
    EXPECT_EQ(settings.GetConfigFilePath("CONFIG.INI"), folders::program() + "/config.ini");
}

TEST(EditionRules, TheConnectionIsStoredWhereTheSynchronisationServiceLooks)
{
    EXPECT_EQ(editionInUse::connectionName(codeTraits("RMSSO"), {}), "Zev Sync");
    EXPECT_EQ(editionInUse::connectionName(codeTraits("RMSSO"), "Two"), "Zev Sync (Two)");
    EXPECT_EQ(editionInUse::connectionName(codeTraits("REPROv9"), "Two"), "Zev Sync - REPRO (Two)");
    EXPECT_EQ(editionInUse::connectionName(codeTraits("rmsso"), {}), "Zev Sync - rmsso");
}

} // namespace
} // namespace velmark::test
