#include "dao/connection/form_connection_string.h"
#include "dao/connection/form_wizard_dbconfig.h"
#include "tests/dao/connection/keeper_fixture.h"
#include "tests/support/mariadb_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace velmark::test {

namespace {

class SetUpDialogs : public KeeperFixture
{
protected:
    void listOnServer(const QStringList& databases)
    {
        Connection server;
        server.setConnectionString(sqlite(serverFile));
        server.open();
        server.execute("CREATE TABLE sysdatabases (name TEXT)");
        for (const QString& name : databases)
            server.execute("INSERT INTO sysdatabases VALUES (:name)", {{"name", name}});
    }
};

QString caption(const QDialog& wizard)
{
    return child<QLabel>(wizard, "lblCaption").text();
}

/// Goes on, and shows the wizard anew so that each page can have its picture taken.
void next(QDialog& wizard)
{
    click(wizard, "btnNext");
    wizard.setWindowTitle(caption(wizard));
    showAndActivate(wizard);
}

} // namespace

TEST_F(SetUpDialogs, TheWizardBuildsSavesAndConnectsWithQuotedValues)
{
    listOnServer({"master", "Archive", "Shop;2"});
    user.expectDialog<TfrmDBWizard>([&](QDialog& wizard) {
        type("x");
        press(Qt::Key_Backspace);
        EXPECT_FALSE(child(wizard, "btnNext").isEnabled());
        type("pos");
        press(Qt::Key_Return);
        EXPECT_FALSE(child(wizard, "txtPass").isEnabled());
        child<QAbstractButton>(wizard, "chkAuthUserPass").click();
        press(Qt::Key_Tab);
        type("a;\"%2");
        next(wizard);

        auto& databases = child<QListWidget>(wizard, "lstDatabases");
        EXPECT_EQ(child<QLineEdit>(wizard, "dbname").text(), "Archive");
        press(Qt::Key_Down);
        next(wizard);

        click(wizard, "btnBack");
        click(wizard, "btnBack");
        next(wizard);
        EXPECT_FALSE(attempts.last().contains("Initial Catalog"));
        EXPECT_EQ(databases.count(), 2);
        next(wizard);
        EXPECT_EQ(caption(wizard), "Database Setup Completed");
        EXPECT_FALSE(connection.isOpen());
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(keeper.AttemptConnection(true));
    EXPECT_EQ(stored(), R"(Provider=SQLOLEDB.1;Initial Catalog="Shop;2";Password="a;""%2";Persist Security Info=True;)"
                        "User ID=sa;Data Source=pos");
    EXPECT_EQ(connection.connectionString(), stored());
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(SetUpDialogs, TheWizardStaysOnAPageThatFailsAndTakesATypedDatabaseWhenItCannotList)
{
    connection.setConnectionString("Provider=SQLNCLI11;Data Source=down");
    user.expectDialog<TfrmDBWizard>([&](QDialog& wizard) {
        next(wizard);
        user.expectMessage("Database Error", "settings are correct.\n\nNo answer");
        next(wizard);
        EXPECT_EQ(caption(wizard), "Select authentication method");

        click(wizard, "btnBack");
        typeInto(wizard, "txtHostname", "pos");
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        EXPECT_FALSE(child(wizard, "lstDatabases").isEnabled());
        user.expectMessage("No Database Selected", "please select a database");
        click(wizard, "btnNext");
        type("Typed");
        click(wizard, "btnNext");
        click(wizard, "btnFinish");
    });
    EXPECT_TRUE(keeper.ConfigureDatabase());
    EXPECT_EQ(stored(), "Provider=SQLNCLI11;Initial Catalog=Typed;Integrated Security=SSPI;"
                        "Persist Security Info=False;Data Source=pos");
}

TEST_F(SetUpDialogs, TheWizardKeepsTheCurrentDatabaseAndCanInsistOnASqlLogin)
{
    listOnServer({"Archive"});
    connection.setConnectionString("Provider=SQLOLEDB.1;Initial Catalog=Unlisted;Data Source=pos");
    keeper.setForceSQLAuthOnly(true);
    user.expectDialog<TfrmDBWizard>([&](TfrmDBWizard& wizard) {
        click(wizard, "btnNext");
        type("secret");
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        EXPECT_TRUE(wizard.GetDBConnectionString().contains("Initial Catalog=Unlisted;Password=secret;"));
    });
    EXPECT_FALSE(keeper.ConfigureDatabase());
    EXPECT_FALSE(storage.exists());
}

TEST_F(SetUpDialogs, AFirstRunCanCreateASqliteFileButNeverEmptiesOne)
{
    const QString notes = sandbox.path("notes.txt");
    const QString fresh = sandbox.path("new shop.sqlite");
    files::write(notes, QByteArray(200, 'n'));
    user.expectDialog<TfrmDBWizard>([&](QDialog& wizard) {
        user.expectDialog<ConnectionStringDialog>([&](QDialog& dialog) {
            EXPECT_FALSE(child(dialog, "btnOK").isEnabled());
            user.expectChoice(notes);
            user.expectMessage("New SQLite Database", "already exists", QMessageBox::Yes);
            click(dialog, "btnNewFile");
            user.expectMessage("Database Error", "not a database");
            click(dialog, "btnTest");

            user.expectChoice(fresh);
            click(dialog, "btnNewFile");
            user.expectMessage("Database Connection", "works");
            click(dialog, "btnTest");
            EXPECT_FALSE(connection.isOpen());
            click(dialog, "btnOK");
        });
        click(wizard, "btnBuildConnectionString");
    });
    EXPECT_TRUE(keeper.AttemptConnection(true));
    EXPECT_EQ(stored(), sqlite(fresh));
    EXPECT_EQ(files::read(notes), QByteArray(200, 'n'));
}

TEST_F(SetUpDialogs, AnOdbcStringIsEditedWithoutShowingItsPassword)
{
    const MariaDbServer server("shop", "s3cret");
    keeper.SaveConnectionString(server.connectionString().replace("shop", "shpo"));
    user.expectDialog<ConnectionStringDialog>([&](QDialog& dialog) {
        auto& text = child<QLineEdit>(dialog, "txtConnectionString");
        const QString shown = text.text();
        EXPECT_FALSE(shown.contains("s3cret"));
        EXPECT_TRUE(child<QLabel>(dialog, "lblProblem").text().contains("shpo"));

        child<QListWidget>(dialog, "lstDrivers").setCurrentRow(0);
        EXPECT_TRUE(text.text().startsWith("Driver={") && text.text() != shown);

        text.setText(QString(shown).replace("shpo", "shop").replace("**********", "wrong"));
        user.expectMessage("Database Error", "Access denied");
        click(dialog, "btnTest");

        text.setText(QString(shown).replace("shpo", "shop") + ";Option=3");
        click(dialog, "btnOK");
    });
    EXPECT_TRUE(keeper.AttemptConnection(true));
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(SetUpDialogs, FailuresToSaveAndToConnectAreBothReported)
{
    QDir().mkpath(sandbox.path("home/.config/velmark"));
    files::write(sandbox.path("home/.config/velmark/current_user.json"), "{");
    const auto browseAndAccept = [](QDialog& dialog) {
        click(dialog, "btnBrowse");
        click(dialog, "btnOK");
    };

    user.expectDialog<ConnectionStringDialog>(browseAndAccept);
    user.expectChoice(sandbox.path("absent.sqlite"));
    user.expectMessage("Database Error", "absent.sqlite");
    EXPECT_FALSE(keeper.ShowAdvancedConfiguration());

    user.expectDialog<ConnectionStringDialog>(browseAndAccept);
    user.expectChoice(serverFile);
    user.expectMessage({}, "is damaged");
    EXPECT_TRUE(keeper.ShowAdvancedConfiguration());
    EXPECT_TRUE(connection.isOpen());
}

} // namespace velmark::test
