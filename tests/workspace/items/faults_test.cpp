// What goes wrong around a commit: the server, the disk, the till and the program itself.

#include "dao/connection/form_connection_string.h"
#include "dao/connection/form_dbsetup.h"
#include "platform/system/switches.h"
#include "tests/support/forwarding_driver.h"
#include "tests/workspace/installation.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace velmark::test {
namespace {

using testing::ElementsAre;

constexpr char notApplied[] = "Pending Updates Not Applied";

void addItems(Installation& shop, int count)
{
    Transaction transaction(shop.database.connection());
    for (int id = 6; id <= count; ++id)
        shop.database.execute("INSERT INTO Item (ItemNum, ALU, Desc1) VALUES (:id, :id, 'Filler')", {{"id", id}});
    transaction.commit();
}

using Faults = WindowOnBothEngines;

TEST_P(Faults, NoChangeOfASecondWriterIsOverwrittenAndNoneOfOursVanishes)
{
    constexpr int itemCount = 40;
    addItems(*this, itemCount);
    launch();
    QRandomGenerator random(20'261'226);
    QStringList expected = stored("VEL_Brand");

    for (int round = 0; round < 25; ++round) {
        QMap<int, QString> ours;
        QSet<int> theirs;
        for (int step = 0; step < 16; ++step) {
            const int id = random.bounded(1, itemCount + 1);
            const QString value = QString("%1.%2").arg(round).arg(step);
            if (step == 0 || random.bounded(2) == 0) {
                ASSERT_TRUE(items().locate("ItemID", id));
                enter(items()["ALU"].asString(), "VEL_Brand", ours[id] = "ours " + value);
            } else {
                database.execute("UPDATE " + attributes() + " SET VEL_Brand = :brand WHERE ItemID = :id",
                                 {{"brand", expected[id - 1] = "theirs " + value}, {"id", id}});
                theirs.insert(id);
            }
        }
        QStringList refused;
        for (const auto& [id, value] : ours.asKeyValueRange()) {
            if (theirs.contains(id))
                refused << value;
            else
                expected[id - 1] = value;
        }

        user.expectMessage(refused.isEmpty() ? "Pending Updates" : "Pending Updates Completed Partially", "");
        choose("btnCommitChanges");
        ASSERT_EQ(stored("VEL_Brand"), expected) << "round " << round;
        choose("mnuModifiedAndConflicting");
        ASSERT_THAT(shown("VEL_Brand"), testing::IsSupersetOf(refused)) << "round " << round;
        choose(round % 4 == 0 ? "btnRefresh" : "btnRemoveFilter");
    }
}

TEST_P(Faults, ADatabaseThatCannotTakeTheBatchSaysWhyAndTakesItLater)
{
    struct Fault
    {
        bool byTheTill;
        const char* begin;
        const char* end;
        const char* message;
    };
    const std::vector<Fault> onSqlite{
        {true, "BEGIN IMMEDIATE", "ROLLBACK", "database is locked"},
        {false, "PRAGMA query_only = 1", "PRAGMA query_only = 0", "readonly database"},
        {false, "PRAGMA max_page_count = 1", "PRAGMA max_page_count = 100000", "full"},
    };
    const std::vector<Fault> onMariaDb{
        {true, "LOCK TABLES briskorb_veltable WRITE", "UNLOCK TABLES", "Another program is using the database"},
        {false, "SET SESSION TRANSACTION READ ONLY", "SET SESSION TRANSACTION READ WRITE", "READ ONLY"},
    };
    database.execute("ALTER TABLE " + attributes() + " ADD Essay TEXT");
    showColumns({"VEL_Brand", "Essay"});
    launch();

    int id = 0;
    for (const Fault& fault : GetParam() == Engine::Sqlite ? onSqlite : onMariaDb) {
        enter("A-1", "VEL_Brand", fault.end);
        items().locate("ItemID", ++id);
        items().edit();
        items()["Essay"].setValue(QString(60'000, 'x'));

        Connection& connection = fault.byTheTill ? database.connection() : context().connection;
        connection.execute(fault.begin);
        user.expectMessage(notApplied, fault.message);
        choose("btnCommitChanges");
        user.verify();
        connection.execute(fault.end);
        EXPECT_NE(stored("VEL_Brand").first(), fault.end);

        commit();
        EXPECT_EQ(stored("VEL_Brand").first(), fault.end);
        EXPECT_EQ(stored("length(Essay)").at(id - 1), "60000");
    }
}

/// Kills the process at one of its statements, or right after the commit.
class DyingDriver : public ForwardingDriver
{
public:
    DyingDriver(const QString& connectionString, int fatalStatement)
        : ForwardingDriver(openDriver(connectionString))
        , m_left(fatalStatement)
    {}

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        return std::make_unique<Counted>(ForwardingDriver::prepare(sql, timeout), m_left);
    }
    void commit() override
    {
        ForwardingDriver::commit();
        std::raise(SIGKILL);
    }

private:
    struct Counted : ForwardingStatement
    {
        Counted(std::unique_ptr<Statement> real, int& left)
            : ForwardingStatement(std::move(real))
            , left(left)
        {}
        qint64 execute(std::span<const QVariant> parameters) override
        {
            if (--left == 0)
                std::raise(SIGKILL);
            return ForwardingStatement::execute(parameters);
        }
        // An UPDATE that returns what it stored is a query.
        void query(std::span<const QVariant> parameters, RowStore& rows) override
        {
            if (--left == 0)
                std::raise(SIGKILL);
            ForwardingStatement::query(parameters, rows);
        }

        int& left;
    };

    int m_left;
};

TEST_P(Faults, TheProgramKilledDuringACommitLeavesAllOfTheBatchOrNone)
{
    constexpr int itemCount = 3000;
    addItems(*this, itemCount);
    launch();
    {
        const DataSet::ControlsLock lock(items());
        do {
            items().edit();
            items()["VEL_Brand"].setValue("Batch");
            items()["Price"].setValue(77);
        } while (items().next());
    }

    // Each row takes two statements, so an even one falls between its two tables.
    for (const int fatalStatement : {2, itemCount + 1, 2 * itemCount, -1}) {
        context().connection.close();
        database.connection().close();
        const pid_t program = fork();
        if (program == 0) {
            Connection& connection = context().connection;
            connection.blockSignals(true);
            connection.setDriverFactory(
                [=](auto& text) { return std::make_unique<DyingDriver>(text, fatalStatement); });
            connection.open();
            // So that SQLite has to put part of the batch on the disk before the end.
            if (GetParam() == Engine::Sqlite)
                connection.scalar("PRAGMA cache_size = 5");
            items().updateBatch();
            _exit(EXIT_FAILURE);
        }
        int status = 0;
        waitpid(program, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        database.connection().open();
        const int written = fatalStatement < 0 ? itemCount : 0;
        EXPECT_EQ(database.scalar("SELECT count(*) FROM Item WHERE Price = 77"), written);
        EXPECT_EQ(stored("VEL_Brand").count("Batch"), written);
    }
}

INSTANTIATE_TEST_SUITE_P(, Faults, bothEngines(), engineName);

class LostServer : public testing::Test, protected Installation
{
protected:
    LostServer()
        : Installation(Engine::MariaDb)
    {
        launch();
    }

    void declineTheSetUp()
    {
        user.expectDialog([](QDialog&) {});
        user.expectMessage("Warning", "Try Again?", QMessageBox::No);
    }
};

TEST_F(LostServer, PendingEditsOutlastItAndAreCheckedAgainstWhatWasFirstRead)
{
    enter("A-1", "VEL_Brand", "Survivor");
    enter("B-2", "VEL_Brand", "Too late");
    database.server().kill();
    user.expectMessage(notApplied, "The connection to the database was lost");
    choose("btnCommitChanges");

    // While it is down, neither a failed reconnection nor closing the window may end the program.
    QObject::connect(&window(), &TfrmMain::terminated, [] { ADD_FAILURE() << "The program was ended"; });
    declineTheSetUp();
    choose("btnRefresh");
    user.expectMessage("Updates are pending", "", QMessageBox::Yes);
    declineTheSetUp();
    EXPECT_FALSE(window().close());
    EXPECT_EQ(shown("VEL_Brand").first(), "Survivor");

    database.breakConnections();
    database.execute("UPDATE briskorb_veltable SET VEL_Brand = 'Theirs' WHERE ItemID = 2");
    user.expectMessage("Pending Updates Completed Partially", "");
    choose("btnCommitChanges");
    EXPECT_THAT(stored("VEL_Brand"), ElementsAre("Survivor", "Theirs", "Éclat", "NULL", "Zenit"));
}

TEST_F(LostServer, WithNothingPendingAReloadReconnectsOrEndsTheProgram)
{
    database.breakConnections();
    database.execute("UPDATE Item SET Desc1 = 'Adze' WHERE ItemNum = 1");
    choose("btnRefresh");
    EXPECT_EQ(shown("Desc1").first(), "Adze");

    bool ended = false;
    QObject::connect(&window(), &TfrmMain::terminated, [&] { ended = true; });
    database.server().kill();
    declineTheSetUp();
    choose("btnRefresh");
    EXPECT_TRUE(ended);
}

TEST_F(LostServer, WithTheSetUpSwitchAFailedReconnectionStillEndsTheProgram)
{
    switches::setArguments({"-configuredb"});
    const auto restore = qScopeGuard([] { switches::setArguments({}); });
    bool ended = false;
    QObject::connect(&window(), &TfrmMain::terminated, [&] { ended = true; });
    database.server().kill();
    declineTheSetUp();
    user.expectDialog<TfrmDBSetup>([](QDialog& window) { click(window, "btnClose"); });
    choose("btnRefresh");
    EXPECT_TRUE(ended);
}

using Reconnecting = WindowTest;

TEST_F(Reconnecting, ADatabaseThatIsLockedAtTheFirstStartSaysSoAndLoadsOnceItIsFree)
{
    database.execute("BEGIN IMMEDIATE");
    user.expectMessage("", "database is locked");
    launch();
    database.execute("ROLLBACK");
    choose("btnRefresh");
    EXPECT_EQ(shown("VEL_Brand").first(), "Acme") << "no column was taken for missing meanwhile";
}

TEST_F(Reconnecting, PendingEditsNeverReachAnotherDatabase)
{
    launch();
    enter("A-1", "VEL_Brand", "Pending");
    const TestDatabase other(Engine::Sqlite, "other");
    Connection& connection = context().connection;
    connection.close();
    connection.setConnectionString(other.connectionString());

    user.expectMessage("Updates are pending", "cannot be applied to another one", QMessageBox::No);
    connection.open();
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(items().pendingCount(), 1);

    user.expectMessage("Updates are pending", "cannot be applied to another one", QMessageBox::Yes);
    connection.open();
    EXPECT_EQ(statusText("lblRows"), "0 rows - Current record: UnModified, No Updates Pending");
}

/// The synchronisation service reads the same stored string, so a mistyped one would cost it its database too.
TEST_F(Reconnecting, AStringThatDoesNotConnectIsNeitherStoredNorPutInPlaceOfTheWorkingOne)
{
    launch();
    Connection& connection = context().connection;
    const QString working = connection.connectionString();
    const auto storedString = [] {
        TBriskDBConnection unused;
        TBriskDBWizard keeper(unused, nullptr);
        keeper.setAppname("Zev Sync - REPRO");
        return keeper.Storage_ReadString("Database");
    };
    int disconnections = 0;
    QObject::connect(&connection, &Connection::afterDisconnect, [&] { ++disconnections; });

    user.expectDialog<TfrmDBSetup>([&](QDialog& window) {
        user.expectMessage("Configure Database Connection", "Configure anyway?", QMessageBox::Yes);
        user.expectDialog<ConnectionStringDialog>([&](QDialog& dialog) {
            child<QLineEdit>(dialog, "txtConnectionString")
                .setText("Provider=SQLite;Data Source=" + sandbox.path("mistyped.sqlite"));
            click(dialog, "btnOK");
        });
        user.expectMessage("Database Error", "mistyped.sqlite");
        click(window, "btnTestDb");
        click(window, "btnClose");
    });
    choose("mnuConfigureDatabase");
    EXPECT_EQ(storedString(), working);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.connectionString(), working);
    EXPECT_EQ(disconnections, 0);
    EXPECT_EQ(shown("ALU").first(), "A-1");
}

TEST_F(Reconnecting, AConnectionThatBreaksEachTimeIsNotMadeForEver)
{
    ASSERT_TRUE(createWindow());
    int connections = 0;
    Connection& connection = context().connection;
    connection.setDriverFactory([&](const QString& text) {
        if (++connections > 3)
            throw Error("Too many connections");
        return openDriver(text);
    });
    // The menus open up when the database is ready, just before the list is loaded.
    QObject::connect(&action("mnuNavigationManagement"), &QAction::enabledChanged, [&](bool on) {
        if (on)
            connection.close();
    });
    user.expectMessage("Database Error", "lost again");
    EXPECT_TRUE(window().start());
    EXPECT_EQ(connections, 1);
}

} // namespace
} // namespace velmark::test
