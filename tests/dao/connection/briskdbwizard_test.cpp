#include "dao/connection/form_connection_string.h"
#include "dao/connection/form_dbsetup.h"
#include "dao/connection/form_wizard_dbconfig.h"
#include "dao/connection/secrets.h"
#include "dao/unit_crypto.h"
#include "platform/system/switches.h"
#include "tests/dao/connection/keeper_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace velmark::test {

using Keeper = KeeperFixture;
using testing::HasSubstr;
using testing::Not;

TEST_F(Keeper, APlainValueConnectsAndIsSavedEncryptedWhateverItsAlphabet)
{
    const QString path = sandbox.path("магазин; 猫.sqlite");
    files::write(path, {});
    storage.setValue("Database", sqlite(path));
    EXPECT_TRUE(keeper.AttemptConnection(false));

    keeper.SaveConnectionString(sqlite(path));
    EXPECT_TRUE(rawStored().startsWith("ENCRYPTED:"));
    TBriskDBConnection later;
    TBriskDBWizard nextRun(later, nullptr);
    nextRun.setAppname("Shop");
    EXPECT_TRUE(nextRun.AttemptConnection(false));
    EXPECT_EQ(later.GetConnectionStringValue("data source"), path);
}

TEST_F(Keeper, AListenerThatCallsBackDoesNotCauseASecondConnection)
{
    keeper.SaveConnectionString(sqlite(serverFile));
    QObject::connect(&connection, &Connection::afterConnect, [&] {
        if (attempts.size() == 1) {
            EXPECT_TRUE(keeper.AttemptConnection(false));
        }
    });
    EXPECT_TRUE(keeper.AttemptConnection(false));
    EXPECT_EQ(attempts.size(), 1);

    connection.close();
    EXPECT_TRUE(keeper.AttemptConnection(false));
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(Keeper, OffersTheSetUpUntilTheUserGivesUpAndNeverShowsThePassword)
{
    const QString text = "Provider=SQLOLEDB.1;Password='se;cret';Data Source=down";
    keeper.SaveConnectionString(text);
    user.expectDialog<TfrmDBWizard>([](QDialog& wizard) {
        EXPECT_EQ(child<QLabel>(wizard, "lblProblem").text(),
                  "No answer from Provider=SQLOLEDB.1;Password=**********;Data Source=down");
    });
    user.expectMessage("Warning", "Failed to connect to database server! Try Again?", QMessageBox::Yes);
    user.expectDialog<TfrmDBWizard>([](QDialog&) {});
    user.expectMessage("Warning", "Try Again?", QMessageBox::No);

    EXPECT_FALSE(keeper.AttemptConnection(true));
    EXPECT_THAT(trace.toStdString(), testing::AllOf(HasSubstr("ConnectWithString FAILED: No"), Not(HasSubstr("cret"))));
    EXPECT_EQ(stored(), text);
}

TEST_F(Keeper, AnUnreadableValueIsExplainedAndKept)
{
    keeper.SaveConnectionString(sqlite(serverFile));
    for (const QString& value :
         {QString("ENCRYPTED:#!"), TBrisklaneCrypto("other").EncryptString(sqlite(serverFile))}) {
        storage.setValue("Database", value);
        keeper.setAppname("Shop");
        user.expectDialog<TfrmDBWizard>([](QDialog& wizard) {
            EXPECT_THAT(child<QLabel>(wizard, "lblProblem").text().toStdString(), HasSubstr("cannot be read"));
        });
        EXPECT_FALSE(keeper.AttemptConnection(false));
        EXPECT_EQ(rawStored(), value);
    }
    EXPECT_TRUE(attempts.isEmpty());
}

TEST_F(Keeper, ADamagedSettingsFileIsExplainedAndKept)
{
    keeper.SaveConnectionString(sqlite(serverFile));
    const QString path = sandbox.path("home/.config/velmark/current_user.json");
    const QByteArray sound = files::read(path);
    for (const QByteArray& damaged : {sound.chopped(3), QByteArray()}) {
        files::write(path, damaged);
        TBriskDBWizard nextRun(connection, nullptr);
        nextRun.setAppname("Shop");
        user.expectDialog<TfrmDBWizard>([&](QDialog& wizard) {
            EXPECT_THAT(child<QLabel>(wizard, "lblProblem").text().toStdString(),
                        testing::AllOf(HasSubstr("cannot be read"), HasSubstr("current_user.json\" is damaged")));
        });
        EXPECT_FALSE(nextRun.AttemptConnection(false));
        EXPECT_EQ(files::read(path), damaged);
        EXPECT_TRUE(attempts.isEmpty());
    }
}

TEST_F(Keeper, AUnifyStringIsStoredWithADefaultSchema)
{
    keeper.SaveConnectionString("DSN=unifypos");
    EXPECT_EQ(stored(), "DSN=unifypos;defaultSchema=pub");
    keeper.SaveConnectionString("DSN=UnifyPOS;DEFAULTSCHEMA=own");
    EXPECT_EQ(stored(), "DSN=UnifyPOS;DEFAULTSCHEMA=own");
}

TEST_F(Keeper, TheSwitchOpensTheSetUpWindowWhichAsksBeforeReconfiguring)
{
    switches::setArguments({"/ConfigureDB"});
    keeper.SaveConnectionString("Provider=SQLOLEDB.1;Initial Catalog=RMS;Data Source=pos");
    user.expectDialog<TfrmDBSetup>([&](QDialog& window) {
        EXPECT_EQ(child<QLineEdit>(window, "txtDbServer").text(), "pos");
        user.expectMessage("Configure Database Connection", "Configure anyway?", QMessageBox::No);
        click(window, "btnTestDb");

        user.expectMessage("Configure Database Connection", "Configure anyway?", QMessageBox::Yes);
        user.expectDialog<TfrmDBWizard>([](QDialog& wizard) {
            click(wizard, "btnNext");
            click(wizard, "btnNext");
            typeInto(wizard, "dbname", "Other");
            click(wizard, "btnNext");
            click(wizard, "btnFinish");
        });
        click(window, "btnTestDb");
        EXPECT_EQ(child<QLineEdit>(window, "txtDbName").text(), "Other");
    });
    EXPECT_TRUE(keeper.AttemptConnection(true));

    connection.close();
    keeper.SaveConnectionString("Provider=SQLOLEDB.1;Data Source=down");
    user.expectDialog<TfrmDBWizard>([](QDialog&) {});
    user.expectDialog<TfrmDBSetup>([](QDialog&) {});
    EXPECT_FALSE(keeper.AttemptConnection(false)) << "the answer is whether it is connected";
}

TEST_F(Keeper, AStringThatConnectsOnlyOnTrialGivesWayToTheWorkingOneAgain)
{
    keeper.SaveConnectionString(sqlite(serverFile));
    ASSERT_TRUE(keeper.AttemptConnection(false));
    const QString flaky = "Provider=SQLOLEDB.1;Data Source=flaky";
    int tries = 0;
    connection.setDriverFactory([&, fixture = connection.driverFactory()](const QString& text) {
        return text == flaky && ++tries == 1 ? openSqliteDriver(serverFile) : fixture(text);
    });

    user.expectDialog<ConnectionStringDialog>([&](QDialog& dialog) {
        child<QLineEdit>(dialog, "txtConnectionString").setText(flaky);
        click(dialog, "btnOK");
    });
    user.expectMessage("Database Error", "No answer from " + flaky);
    EXPECT_FALSE(keeper.ShowAdvancedConfiguration());
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.connectionString(), sqlite(serverFile));
    EXPECT_EQ(stored(), sqlite(serverFile));
}

TEST(Secrets, TheKeyIsRandomPrivateAndNeverReplaced)
{
    const Sandbox sandbox;
    const QString sealed = secrets::seal("secret");
    EXPECT_EQ(secrets::seal("secret"), sealed);
    EXPECT_EQ(secrets::unseal(sealed), "secret");
    EXPECT_FALSE(QFile::permissions(secrets::keyFilePath()) & (QFile::ReadGroup | QFile::ReadOther));

    QFile::remove(secrets::keyFilePath());
    EXPECT_THROW(secrets::unseal(sealed), Error);
    EXPECT_NE(secrets::seal("secret"), sealed);

    files::write(secrets::keyFilePath(), "x");
    EXPECT_THAT([] { secrets::seal("secret"); }, testing::ThrowsMessage<Error>(HasSubstr("connection.key")));
    EXPECT_EQ(files::read(secrets::keyFilePath()), QByteArray("x"));
}

TEST(Secrets, ASuppliedKeyComesFirst)
{
    const Sandbox sandbox;
    QDir().mkpath(QFileInfo(secrets::keyFilePath()).path());
    files::write(secrets::keyFilePath(), "from the file\r\n");
    EXPECT_EQ(secrets::seal("secret"), TBrisklaneCrypto("from the file").EncryptString("secret"));

    qputenv("VELMARK_CONNECTION_KEY", "from the environment");
    const auto unset = qScopeGuard([] { qunsetenv("VELMARK_CONNECTION_KEY"); });
    EXPECT_EQ(secrets::seal("secret"), TBrisklaneCrypto("from the environment").EncryptString("secret"));
}

} // namespace velmark::test
