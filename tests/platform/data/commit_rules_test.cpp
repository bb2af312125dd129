#include "tests/platform/data/shop_fixture.h"
#include "tests/support/cutting_proxy.h"
#include "tests/support/forwarding_driver.h"

#include <map>

namespace velmark::test {

namespace {

using Status = DataSet::StatusFilter;
using testing::Pair;

using CommitRules = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, CommitRules, bothEngines(), engineName);

/// Adds up the rows that the runs of each statement affected, by its text.
class CountingDriver : public ForwardingDriver
{
public:
    CountingDriver(std::unique_ptr<Driver> real, std::map<QString, qint64>& affected)
        : ForwardingDriver(std::move(real))
        , m_affected(affected)
    {}

    std::unique_ptr<Statement> prepare(const QString& sql, std::chrono::seconds timeout) override
    {
        return std::make_unique<Counted>(ForwardingDriver::prepare(sql, timeout), m_affected[sql]);
    }

private:
    struct Counted : ForwardingStatement
    {
        Counted(std::unique_ptr<Statement> real, qint64& affected)
            : ForwardingStatement(std::move(real))
            , affected(affected)
        {}
        qint64 execute(std::span<const QVariant> parameters) override
        {
            const qint64 rows = ForwardingStatement::execute(parameters);
            affected += rows;
            return rows;
        }

        qint64& affected;
    };

    std::map<QString, qint64>& m_affected;
};

/// Each table of a row is written by the UPDATE that compares the values read, which takes them in the order of its
/// "?"s: in any other, it would reach no row and leave the work to the slower road. (Not a FLOAT on MariaDB, which
/// does not hold the 9.99 that it reads.)
TEST_P(CommitRules, ARowThatNobodyChangedIsWrittenByOneComparingUpdateForEachTable)
{
    std::map<QString, qint64> affected;
    connection.close();
    connection.setDriverFactory(
        [&](const QString& text) { return std::make_unique<CountingDriver>(openDriver(text), affected); });
    connection.open();
    const auto comparingUpdates = [&] {
        qint64 rows = 0;
        for (const auto& [sql, count] : affected)
            rows += sql.startsWith("UPDATE") && sql.contains(" AND (") ? count : 0;
        return rows;
    };

    reopen(items.commandText());
    change(1, "name", "Axe");
    change(1, "cost", "3.25");
    change(1, "stock", 11);
    change(1, "added", QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    change(1, "notes", "sharp");
    change(2, "cost", "0.75");
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_EQ(comparingUpdates(), 2);

    openJoin();
    affected.clear();
    change(1, "title", "Anvil 2");
    change(1, "stock", 12);
    change(1, "brand", "Ours");
    change(1, "shown", false);
    change(1, "rating", 4);
    change(2, "brand", "Theirs");
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_EQ(comparingUpdates(), 3);
    EXPECT_THAT(till.rows("SELECT name, stock, brand, shown, rating FROM item JOIN web ON item_id = id WHERE id < 3"),
                ElementsAre("Anvil 2|12|Ours|0|4", "Bolt|20|Theirs|0|NULL"));
}

/// The till writes through the same driver, as our own earlier commit would have.
TEST_P(CommitRules, ARowThatAlreadyHoldsTheNewValuesIsWrittenNotAConflict)
{
    const std::pair<QString, QVariant> cases[] = {
        {"name", "Axe"},   {"price", 3},  {"cost", "2.50"},
        {"notes", "Ours"}, {"stock", 12}, {"added", QDate(2020, 2, 29)},
    };
    for (const auto& [field, value] : cases) {
        items.requery();
        change(1, field, value);
        const QVariant ours = items[field].value();
        if (field != "stock") // A column that nobody touched, beside one that already holds our value.
            change(1, "stock", 11);
        till.execute("UPDATE item SET " + field + " = :value WHERE id = 1", {{"value", ours}});
        const QStringList theirs = stored(field);
        EXPECT_THAT(commit(), Pair(1, 0)) << field;
        EXPECT_EQ(stored(field), theirs) << field;
        EXPECT_EQ(items.pendingCount(), 0);
        till.execute("UPDATE item SET stock = 10");
    }

    openJoin();
    change(2, "title", "Bolt 2");
    change(2, "brand", "Ours");
    till.execute("UPDATE item SET name = 'Bolt 2' WHERE id = 2");
    till.execute("UPDATE web SET brand = 'Ours' WHERE item_id = 2");
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(under(Status::Written, "title"), ElementsAre("Bolt 2"));
}

TEST_P(CommitRules, ARowThatHoldsSomeOfOurValuesAndSomeoneElsesIsAConflictLeftAlone)
{
    change(3, "name", "Chain 2");
    change(3, "stock", 31);
    till.execute("UPDATE item SET name = 'Chain 2', stock = 99 WHERE id = 3");
    EXPECT_THAT(commit(), Pair(0, 1));
    EXPECT_THAT(stored("name, stock").last(), "Chain 2|99");

    openJoin();
    change(1, "title", "Axe");
    change(1, "brand", "Ours");
    till.execute("UPDATE web SET brand = 'Theirs' WHERE item_id = 1");
    till.execute("UPDATE item SET name = 'Axe' WHERE id = 1");
    EXPECT_THAT(commit(), Pair(0, 1));
    EXPECT_THAT(till.rows("SELECT name, brand FROM item JOIN web ON item_id = id WHERE id = 1"),
                ElementsAre("Axe|Theirs"));
}

/// Each engine compares by its own rules, some of which none of ours may follow.
TEST_P(CommitRules, NoRuleOfTheEngineHidesAChange)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    till.execute(sqlite ? "CREATE TABLE m (id INT PRIMARY KEY, d DOUBLE, big BIGINT, word VARCHAR(9) COLLATE NOCASE, "
                          "trimmed VARCHAR(9) COLLATE RTRIM, loose)"
                        : "CREATE TABLE m (id INT PRIMARY KEY, d DOUBLE, big BIGINT, word VARCHAR(9) CHARACTER SET "
                          "latin1, trimmed VARCHAR(9) COLLATE utf8mb4_general_ci, loose VARCHAR(9))");
    till.execute("INSERT INTO m VALUES (1, 0.3, 9007199254740993, 'Acme', 'Acme', '10')");
    if (sqlite)
        till.execute("UPDATE m SET loose = 10");
    reopen("SELECT * FROM m");

    const std::pair<QString, QString> cases[] = {
        {"d", "0.30000000000000004"}, {"big", "9007199254740992"}, {"word", "'ACME'"},
        {"word", "'Acme '"},          {"trimmed", "'Acme '"},      {"loose", sqlite ? "10.0" : "'10 '"},
    };
    for (const auto& [field, theirs] : cases) {
        items.requery();
        change(1, field, QVariant());
        till.execute("UPDATE m SET " + field + " = " + theirs);
        EXPECT_THAT(commit(), Pair(0, 1)) << field << " = " << theirs;
        EXPECT_NE(till.rows("SELECT " + field + " IS NULL FROM m"), QStringList("1"));
    }
}

TEST_P(CommitRules, AValueStoredAgainInEitherTableOfAJoinIsWritten)
{
    openJoin();
    change(1, "title", "Axe");
    change(1, "brand", "Acme");
    change(2, "title", "Bolt");
    change(2, "brand", "Ours");
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_THAT(till.rows("SELECT name, brand FROM item JOIN web ON item_id = id ORDER BY id"),
                ElementsAre("Axe|Acme", "Bolt|Ours", "Chain|Zenith"));
}

TEST_P(CommitRules, WhatAWrittenRowIsTakenToHoldIsWhatTheDatabaseHolds)
{
    till.execute("ALTER TABLE item ADD COLUMN code CHAR(6)");
    // SQLite gives the type STRING numeric affinity, which makes "007" the number 7.
    till.execute(GetParam() == Engine::Sqlite ? "ALTER TABLE item ADD COLUMN ref STRING"
                                              : "ALTER TABLE item ADD COLUMN ref VARCHAR(9)");
    reopen(items.commandText());
    const std::pair<QString, QVariant> cases[] = {
        {"code", "AB  "}, {"ref", "007"},  {"name", "Axe  "}, {"notes", "水 😀 "},
        {"stock", 7},     {"price", 2.25}, {"cost", "3.10"},  {"added", QDate(2024, 2, 29)},
    };
    // One column at a time, since a row is read back whole when one of its values might have changed.
    for (const auto& [field, value] : cases) {
        change(2, field, value);
        EXPECT_THAT(commit(), Pair(1, 0));
        DataSet fresh(till.connection(), items.commandText());
        fresh.open();
        EXPECT_EQ(items.record(1).value(field), fresh.record(1).value(field)) << field;
    }
}

using SqliteText = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, SqliteText, testing::Values(Engine::Sqlite), engineName);

TEST_P(SqliteText, AHalfOfASurrogatePairIsStoredAsAQuestionMarkAndNoConflict)
{
    const char16_t broken[] = {u'a', 0xd800, u'b', 0xdc00};
    change(2, "notes", QString::fromUtf16(broken, std::size(broken)));
    change(3, "notes", QString::fromUtf16(broken, 2));
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_THAT(till.rows("SELECT hex(notes) FROM item WHERE id > 1 ORDER BY id"), ElementsAre("613F623F", "613F"));
    EXPECT_EQ(items.record(1).value("notes"), "a?b?");

    change(2, "notes", "whole");
    EXPECT_THAT(commit(), Pair(1, 0));
}

/// A till that writes in its code page: "Zürich" in Latin-1, which decodes as "Z\uFFFDrich", as other bytes do.
TEST_P(SqliteText, ATextThatIsNotUtf8IsComparedAsTheBytesThatTheDatabaseHolds)
{
    const QString replaced = QString("Z%1rich").arg(QChar(QChar::ReplacementCharacter));
    const char* read = "5AFC72696368";
    struct Case
    {
        const char* theirs; // Hex, or nothing when the till leaves the row alone.
        QString ours;
        bool conflict;
    };
    const Case cases[] = {
        {nullptr, "Zurich", false},
        {"5AE472696368", "Zurich", true},
        {"5AEFBFBD72696368", "Zurich", true},
        {"5AE472696368", replaced, true},
        {nullptr, replaced, false},
        {read, "Zurich", false},
        {"EFBBBF5A7572696368", "Zurich", true}, // UTF-8 with a byte order mark, which decoding drops.
    };
    till.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20), stock INT)");
    for (const Case& test : cases) {
        till.execute("DELETE FROM t");
        till.execute(QString("INSERT INTO t VALUES (1, CAST(x'%1' AS TEXT), 5)").arg(read));
        reopen("SELECT * FROM t");
        EXPECT_EQ(items.record(0).value("name"), replaced);
        change(1, "name", test.ours);
        if (test.theirs)
            till.execute(QString("UPDATE t SET name = CAST(x'%1' AS TEXT)").arg(test.theirs));
        const QString expected = test.conflict ? QString(test.theirs) : test.ours.toUtf8().toHex().toUpper();
        EXPECT_THAT(commit(), Pair(!test.conflict, test.conflict)) << test.theirs << " " << test.ours;
        EXPECT_EQ(till.rows("SELECT hex(name) FROM t"), QStringList(expected)) << test.theirs << " " << test.ours;
    }

    // A row written at once, on the same roads.
    items.setWriteMode(DataSet::WriteMode::Immediate);
    till.execute(QString("UPDATE t SET name = CAST(x'%1' AS TEXT), stock = 5").arg(read));
    reopen("SELECT * FROM t");
    change(1, "stock", 6);
    change(1, "name", "Zurich");
    EXPECT_THAT(till.rows("SELECT hex(name), stock FROM t"), ElementsAre("5A7572696368|6"));
    till.execute(QString("UPDATE t SET name = CAST(x'%1' AS TEXT)").arg(read));
    reopen("SELECT * FROM t");
    till.execute("UPDATE t SET name = CAST(x'5AE472696368' AS TEXT)");
    EXPECT_THAT([&] { change(1, "name", "Zurich"); }, failsAs(Kind::Conflict));
    items.cancel();
    EXPECT_EQ(till.rows("SELECT hex(name) FROM t"), QStringList("5AE472696368"));
}

TEST_P(SqliteText, RowsKeyedByTextsThatAreNotUtf8AreWrittenAndKnownAgain)
{
    // Both keys read as "\uFFFD1".
    till.execute("CREATE TABLE k (code VARCHAR(9) PRIMARY KEY, stock INT, label VARCHAR(9))");
    till.execute(
        "INSERT INTO k VALUES (CAST(x'FC31' AS TEXT), 1, CAST(x'FC' AS TEXT)), (CAST(x'E431' AS TEXT), 2, '')");
    reopen("SELECT * FROM k");
    for (const int row : {0, 1}) {
        items.moveTo(row);
        items.edit();
        items["stock"].setValue(10 * (row + 1));
        items.post();
    }
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_THAT(till.rows("SELECT hex(code), stock FROM k ORDER BY stock"), ElementsAre("FC31|10", "E431|20"));
    items.requery();
    EXPECT_THAT(under(Status::Written, "stock"), ElementsAre("10", "20"));

    // What the rows are known to hold now is their bytes too.
    items.first();
    items.edit();
    items["label"].setValue("ours");
    items.post();
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(till.rows("SELECT label FROM k ORDER BY stock"), ElementsAre("ours", ""));
}

/// The parts of a key are told apart whatever their texts hold, and a text from a text held as its bytes.
TEST_P(SqliteText, RowsKeyedByTextsThatLookAlikeWhenJoinedAreKnownAgain)
{
    const struct
    {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"U+0000 within the parts", "('é' || char(0) || 'x', 'y')", "('é', 'x' || char(0) || 'y')"},
        {"a text that reads as another's bytes", "(CAST(x'FC31' AS TEXT), '')", "('\uFFFD' || 'fc31', '')"},
    };
    till.execute("CREATE TABLE k (a VARCHAR(9), b VARCHAR(9), stock INT, PRIMARY KEY (a, b))");
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        till.execute("DELETE FROM k");
        till.execute(QString("INSERT INTO k (a, b) VALUES %1, %2").arg(check.first, check.second));
        till.execute("UPDATE k SET stock = rowid");
        reopen("SELECT * FROM k ORDER BY stock");
        items.last();
        items.edit();
        items["stock"].setValue(20);
        items.post();
        items.requery();
        EXPECT_THAT(texts(items, "stock"), ElementsAre("1", "20"));
        EXPECT_THAT(commit(), Pair(1, 0));
        EXPECT_THAT(till.rows("SELECT stock FROM k ORDER BY rowid"), ElementsAre("1", "20"));
    }
}

/// Read again after the commit, a row is known to hold its cells as their bytes, and sorts by them as a fresh read
/// does: with a byte order mark, "5" is no number.
TEST_P(SqliteText, ARowKnownToHoldATextAsItsBytesSortsAsAFreshReadSortsIt)
{
    till.execute("CREATE TABLE n (id INTEGER PRIMARY KEY, label VARCHAR(9), qty INT)");
    till.execute("INSERT INTO n VALUES (1, 'a', CAST(x'EFBBBF35' AS TEXT)), (2, 'b', 3), (3, 'c', 7)");
    reopen("SELECT * FROM n");
    change(1, "label", "ours");
    ASSERT_THAT(commit(), Pair(1, 0));
    items.requery();
    DataSet fresh(connection, items.commandText());
    fresh.open();
    for (const char* order : {"qty", "qty DESC"}) {
        for (DataSet* list : {&items, &fresh})
            list->setSort(order);
        EXPECT_EQ(texts(items, "id"), texts(fresh, "id")) << order;
    }
}

TEST_P(SqliteText, TextsOfEveryLengthAreWrittenWhole)
{
    // A long text after a short one, and a short one after it, in the same statement.
    const QString texts[] = {"ü", QString("Zürich ").repeated(200'000), "", "Ende"};
    for (const QString& text : texts) {
        change(3, "notes", text);
        EXPECT_THAT(commit(), Pair(1, 0));
        EXPECT_EQ(till.rows("SELECT typeof(notes) || ':' || notes FROM item WHERE id = 3"),
                  QStringList{"text:" + text});
    }
}

using MariaDbText = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, MariaDbText, testing::Values(Engine::MariaDb), engineName);

/// The server gives "?" for a byte that the column's character set lacks, so 0xFC and 0xE4 read the same there.
TEST_P(MariaDbText, ATextThatTheServerCannotConvertIsComparedAsTheBytesThatItHolds)
{
    till.execute("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) CHARACTER SET ascii, "
                 "word VARCHAR(20) CHARACTER SET latin1)");
    till.execute("INSERT INTO t VALUES (1, CAST(x'5AFC' AS CHAR CHARACTER SET ascii), 'Größe?')");
    reopen("SELECT * FROM t");
    EXPECT_EQ(items.record(0).value("name"), "Z?");
    change(1, "name", "Zurich");
    till.execute("UPDATE t SET name = CAST(x'5AE4' AS CHAR CHARACTER SET ascii)");
    EXPECT_THAT(commit(), Pair(0, 1));
    EXPECT_EQ(till.rows("SELECT hex(name) FROM t"), QStringList("5AE4"));

    // The conflict read the row's bytes, and the same change is written while they stay.
    change(1, "name", "Zurich");
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_EQ(till.rows("SELECT name FROM t"), QStringList("Zurich"));

    // A question mark that the column holds is no sign of a character lost.
    change(1, "word", "Size");
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_EQ(till.rows("SELECT word FROM t"), QStringList("Size"));
}

/// The list is read again after each commit, which gives the text and not the bytes that the conflict read.
TEST_P(MariaDbText, TheBytesThatAConflictReadOutlastTheListReadAgain)
{
    const struct
    {
        const char* name;
        /// The till's write after the conflict, before and after the list is read again: hex, or nothing.
        const char* before;
        const char* after;
        bool conflict;
    } cases[] = {
        {"nobody touches the row", nullptr, nullptr, false},
        {"the till writes other bytes that read the same", nullptr, "5AFC", true},
        {"the till writes them before the list is read", "5AFC", nullptr, true},
        {"the till writes a text that reads otherwise", "5A6F6F", nullptr, false},
    };
    till.execute("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(20) CHARACTER SET ascii)");
    const auto tillWrites = [&](const char* hex) {
        if (hex)
            till.execute(QString("UPDATE t SET name = CAST(x'%1' AS CHAR CHARACTER SET ascii) WHERE id = 1").arg(hex));
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        till.execute("DELETE FROM t");
        till.execute("INSERT INTO t VALUES (1, CAST(x'5AFC' AS CHAR CHARACTER SET ascii)), (2, 'Za')");
        reopen("SELECT * FROM t ORDER BY id");
        change(1, "name", "Zurich");
        tillWrites("5AE4");
        ASSERT_THAT(commit(), Pair(0, 1));

        // Meanwhile the row shows and sorts as a fresh read gives it.
        EXPECT_EQ(items.record(0).value("name"), "Z?");
        DataSet fresh(connection, items.commandText());
        fresh.open();
        for (DataSet* list : {&items, &fresh})
            list->setSort("name");
        EXPECT_EQ(texts(items, "id"), texts(fresh, "id"));
        items.setSort("");

        tillWrites(check.before);
        items.requery();
        tillWrites(check.after);
        change(1, "name", "Zurich");
        EXPECT_THAT(commit(), Pair(!check.conflict, check.conflict));
        const char* theirs = check.after ? check.after : check.before ? check.before : "5AE4";
        EXPECT_EQ(till.rows("SELECT hex(name) FROM t WHERE id = 1"),
                  QStringList(check.conflict ? theirs : "5A7572696368"));
    }
}

/// The server gives "?" for a till's byte 0xFC, so that row's key reads as the text 'Z?', which is another row's key.
/// Either row is then a conflict, since neither can be told from the other.
TEST_P(MariaDbText, NoRowIsWrittenByAKeyThatReadsAsAnotherRowsKey)
{
    // (code, part, n, stock), n telling the rows apart.
    const QString tills = "(CAST(x'5AFC' AS CHAR CHARACTER SET ascii), 'x', 1, 1)";
    const QString literal = "('Z?', 'x', 2, 1)";
    const QString both = tills + ", " + literal;
    const struct
    {
        const char* name;
        const char* key;
        QString rows;
        int edited;
        bool removed;
        bool written;
        /// hex(code)|part|stock by n.
        const char* after;
    } cases[] = {
        {"a till's bytes beside the text that they read as", "code", both, 1, false, false, "5AFC|x|1 5A3F|x|1"},
        {"and the text's row holds the new value", "code", tills + ", ('Z?', 'x', 2, 7)", 1, false, false,
         "5AFC|x|1 5A3F|x|7"},
        {"the till's row beside the text's, deleted", "code", both, 1, true, false, "5AFC|x|1 5A3F|x|1"},
        {"the text's row beside the till's", "code", both, 2, false, false, "5AFC|x|1 5A3F|x|1"},
        {"the text's row alone", "code", literal, 2, false, true, "5A3F|x|7"},
        {"the text's row alone, deleted", "code", literal, 2, true, true, ""},
        {"the till's row alone", "code", tills, 1, false, false, "5AFC|x|1"},
        {"a key of two columns", "part, code", both, 1, false, false, "5AFC|x|1 5A3F|x|1"},
        {"a key of two columns whose other part tells the rows apart", "code, part", tills + ", ('Z?', 'y', 2, 1)", 2,
         false, true, "5AFC|x|1 5A3F|y|7"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        till.execute("DROP TABLE IF EXISTS k");
        till.execute(QString("CREATE TABLE k (code VARCHAR(9) CHARACTER SET ascii, part VARCHAR(9), n INT, stock INT, "
                             "PRIMARY KEY (%1))")
                         .arg(check.key));
        till.execute("INSERT INTO k VALUES " + check.rows);
        reopen("SELECT * FROM k ORDER BY n");
        ASSERT_TRUE(items.locate("n", check.edited));
        ASSERT_EQ(items["code"].value(), "Z?");
        if (check.removed) {
            items.remove();
        } else {
            items.edit();
            items["stock"].setValue(7);
            items.post();
        }
        EXPECT_THAT(commit(), Pair(check.written, !check.written));
        EXPECT_EQ(till.rows("SELECT hex(code), part, stock FROM k ORDER BY n"),
                  QString(check.after).split(' ', Qt::SkipEmptyParts));
        if (!check.written && !check.removed) {
            EXPECT_THAT(under(Status::Conflicting, "n"), ElementsAre(QString::number(check.edited)));
        }
    }
}

using SqliteJoin = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, SqliteJoin, testing::Values(Engine::Sqlite), engineName);

/// The update of the first table also checks the other's row, in a subquery of its own.
TEST_P(SqliteJoin, ADateWrittenWithTheOtherTableOfTheRowKeepsTheFormOfItsColumn)
{
    till.execute("ALTER TABLE item ADD COLUMN sold DATE");
    till.execute("UPDATE item SET sold = '2024-01-31'");
    items.defineKey({"item", {{"id", "id"}}});
    items.defineKey({"web", {{"item_id", "id"}}});
    reopen("SELECT i.id, i.sold, w.brand FROM item i JOIN web w ON w.item_id = i.id ORDER BY i.id");
    for (const char* brand : {"Ours", "Ours again"}) {
        change(1, "sold", QDateTime({2024, 10, 7}, {15, 30}, Qt::UTC));
        change(1, "brand", brand);
        EXPECT_THAT(commit(), Pair(1, 0));
    }
    EXPECT_THAT(till.rows("SELECT sold, brand FROM item JOIN web ON item_id = id WHERE id = 1"),
                ElementsAre("2024-10-07|Ours again"));
}

using LostReply = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, LostReply, testing::Values(Engine::MariaDb), engineName);

TEST_P(LostReply, ACommitThatTheServerTookIsNotRefusedAsConflictsWhenItIsTriedAgain)
{
    CuttingProxy proxy(till.server().port());
    connection.close();
    connection.setConnectionString(
        QString(till.connectionString())
            .replace(QString("Port=%1").arg(till.server().port()), QString("Port=%1").arg(proxy.port())));
    connection.open();
    for (const int id : {1, 2, 3})
        change(id, "stock", 100 + id);
    change(2, "price", 2.5);

    proxy.cutAfterNextCommit();
    EXPECT_THAT([&] { items.updateBatch(); }, failsAs(Kind::ConnectionLost));
    ASSERT_TRUE(proxy.hasCut());
    EXPECT_EQ(items.pendingCount(), 3);
    EXPECT_THAT(stored("stock, price"), ElementsAre("101|9.99", "102|2.5", "103|NULL"));

    connection.close();
    connection.open();
    EXPECT_THAT(commit(), Pair(3, 0));
    EXPECT_EQ(items.pendingCount(), 0);
}

} // namespace

} // namespace velmark::test
