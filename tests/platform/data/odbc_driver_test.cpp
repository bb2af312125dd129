#include "platform/data/odbc/odbc_driver.h"

#include "platform/data/connection_string.h"
#include "tests/platform/data/failure.h"
#include "tests/support/test_database.h"

#include <QTcpServer>

namespace velmark::test {

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class OdbcDriver : public testing::Test
{
protected:
    TestDatabase database{Engine::MariaDb};
    RowStore rows;
};

TEST_F(OdbcDriver, EveryTypeIsDescribedAndReadExactly)
{
    struct Case
    {
        QString declaration;
        QString literal;
        FieldType type;
        QVariant value;
    };
    const Case cases[] = {
        {"BIT(1)", "1", FieldType::Boolean, 1LL},
        {"TINYINT(1)", "1", FieldType::Boolean, 1LL},
        {"TINYINT", "-128", FieldType::SmallInt, -128LL},
        {"SMALLINT UNSIGNED", "65535", FieldType::Word, 65535LL},
        {"INT", "-2147483648", FieldType::Integer, -2147483648LL},
        {"INT UNSIGNED", "4294967295", FieldType::LargeInt, 4294967295LL},
        {"BIGINT", "-9007199254740993", FieldType::LargeInt, -9007199254740993LL},
        {"BIGINT UNSIGNED", "7", FieldType::LargeInt, 7LL},
        {"BIGINT UNSIGNED", "18446744073709551615", FieldType::LargeInt, "18446744073709551615"},
        {"FLOAT", "9.99", FieldType::Float, 9.99},
        {"DOUBLE", "0.30000000000000004", FieldType::Float, 0.30000000000000004},
        {"DECIMAL(30,4)", "-12345678901234567890.34", FieldType::Decimal, "-12345678901234567890.3400"},
        {"DATE", "'2024-02-29'", FieldType::Date, "2024-02-29"},
        {"DATE", "'0000-00-00'", FieldType::Date, "0000-00-00"},
        {"TIME", "'23:59:58'", FieldType::Time, "23:59:58"},
        {"DATETIME", "'2024-03-31 02:30:00'", FieldType::DateTime, "2024-03-31 02:30:00"},
        {"DATETIME(6)", "'2024-03-31 02:30:00.123456'", FieldType::DateTime, "2024-03-31 02:30:00.123456"},
        {"VARCHAR(3)", "'😀😀😀'", FieldType::WideString, "😀😀😀"},
        {"VARCHAR(3)", "''", FieldType::WideString, ""},
        {"VARCHAR(3) CHARSET latin1", "'été'", FieldType::WideString, "été"},
        {"ENUM('Y','N')", "'N'", FieldType::WideString, "N"},
        {"VARBINARY(3)", "x'00ff00'", FieldType::Blob, QByteArray("\0\xff\0", 3)},
        {"VARBINARY(3)", "''", FieldType::Blob, QByteArray("")},
    };
    QStringList declarations;
    QStringList literals;
    for (const Case& entry : cases) {
        declarations << QString("c%1 %2").arg(declarations.size()).arg(entry.declaration);
        literals << entry.literal;
    }
    database.execute("CREATE TABLE t (" + declarations.join(',') + ", memo TEXT)");
    database.execute("INSERT INTO t VALUES (" + QString("NULL,").repeated(literals.size()) + "NULL), ("
                     + literals.join(',') + ", '')");

    QStringList names;
    for (const QString& declaration : declarations)
        names << declaration.section(' ', 0, 0);
    // A long column changes the way in which all of them are fetched.
    for (const QString& list : {names.join(','), QString("*")}) {
        const auto columns = database.connection().query("SELECT " + list + " FROM t", {}, rows);
        for (int index = 0; const Case& entry : cases) {
            SCOPED_TRACE(entry.declaration + " of " + list);
            EXPECT_EQ(int(columns[index].type), int(entry.type));
            EXPECT_EQ(rows.column(index).value(1), entry.value);
            EXPECT_EQ(rows.column(index).value(1).typeId(), entry.value.typeId());
            EXPECT_EQ(rows.column(index).kind(0), ColumnStore::Kind::Null);
            ++index;
        }
    }
}

TEST_F(OdbcDriver, BlocksOfRowsComeWholeAndInOrder)
{
    database.connection().query("SELECT seq, IF(seq % 7 = 0, NULL, CONCAT('№', seq)) FROM seq_1_to_2500", {}, rows);
    ASSERT_EQ(rows.rowCount(), 2500);
    for (int row = 0; row < rows.rowCount(); ++row) {
        ASSERT_EQ(rows.column(0).value(row), row + 1);
        ASSERT_EQ(rows.column(1).value(row), (row + 1) % 7 == 0 ? QVariant() : QString("№%1").arg(row + 1));
    }
}

TEST_F(OdbcDriver, TextThatIsNotSentAsUtf8IsReadAsWideCharacters)
{
    Connection connection;
    connection.setConnectionString(database.connectionString() + ";CHARSET=latin1");
    connection.open();
    for (const int count : {1, 2047, 2048, 50'000}) {
        const QString sql = QString("SELECT REPEAT('é', %1)").arg(count);
        EXPECT_TRUE(connection.scalar(sql) == QString(count, u'é')) << count;
    }

    // The cells of a row share a buffer, which a picture may leave with room for half a character.
    connection.query("SELECT CAST(REPEAT('x', 9001) AS BINARY), REPEAT('é', 9000)", {}, rows);
    EXPECT_TRUE(rows.column(1).value(0) == QString(9000, u'é'));
}

TEST_F(OdbcDriver, TheSessionNeverCutsOrClampsAValue)
{
    database.execute("CREATE TABLE t (code VARCHAR(3) CHARSET latin1, n TINYINT, day DATE) ENGINE = MyISAM");
    for (const QString assignment : {"code = 'four'", "code = '水'", "n = 128", "n = 'x'", "day = '2023-02-30'"})
        EXPECT_THAT([&] { database.execute("INSERT INTO t SET " + assignment); }, failsAs(Kind::Refused)) << assignment;
    EXPECT_THAT(database.rows("SELECT * FROM t"), ElementsAre());
}

TEST_F(OdbcDriver, ABatchIsRunToItsEnd)
{
    database.execute("CREATE TABLE t (id INT PRIMARY KEY)");
    Connection connection;
    connection.setConnectionString(database.connectionString() + ";OPTION=67108864"); // Allows batches.
    connection.open();

    EXPECT_EQ(connection.scalar("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); SELECT MAX(id) FROM t"), 2);
    EXPECT_THAT([&] { connection.execute("INSERT INTO t VALUES (3); INSERT INTO t VALUES (1)"); },
                testing::ThrowsMessage<DatabaseError>(testing::HasSubstr("Duplicate")));

    const QString late = "BEGIN NOT ATOMIC SELECT 1; INSERT INTO t VALUES (1); END";
    EXPECT_THAT([&] { connection.scalar(late); }, failsAs(Kind::Refused, "Duplicate"));
    EXPECT_THAT([&] { connection.execute(late); }, failsAs(Kind::Refused, "Duplicate"));
    EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM t"), 3);

    // One statement each, for all their semicolons.
    database.execute("CREATE TRIGGER twice BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.id = 2 * NEW.id; END");
    database.execute("IF 1 THEN INSERT INTO t VALUES (5); END IF");
    EXPECT_EQ(connection.scalar("SELECT MAX(id) FROM t"), 10);
}

TEST_F(OdbcDriver, EvenWhereBatchesAreAllowedAQueryRunsNoSecondStatement)
{
    database.execute("CREATE TABLE t (id INT PRIMARY KEY)");
    Connection connection;
    connection.setConnectionString(database.connectionString() + ";OPTION=67108864"); // Allows batches.
    connection.open();

    for (const QString tail : {"; CREATE TABLE x (y); SELECT 1 WHERE 1=1", "\n;DROP TABLE t", "; # \n SELECT 2"}) {
        EXPECT_THAT([&] { connection.scalar("SELECT id FROM t WHERE 1=1" + tail); }, failsAs(Kind::Other, "second"))
            << tail;
    }
    EXPECT_THAT(connection.tableNames(), ElementsAre("t"));

    const std::pair<QString, QVariant> single[] = {
        {"SELECT ';' -- ;\n ; ", ";"},
        {R"(SELECT 'it\'s;', "a;" # ;)", "it's;"},
        {"SELECT `;``` FROM (SELECT 1 AS `;``` /* ; */) AS x;", 1},
        {"(SELECT 2);", 2},
    };
    for (const auto& [sql, value] : single)
        EXPECT_EQ(connection.scalar(sql), value) << sql;

    // A statement may have the session read double quotes as names, in which a backslash escapes nothing.
    connection.execute("SET SESSION sql_mode = 'ANSI_QUOTES'");
    const QString hidden = R"(SELECT id FROM t WHERE 1 IN (SELECT 1 AS "a\"); CREATE TABLE y (y INT); SELECT 1 AS "b")";
    EXPECT_THAT([&] { connection.scalar(hidden); }, failsAs(Kind::Other, "second"));
    EXPECT_THAT(connection.tableNames(), ElementsAre("t"));
}

TEST_F(OdbcDriver, WhateverTheServersModeTheSessionReadsTextAsTheProgramWritesIt)
{
    for (const QString mode : {"NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "ANSI", "ORACLE", "MSSQL,NO_BACKSLASH_ESCAPES"}) {
        database.execute("SET GLOBAL sql_mode = '" + mode + "'");
        Connection connection;
        connection.setConnectionString(database.connectionString());
        connection.open();
        EXPECT_EQ(connection.scalar(R"(SELECT CONCAT("it\"s", 'it\'s'))"), R"(it"sit's)") << mode;
        EXPECT_EQ(connection.scalar("SELECT @@SESSION.sql_mode LIKE '%STRICT_ALL_TABLES%'"), 1) << mode;
    }
}

TEST_F(OdbcDriver, AnErrorThatQuotesAFormatIsReportedAsItStands)
{
    database.execute("CREATE TABLE t (id INT)");
    for (const QString name : {"%s%s%s%s%n", "%1$s%99$s"}) {
        const std::string quoted = name.toStdString();
        EXPECT_THAT([&] { database.execute("INSERT INTO t (`" + name + "`) VALUES (1)"); },
                    failsAs(Kind::Other, quoted));
        EXPECT_THAT([&] { database.scalar("SELECT `" + name + "` FROM t"); }, failsAs(Kind::Other, quoted));
    }
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM t"), 0);
}

TEST_F(OdbcDriver, ASlowQueryTimesOutAndTheConnectionLivesOn)
{
    EXPECT_THAT([&] { database.connection().query("SELECT SUM(seq % 3) FROM seq_1_to_100000000000", {}, rows, 1s); },
                failsAs(Kind::Busy));
    EXPECT_EQ(database.scalar("SELECT 1"), 1);
}

TEST_F(OdbcDriver, ACommitThatNeverArrivesIsAnError)
{
    database.execute("CREATE TABLE t (id INT)");
    Transaction transaction(database.connection());
    database.execute("INSERT INTO t VALUES (1)");
    database.server().kill();
    EXPECT_THAT([&] { transaction.commit(); }, failsAs(Kind::ConnectionLost));
}

TEST(OdbcLogin, ThePasswordIsCheckedAndNeverShown)
{
    const QString password = R"(a;b}"c'=d)";
    const MariaDbServer server("shop", password);
    const auto open = [&](const QString& attempt) {
        openOdbcDriver(QString("Provider=MySQLProv;Location=127.0.0.1;Port=%1;Data Source=shop;User ID=root;Password=")
                           .arg(server.port())
                       + ConnectionString::quoted(attempt));
    };
    EXPECT_NO_THROW(open(password));
    EXPECT_THAT([&] { open("hunter2"); }, failsAs(Kind::ConnectionLost, "Access denied"));
    EXPECT_THAT([&] { open("hunter2"); }, testing::Not(failsAs(Kind::ConnectionLost, "hunter2")));
}

TEST(OdbcLogin, AServerThatIsAbsentOrSilentGivesAReadableError)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString sqlServer = "Provider=SQLOLEDB.1;Initial Catalog=RMS;Password=secret;Persist Security Info=True;"
                              "User ID=sa;Data Source=127.0.0.1,%1";
    const QString mariaDb = "Driver={MariaDB Unicode};Server=127.0.0.1;Port=%1;UID=root";
    const std::pair<QString, std::string> cases[] = {
        {sqlServer.arg(unusedPort()), "Unable to connect"},
        {sqlServer.arg(silent.serverPort()) + ";Connect Timeout=1", "did not answer"},
        {mariaDb.arg(unusedPort()), "Can't connect"},
        {mariaDb.arg(silent.serverPort()) + ";Connect Timeout=1", "did not answer"},
        {"DSN=nowhere", "Data source name not found"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT([&] { openOdbcDriver(entry.first); }, failsAs(Kind::ConnectionLost, entry.second)) << entry.first;
}

} // namespace

} // namespace velmark::test
