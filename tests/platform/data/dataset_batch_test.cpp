#include "tests/platform/data/shop_fixture.h"

namespace velmark::test {

namespace {

using namespace std::chrono_literals;
using Status = DataSet::StatusFilter;
using testing::Pair;

using Batch = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, Batch, bothEngines(), engineName);

TEST_P(Batch, NothingIsWrittenOrLockedUntilTheBatchIsApplied)
{
    change(1, "stock", 11);
    change(2, "name", R"(O'B \ 5% :id ? 水😀)");
    items.moveTo(2);
    items.remove();
    add("Drill");
    EXPECT_EQ(items.pendingCount(), 4);
    EXPECT_EQ(till.execute("UPDATE item SET price = 5 WHERE id = 1"), 1);
    EXPECT_THAT(stored("name"), ElementsAre("Anvil", "Bolt", "Chain"));

    EXPECT_THAT(commit(), Pair(4, 0));
    EXPECT_EQ(items.pendingCount(), 0);
    EXPECT_THAT(stored("name, stock, price"),
                ElementsAre("Anvil|11|5", R"(O'B \ 5% :id ? 水😀|20|0.1)", "Drill|NULL|NULL"));
}

TEST_P(Batch, CancellingRestoresWhatWasRead)
{
    change(1, "stock", 11);
    change(2, "stock", 21);
    items.cancelRowUpdates();
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "20", "30"));
    add("Drill");
    items.cancelRowUpdates();
    EXPECT_EQ(items.recordCount(), 3);

    add("Drill");
    items.moveTo(2);
    items.remove();
    items.edit();
    items["stock"].setValue(99);
    items.cancelBatch();
    EXPECT_THAT(texts(items, "stock"), ElementsAre("10", "20", "30"));
    EXPECT_THAT(commit(), Pair(0, 0));
}

TEST_P(Batch, RowsThatOthersChangedAreKeptAsConflictsAndTheRestIsWritten)
{
    for (int id : {1, 2, 3})
        change(id, "stock", 100 + id);
    till.execute("UPDATE item SET stock = 9 WHERE id = 1");
    till.execute("DELETE FROM item WHERE id = 3");

    EXPECT_THAT(commit(), Pair(1, 2));
    EXPECT_THAT(stored("stock"), ElementsAre("9", "102"));
    for (int round = 0; round < 2; ++round) {
        items.requery();
        EXPECT_THAT(texts(items, "stock"), ElementsAre("9", "102"));
        EXPECT_THAT(under(Status::Conflicting, "stock"), ElementsAre("101", "103"));
        EXPECT_THAT(under(Status::Written, "name"), ElementsAre("Bolt"));
        EXPECT_EQ(items.pendingCount(), 0);
    }

    change(1, "stock", 8);
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(stored("stock"), ElementsAre("8", "102"));
    EXPECT_THAT(under(Status::Conflicting, "name"), ElementsAre("Chain"));
}

TEST_P(Batch, TheSlightestChangeByOthersIsAConflict)
{
    const std::tuple<QString, QString, QVariant> cases[] = {
        {"name", "'ANVIL'", "Axe"},
        {"name", "'ANVIL '", "Axe"},
        {"notes", "''", "ours"},
        {"notes", "NULL", "ours"},
        {"price", "9.991", 5},
        {"cost", "1.5001", 5},
        {"added", "'2024-03-31 02:30:01'", QDate(2020, 1, 1)},
    };
    for (const auto& [field, theirs, ours] : cases) {
        items.requery();
        change(1, field, ours);
        till.execute("UPDATE item SET " + field + " = " + theirs + " WHERE id = 1");
        const QStringList before = stored(field);
        EXPECT_THAT(commit(), Pair(0, 1)) << field << " = " << theirs;
        EXPECT_EQ(stored(field), before);
    }
}

TEST_P(Batch, OurOwnWritesAreNeverConflicts)
{
    const QString longText = QString("Long 水 ").repeated(20'000);
    const QDateTime moment({2024, 1, 2}, {3, 4, 5, 678}, Qt::UTC);
    // The database rounds several of these.
    const std::pair<QString, QVariantList> cases[] = {
        {"price", {9.99, 1.23456789012, 0.1, QVariant(), 3, 16777217}},
        {"cost", {"1.5", "0.123456", 7, QVariant(), "2.50"}},
        {"notes", {QVariant(), longText, longText, longText + ' ', "", "007", QVariant()}},
        {"added", {moment, moment, QDate(2020, 2, 29), QVariant(), moment}},
    };
    for (const bool requeries : {false, true}) {
        for (const auto& [field, values] : cases) {
            for (const QVariant& value : values) {
                change(1, field, value);
                EXPECT_EQ(commit().second, 0) << field << " = " << value.toString().left(30);
                if (requeries)
                    items.requery();
            }
        }
    }
    EXPECT_THAT(stored("cost + 0e0").first(), "2.5");
}

TEST_P(Batch, AJoinedRowIsWrittenToAllItsTablesOrToNone)
{
    openJoin();
    for (int id : {1, 2, 3}) {
        change(id, "title", QString("Item %1").arg(id));
        change(id, "brand", "Ours");
    }
    till.execute("UPDATE web SET brand = 'Theirs' WHERE item_id = 1");
    till.execute("UPDATE item SET name = 'Theirs' WHERE id = 2");

    EXPECT_THAT(commit(), Pair(1, 2));
    EXPECT_THAT(till.rows("SELECT name, brand FROM item JOIN web ON item_id = id ORDER BY id"),
                ElementsAre("Anvil|Theirs", "Theirs|NULL", "Item 3|Ours"));
}

TEST_P(Batch, AnEditWithNoRowToGoToIsNotReportedAsWritten)
{
    till.execute("DELETE FROM web WHERE item_id = 2");
    openJoin();
    change(2, "brand", "Ours");
    EXPECT_THAT(commit(), Pair(0, 1));
}

TEST_P(Batch, AKeyThatFitsSeveralRowsChangesNone)
{
    till.execute("CREATE TABLE tag (id INT, word VARCHAR(9))");
    till.execute("INSERT INTO tag VALUES (1, 'a'), (1, 'a')");
    items.defineKey({"tag", {{"id", "id"}}});
    reopen("SELECT * FROM tag");
    change(1, "word", "b");
    EXPECT_THROW(items.updateBatch(), DatabaseError);
    items.remove();
    EXPECT_THROW(items.updateBatch(), DatabaseError);
    EXPECT_THAT(till.rows("SELECT word FROM tag"), ElementsAre("a", "a"));
}

TEST_P(Batch, ARefusedValueWritesNothingAndShowsItsRow)
{
    openJoin();
    change(1, "stock", 11);
    change(2, "stock", 21);
    change(2, "rating", 6);
    change(3, "stock", 31);

    EXPECT_THAT([&] { items.updateBatch(); }, failsAs(Kind::Refused));
    EXPECT_THAT(stored("stock"), ElementsAre("10", "20", "30"));
    EXPECT_EQ(items.pendingCount(), 3);
    EXPECT_EQ(items["id"].asInteger(), 2);

    items.cancelRowUpdates();
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_THAT(stored("stock"), ElementsAre("11", "20", "31"));
}

TEST_P(Batch, ALockedDatabaseLeavesTheEditsPending)
{
    items.setTimeout(1s);
    reopen(items.commandText());
    change(1, "stock", 11);
    change(2, "stock", 21);
    {
        const Transaction lock(till.connection());
        till.execute("UPDATE item SET price = 1 WHERE id = 2");
        EXPECT_THAT([&] { items.updateBatch(); }, failsAs(Kind::Busy));
    }
    EXPECT_THAT(stored("stock"), ElementsAre("10", "20", "30"));
    EXPECT_THAT(commit(), Pair(2, 0));
}

TEST_P(Batch, EditsOutliveTheConnection)
{
    change(1, "stock", 11);
    if (GetParam() == Engine::MariaDb)
        till.breakConnections();
    else
        connection.close();

    EXPECT_THAT([&] { items.updateBatch(); }, failsAs(Kind::ConnectionLost));
    EXPECT_THAT([&] { items.requery(); }, failsAs(Kind::ConnectionLost));
    change(2, "stock", 21);
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "21", "30"));

    connection.close();
    connection.open();
    items.requery();
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_THAT(stored("stock"), ElementsAre("11", "21", "30"));
}

TEST_P(Batch, ARequeryKeepsPendingEditsOnTheirRowsAndStillSeesConflicts)
{
    items.setSort("name DESC");
    change(1, "stock", 11);
    add("Drill");
    items.locate("id", 3);
    items.remove();
    change(2, "stock", 21);
    till.execute("INSERT INTO item (id, name, stock) VALUES (-1, 'Zip', 5)");
    till.execute("UPDATE item SET stock = 9, name = 'Awl' WHERE id = 1");

    items.requery();
    EXPECT_EQ(items["id"].asInteger(), 2);
    EXPECT_THAT(texts(items, "name"), ElementsAre("Zip", "Drill", "Bolt", "Awl"));
    EXPECT_THAT(texts(items, "stock"), ElementsAre("5", "", "21", "11"));
    EXPECT_THAT(commit(), Pair(3, 1));
    EXPECT_THAT(stored("name, stock"), ElementsAre("Zip|5", "Awl|9", "Bolt|21", "Drill|NULL"));
}

TEST_P(Batch, AnEditCancelledAfterARequeryGivesWayToTheFreshValue)
{
    change(1, "stock", 11);
    change(2, "stock", 21);
    till.execute("UPDATE item SET stock = 9");
    items.requery();
    items.requery();
    items.cancelRowUpdates();
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "9", "9"));
    change(2, "stock", 8);
    EXPECT_THAT(commit(), Pair(1, 1));
    EXPECT_THAT(stored("stock"), ElementsAre("9", "8", "9"));
}

TEST_P(Batch, AKeyThatIsUsedAgainBelongsToTheNewRow)
{
    items.last();
    items.remove();
    commit();
    items.requery();
    add("Drill");
    items.edit();
    items["id"].setValue(3);
    commit();
    items.requery();
    change(3, "stock", 1);
    items.requery();
    EXPECT_THAT(texts(items, "name"), ElementsAre("Anvil", "Bolt", "Drill"));
}

TEST_P(Batch, ARequeryThatBringsOtherColumnsChangesNothing)
{
    reopen("SELECT id, stock FROM item");
    change(1, "stock", 11);
    items.setCommandText("SELECT id, price FROM item");
    EXPECT_THROW(items.requery(), DatabaseError);
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "20", "30"));
}

TEST_P(Batch, ARequeryKeepsTheEditOfARowThatLeftTheResult)
{
    reopen("SELECT * FROM item WHERE stock < 25");
    change(1, "name", "Axe");
    till.execute("UPDATE item SET stock = 99 WHERE id = 1");
    items.requery();
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(stored("name"), ElementsAre("Axe", "Bolt", "Chain"));
}

TEST_P(Batch, NewRowsLearnTheirKeysAndCanBeEditedAgain)
{
    till.execute("INSERT INTO item (id, name) VALUES (9007199254740992, 'Far')");
    till.execute("ALTER TABLE item ADD COLUMN unit VARCHAR(5) DEFAULT 'each'");
    reopen(items.commandText());
    add("Drill");
    add("Never stored");
    items.remove();
    add("File");
    if (GetParam() == Engine::MariaDb) { // There, 0 also asks for a new number.
        items.edit();
        items["id"].setValue(0);
    }
    EXPECT_THAT(commit(), Pair(2, 0));
    EXPECT_EQ(items["id"].value(), 9007199254740994LL);

    change(9007199254740993LL, "unit", "box");
    EXPECT_THAT(commit(), Pair(1, 0));
    items.requery();
    EXPECT_THAT(texts(items, "unit").mid(3), ElementsAre("each", "box", "each"));
}

TEST_P(Batch, AChangedKeyFindsItsRowBeforeAndAfter)
{
    till.execute("CREATE TABLE bin (shop VARCHAR(5), id INT, n INT, PRIMARY KEY (shop, id))");
    till.execute("INSERT INTO bin VALUES ('a', 1, 0), ('b', 1, 0)");
    reopen("SELECT * FROM bin ORDER BY shop DESC");
    change(1, "id", 2);
    EXPECT_THAT(commit(), Pair(1, 0));
    change(2, "n", 7);
    items.requery();
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(till.rows("SELECT * FROM bin ORDER BY shop"), ElementsAre("a|1|0", "b|2|7"));
}

TEST_P(Batch, ADeletedRowFreesItsUniqueValueWithinTheBatch)
{
    items.moveTo(2);
    items.remove();
    change(2, "name", "Chain");
    add("Bolt");
    EXPECT_THAT(commit(), Pair(3, 0));
    EXPECT_THAT(stored("name"), ElementsAre("Anvil", "Chain", "Bolt"));
}

TEST_P(Batch, ImmediateModeWritesAtOnceAndKeepsEditingWhenItCannot)
{
    items.setWriteMode(DataSet::WriteMode::Immediate);
    reopen(items.commandText());
    add("Drill");
    EXPECT_EQ(items["id"].asInteger(), 4);
    change(4, "stock", 40);
    items.first();
    items.remove();
    EXPECT_THAT(stored("stock"), ElementsAre("20", "30", "40"));
    EXPECT_EQ(items.pendingCount(), 0);

    EXPECT_THAT([&] { add("Bolt"); }, failsAs(Kind::Refused));
    EXPECT_EQ(items.state(), DataSet::State::Insert);
    items.cancel();

    till.execute("UPDATE item SET stock = 19 WHERE id = 2");
    EXPECT_THAT([&] { change(2, "stock", 21); }, failsAs(Kind::Conflict));
    EXPECT_EQ(items.state(), DataSet::State::Edit);
    EXPECT_THROW(items.next(), DatabaseError);
    EXPECT_EQ(items["stock"].asInteger(), 21);
    items.cancel();
    EXPECT_THAT(texts(items, "stock"), ElementsAre("20", "30", "40"));
}

// SQLite hands over the rows one at a time, so that its read can fail after some of them have come.
using BrokenRead = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, BrokenRead, testing::Values(Engine::Sqlite), engineName);

TEST_P(BrokenRead, ARequeryThatFailsPartWayShowsNoneOfItsRowsAndLosesNoEdit)
{
    till.execute("UPDATE item SET notes = '[]'");
    // json() refuses the text that the till puts into the last row, once the rows before it have been read.
    reopen("SELECT id, name, stock, json(notes) AS notes FROM item");
    change(3, "stock", 31);
    till.execute("UPDATE item SET stock = 33 WHERE id = 3");
    EXPECT_THAT(commit(), Pair(0, 1));
    change(2, "stock", 21);
    till.execute("UPDATE item SET notes = 'no list' WHERE id = 3");

    EXPECT_THROW(items.requery(), DatabaseError);
    EXPECT_THAT(texts(items, "name"), ElementsAre("Bolt"));
    EXPECT_THAT(under(Status::Conflicting, "stock"), ElementsAre("31"));
    EXPECT_EQ(items.pendingCount(), 1);

    till.execute("UPDATE item SET notes = '[]' WHERE id = 3");
    items.requery();
    EXPECT_THAT(texts(items, "stock"), ElementsAre("10", "21", "33"));
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(stored("stock"), ElementsAre("10", "21", "33"));
}

} // namespace

} // namespace velmark::test
