#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "tests/workspace/installation.h"
#include "workspace/tools/form_about.h"
#include "workspace/tools/form_tip_of_day.h"

#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace velmark::test {
namespace {

using testing::ElementsAre;

class Tips : public WindowTest
{
protected:
    void expectTip(const QString& text, const QStringList& buttons = {})
    {
        user.expectDialog<TfrmTipOfDay>([=](QDialog& dialog) {
            EXPECT_EQ(labelText(dialog, "TipLbl"), text);
            for (const QString& button : buttons + QStringList{"OKBtn"})
                click(dialog, button);
        });
    }

    bool tipIsDue()
    {
        const auto* timer = window().findChild<QTimer*>("tmrTipDisplay");
        return timer && timer->isActive();
    }
};

TEST_F(Tips, EachShowingGoesOnFromTheLast)
{
    launch();
    expectTip("that no tips are defined!?!", {"NextBtn"});
    choose("mnuShowTipOfTheDay");

    files::writeLines(folders::program() + "/tips.txt", {"zero", "one#CRLF#more", "two"});
    expectTip("one\nmore", {"NextBtn", "NextBtn"});
    expectTip("zero", {"PrevBtn"});
    expectTip("two");
    for (int showing = 0; showing < 3; ++showing)
        choose("mnuShowTipOfTheDay");
}

TEST_F(Tips, ComeOnceAfterTheStartUntilSwitchedOff)
{
    QFile::copy(sourcePath("assets/program/tips.txt"), folders::program() + "/tips.txt");
    UserSettings("REPROv9").registry().deleteKey("Settings", "ShowTipOfDay");
    expectTip(files::readLines(folders::program() + "/tips.txt").first().replace("#CRLF#", "\n"),
              {"chkShowTipsOnStartup"});
    launch();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !tipIsDue(); }));
    user.verify();
    quit();

    launch();
    EXPECT_FALSE(tipIsDue());
}

TEST_F(Tips, StayAwayWithoutADatabase)
{
    setEdition("REPROv9", "Provider=None");
    UserSettings("REPROv9").registry().deleteKey("Settings", "ShowTipOfDay");
    user.expectDialog([](QDialog&) {});
    user.expectMessage("Warning", "Try Again?", QMessageBox::No);
    launch();
    EXPECT_FALSE(tipIsDue());
}

using About = WindowTest;

TEST_F(About, ShowsTheVersionAndTheInstallationsSettings)
{
    const auto restore = qScopeGuard([was = qApp->applicationVersion()] { qApp->setApplicationVersion(was); });
    qApp->setApplicationVersion("1.2.0.34");
    UserSettings::installationFile().writeEntries("About", {{"WebSite", "shop.test"},
                                                            {"SupportSite", "help.test"},
                                                            {"AddressLine1", "Tills & Co"},
                                                            {"AddressLine4", "Anytown"}});
    RegistryKey(RegistryRoot::LocalMachine, R"(Software\Microsoft\Shared Tools\MSInfo)").setValue("Path", "/info.exe");
    launch();
    user.expectDialog<TfrmAbout>([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Zev VEL");
        EXPECT_EQ(labelText(dialog, "lblTitle"), "Zev VEL v1.2.0 Build 34");
        EXPECT_EQ(labelText(dialog, "lblAddress"), "Tills & Co\nAnytown");
        click(dialog, "btnInfo");
        EXPECT_FALSE(dialog.isVisible());
    });
    user.expectDialog<TfrmAbout>([](QDialog& dialog) {
        for (const char* name : {"lblWebsite", "lblSupport"})
            QTest::mouseClick(&child(dialog, name), Qt::LeftButton);
    });
    choose("mnuAbout");
    choose("mnuAbout");
    EXPECT_THAT(user.opened(),
                ElementsAre(QUrl("file:///info.exe"), QUrl("https://shop.test"), QUrl("https://help.test")));
}

class Reports : public WindowTest
{
protected:
    void SetUp() override
    {
        editConfiguration("<EDITIONS>", R"(<EDITIONS><EDITION CODE="RMSTEST" INHERITS="REPRO"/>)");
        setEdition("RMSTEST", database.connectionString());
        QDir().mkpath(templates);
    }

    void setDestination(const QString& folder)
    {
        RegistryKey(RegistryRoot::LocalMachine,
                    R"(SOFTWARE\Microsoft\Retail Management System\Store Operations\Manager\Path)")
            .setValue("Reports", folder);
    }

    const QString templates = folders::program() + "/Reports";
};

QByteArray block(const QByteArray& field, const QByteArray& title, const QByteArray& type)
{
    return QByteArray(R"(//--- BriskOrb VEL field --//
Begin Column
   FieldName = ")" + field
                      + R"("
   DrillDownFieldName = ""
   DrillDownReportName = ""
   Title = ")" + title + R"("
   VBDataType = )" + type
                      + R"(
   Formula = ""
   ColHidden = True
   ColNotDisplayable = False
   FilterDisabled = False
   ColWidth = 900
   GroupMethod = groupmethodNone
   ColFormat = ""
End Column


)")
        .replace("\n", "\r\n");
}

TEST_F(Reports, ComeOutToTheByte)
{
    const QString folder = sandbox.path("reports");
    QDir().mkpath(folder);
    setDestination(folder + '\\');
    files::write(templates + "/Items.QRP", "Caf\xE9\r\n#veljoin#\r\n#VELJOIN#");
    files::write(folder + "/Items.QRP", "old");
    QFile::setPermissions(folder + "/Items.QRP", QFile::ReadOwner);
    launch();

    user.expectMessage("Report Generation Complete",
                       "The following reports: \n\n Items.QRP\n\nwere re-generated and saved to:\n\n" + folder + '\n');
    choose("mnuGenerateReports");
    EXPECT_EQ(files::read(folder + "/Items.QRP"),
              "Caf\xE9\r\n         LEFT JOIN   zevVEL WITH(NOLOCK) ON zevVEL.ItemID = Item.ItemNum\r\n#VELJOIN#\r\n"
                  + block("Item.Price", "Price", "vbDouble") + block("zevVEL.VEL_Brand", "Brand", "vbString")
                  + block("zevVEL.VEL_Rating", "Rating", "vbInteger")
                  + block("zevVEL.VEL_ReleaseDate", "Release Date", "vbDate")
                  + block("zevVEL.VEL_WebPrice", "Web Price", "vbDouble")
                  + block("zevVEL.WebItem", "Web Item", "vbBoolean"));
}

TEST_F(Reports, OnlyThoseThatWereWrittenAreSaidToBe)
{
    launch();
    choose("mnuGenerateReports");

    const QString shipped = "WebItemAttributes.qrp";
    QFile::copy(sourcePath("assets/program/Reports/" + shipped), templates + '/' + shipped);
    files::write(templates + "/Blocked.qrp", "x");
    QDir(folders::systemDriveRoot()).mkpath("Blocked.qrp");
    user.expectMessage("Error Generating Report", "copy of report Blocked.qrp - check");
    user.expectMessage("Report Generation Complete", ": \n\n " + shipped + "\n\nwere");
    choose("mnuGenerateReports");
    EXPECT_TRUE(files::read(folders::systemDriveRoot() + '/' + shipped).contains("LEFT JOIN   zevVEL"));

    setDestination(sandbox.path("missing"));
    user.expectMessage("Error Generating Report", "Blocked.qrp");
    user.expectMessage("Error Generating Report", shipped);
    choose("mnuGenerateReports");
}

} // namespace
} // namespace velmark::test
