#include "platform/data/connection.h"

#include "tests/platform/data/failure.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_database.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>

namespace velmark::test {

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Connections : public testing::TestWithParam<Engine>
{
protected:
    Connections() { database.execute("CREATE TABLE t (id INT PRIMARY KEY, words MEDIUMTEXT, bytes MEDIUMBLOB)"); }

    TestDatabase database{GetParam()};
    Connection& connection = database.connection();
};

INSTANTIATE_TEST_SUITE_P(, Connections, bothEngines(), engineName);

TEST_P(Connections, TextAndBytesComeBackUnchanged)
{
    const QString samples[] = {"",
                               R"(O'Neil "x" \ \' 100% _ :id ? ; -- /* {d})",
                               " Ünï Привет 水 😀 \r\n",
                               QString("a") + QChar(0) + "b",
                               QString(4096, 'x'),
                               QString(4097, 'x'),
                               "x" + QString("😀é").repeated(100'000)};
    for (int id = 0; const QString& text : samples) {
        SCOPED_TRACE(++id);
        const QByteArray bytes = id == 1 ? QByteArray() : text.toUtf8() + '\0' + '\xff';
        EXPECT_EQ(connection.execute("INSERT INTO t VALUES (:id, :words, :bytes)",
                                     {{"id", id}, {"words", text}, {"bytes", bytes}}),
                  1);
        RowStore rows;
        connection.query("SELECT words, bytes FROM t WHERE id = :id", {{"id", id}}, rows);
        EXPECT_TRUE(rows.column(0).value(0) == text) << rows.column(0).value(0).toString().left(80);
        EXPECT_EQ(rows.column(1).kind(0), ColumnStore::Kind::Blob);
        EXPECT_TRUE(rows.column(1).value(0) == bytes);
    }
}

TEST_P(Connections, ParametersOfEveryTypeArrive)
{
    database.execute("CREATE TABLE p (b BOOLEAN, n BIGINT, f DOUBLE, d DATE, t TIME, m DATETIME(3), z INT)");
    const QDate day(2024, 3, 31);
    connection.execute("INSERT INTO p VALUES (:b, :n, :f, :d, :t, :m, :z)",
                       {{"b", true},
                        {"n", 9007199254740993LL},
                        {"f", 0.1},
                        {"d", day},
                        {"t", QTime(23, 59, 58)},
                        {"m", QDateTime(day, QTime(2, 30, 0, 120), Qt::OffsetFromUTC, 3600)},
                        {"z", QVariant()}});
    EXPECT_THAT(database.rows("SELECT * FROM p"),
                ElementsAre("1|9007199254740993|0.1|2024-03-31|23:59:58|2024-03-31 02:30:00.120|NULL"));
}

TEST_P(Connections, ColonsInLiteralsNamesAndCommentsAreNoPlaceholders)
{
    EXPECT_THAT(database.rows("SELECT :a, ':a ? it''s :b' AS `x:y` /* :c ' */, :ab, :a -- :d '\n, :ab",
                              {{"a", 1}, {"ab", "two"}}),
                ElementsAre("1|:a ? it's :b|two|1|two"));
    EXPECT_EQ(connection.scalar("SELECT '12:30 :a ?'"), "12:30 :a ?");
    const QString backslash = GetParam() == Engine::MariaDb ? R"('\' :b\\')" : R"(''' :b\')";
    EXPECT_THAT(database.rows("SELECT " + backslash + ", :a", {{"a", 1}}), ElementsAre(R"(' :b\|1)"));
    EXPECT_THROW(connection.scalar("SELECT :missing, :a", {{"a", 1}}), DatabaseError);
}

TEST_P(Connections, ATransactionStoresAllOrNothing)
{
    {
        const Transaction abandoned(connection);
        connection.execute("INSERT INTO t (id) VALUES (1)");
    }
    {
        Transaction outer(connection);
        connection.execute("INSERT INTO t (id) VALUES (2)");
        {
            const Transaction abandoned(connection);
        }
        EXPECT_THROW(outer.commit(), DatabaseError);
    }
    Transaction outer(connection);
    Transaction inner(connection);
    connection.execute("INSERT INTO t (id) VALUES (3)");
    inner.commit();
    outer.commit();
    EXPECT_FALSE(connection.inTransaction());
    connection.execute("INSERT INTO t (id) VALUES (4)");

    connection.close();
    connection.open();
    EXPECT_THAT(database.rows("SELECT id FROM t ORDER BY id"), ElementsAre("3", "4"));
}

TEST_P(Connections, TablesAndKeysAreListed)
{
    database.execute("CREATE TABLE a_b (x INT, y INT, z INT UNIQUE, PRIMARY KEY (y, x))");
    database.execute("CREATE TABLE axb (n INT, code VARCHAR(5) NOT NULL UNIQUE)");
    database.execute("CREATE TABLE `дом's` (n INT)");
    database.execute("CREATE INDEX plain ON `дом's` (n)");
    database.execute("CREATE VIEW v AS SELECT id FROM t");
    if (GetParam() == Engine::MariaDb) {
        database.execute("CREATE DATABASE other");
        database.execute("CREATE TABLE other.axb (n INT PRIMARY KEY)");
    }
    EXPECT_THAT(connection.tableNames(), UnorderedElementsAre("t", "a_b", "axb", "дом's", "v"));
    EXPECT_THAT(connection.driver().keyColumns("a_b"), UnorderedElementsAre("y", "x"));
    EXPECT_THAT(connection.driver().keyColumns("axb"), ElementsAre("code"));
    EXPECT_THAT(connection.driver().keyColumns("дом's"), ElementsAre());
}

TEST_P(Connections, ErrorsHaveKindsAndNameTheirStatement)
{
    connection.execute("INSERT INTO t (id) VALUES (1)");
    EXPECT_THAT([&] { connection.execute("INSERT INTO t (id) VALUES (:id)", {{"id", 1}}); }, failsAs(Kind::Refused));
    EXPECT_THAT([&] { connection.scalar("SELECT * FROM nowhere"); },
                testing::AllOf(failsAs(Kind::Other, "nowhere"),
                               testing::Throws<DatabaseError>(
                                   testing::Property(&DatabaseError::statement, "SELECT * FROM nowhere"))));

    Connection other;
    other.setConnectionString(database.connectionString());
    other.open();
    const Transaction lock(other);
    other.execute("UPDATE t SET words = 'theirs'");
    EXPECT_THAT([&] { connection.execute("UPDATE t SET words = 'ours'", {}, 1s); }, failsAs(Kind::Busy));

    QSignalSpy disconnected(&connection, &Connection::afterDisconnect);
    connection.close();
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_THAT([&] { connection.scalar("SELECT 1"); }, failsAs(Kind::ConnectionLost));
}

TEST_P(Connections, AQueryIsOneStatementAndNothingAfterItRuns)
{
    // Nothing but the check stops what follows where the server runs batches and reads double quotes as names.
    Connection batches;
    if (GetParam() == Engine::MariaDb) {
        database.execute("SET GLOBAL sql_mode = 'ANSI'");
        batches.setConnectionString(database.connectionString() + ";OPTION=67108864");
    } else {
        batches.setConnectionString(database.connectionString());
    }
    batches.open();
    RowStore rows;
    for (const QString tail : {"; CREATE TABLE x (y); SELECT 1 WHERE 1=1", ";DROP TABLE t", "; SELECT 2",
                               R"( AND 1 IN (SELECT 1 AS "a\"); CREATE TABLE y3 (y INT); SELECT 1 AS "b")"}) {
        const QString sql = "SELECT id FROM t WHERE 1=1" + tail;
        EXPECT_THROW(batches.query(sql, {}, rows), DatabaseError) << sql;
        EXPECT_THROW(batches.query(sql + " AND id = :id", {{"id", 1}}, rows), DatabaseError) << sql;
    }
    EXPECT_THAT(connection.tableNames(), ElementsAre("t"));

    // Blanks, comments and a closing semicolon are no statement.
    EXPECT_EQ(connection.scalar("SELECT 1; -- one\n /* two */ ;  "), 1);
    if (GetParam() == Engine::Sqlite) {
        connection.execute("CREATE TABLE x (y); INSERT INTO x VALUES (1); INSERT INTO x VALUES (2)");
        EXPECT_EQ(connection.scalar("SELECT COUNT(*) FROM x"), 2);
    }
}

TEST(SqliteFile, WhatIsNoDatabaseIsRefusedAndLeftAlone)
{
    const Sandbox sandbox;
    const QByteArray letter = QByteArray("Dear Sir, ").repeated(100);
    QFile file(sandbox.path("letter.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    file.write(letter);

    for (const QString& path : {file.fileName(), sandbox.path("absent"), sandbox.path("home"), QString()}) {
        Connection connection;
        connection.setConnectionString("Provider=SQLite;Data Source=" + path);
        EXPECT_THROW(connection.open(), DatabaseError) << path;
        EXPECT_FALSE(connection.isOpen());
    }
    file.seek(0);
    EXPECT_EQ(file.readAll(), letter);
    EXPECT_FALSE(QFile::exists(sandbox.path("absent")));
}

} // namespace

} // namespace velmark::test
