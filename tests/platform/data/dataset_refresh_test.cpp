// The list after a commit: whatever it reads again, it must show what reading it whole would.

#include "tests/platform/data/shop_fixture.h"

namespace velmark::test {
namespace {

using testing::Pair;

struct RefreshCase
{
    const char* name;
    const char* where = "";
    const char* sort = "stock DESC";
    /// The row of ours that is committed: its key, field and new value.
    qint64 id = 2;
    const char* field = "stock";
    QVariant value = 25;
    /// Another connection's write, before and after the commit.
    const char* tillBefore = "";
    const char* tillAfter = "";
    /// A write of our own connection beside the batch, as a plugin's hook after the commit makes.
    const char* ownAfter = "";
    bool trigger = false;
};

class Refresh : public ShopFixture
{
protected:
    static constexpr const char* columns = "SELECT i.id, i.name, i.stock, i.stock * 2 AS twice, w.brand, w.rating "
                                           "FROM item i LEFT JOIN web w ON w.item_id = i.id";

    void open(DataSet& list, const QString& where, const QString& sort)
    {
        list.close();
        list.setWriteMode(DataSet::WriteMode::Batch);
        list.defineKey({"item", {{"id", "id"}}});
        list.defineKey({"web", {{"item_id", "id"}}});
        list.setCommandText(columns + (where.isEmpty() ? QString() : " WHERE " + where));
        list.open();
        list.setSort(sort);
    }

    /// Every field of every row on view, in order, and which row is current.
    static QStringList shown(const DataSet& list)
    {
        QStringList lines;
        for (const Record& row : list.records()) {
            QStringList cells;
            for (int index = 0; index < list.fieldCount(); ++index)
                cells.append(row.text(list.field(index).name()));
            lines.append(cells.join('|'));
        }
        lines.append("current " + (list.isEmpty() ? QString() : list.current().text("id")));
        return lines;
    }

    void addTrigger()
    {
        till.execute(GetParam() == Engine::Sqlite ? "CREATE TRIGGER hook AFTER UPDATE ON item BEGIN "
                                                    "UPDATE web SET rating = 1 WHERE item_id = 3; END"
                                                  : "CREATE TRIGGER hook AFTER UPDATE ON item FOR EACH ROW "
                                                    "UPDATE web SET rating = 1 WHERE item_id = 3");
    }
};

INSTANTIATE_TEST_SUITE_P(, Refresh, bothEngines(), engineName);

TEST_P(Refresh, TheListAfterACommitIsWhatReadingItWholeGives)
{
    const RefreshCase cases[] = {
        {.name = "one row of ours"},
        {.name = "and the till's before the commit", .tillBefore = "UPDATE item SET stock = 7 WHERE id = 3"},
        {.name = "and the till's after the commit", .tillAfter = "UPDATE web SET brand = 'Till' WHERE item_id = 1"},
        {.name = "and our own beside the batch", .ownAfter = "UPDATE item SET stock = 0 WHERE id = 1"},
        {.name = "and a trigger's", .trigger = true},
        {.name = "a row that leaves the query", .where = "i.stock < 35", .id = 1, .value = 99},
        {.name = "a row that moves in the order", .sort = "name", .id = 1, .field = "name", .value = "Zinc"},
        {.name = "a row of the second table", .id = 3, .field = "brand", .value = "Apex"},
        {.name = "the till's beside the sort's column", .tillBefore = "UPDATE item SET name = 'Axe' WHERE id = 3"},
        {.name = "the till's between equal keys",
         .sort = "rating",
         .tillBefore = "UPDATE web SET rating = 4 WHERE item_id = 1"},
        {.name = "the till's in the second of two sort columns",
         .sort = "rating, name DESC",
         .tillBefore = "UPDATE item SET name = 'Cable' WHERE id = 1"},
        {.name = "a row that the till deletes", .tillBefore = "DELETE FROM item WHERE id = 1"},
        {.name = "a row that the till adds",
         .tillBefore = "INSERT INTO item (id, name, stock) VALUES (4, 'Drill', 40)"},
    };
    for (const RefreshCase& check : cases) {
        SCOPED_TRACE(check.name);
        till.execute("DROP TRIGGER IF EXISTS hook");
        till.execute("UPDATE item SET name = CASE id WHEN 1 THEN 'Anvil' WHEN 2 THEN 'Bolt' ELSE 'Chain' END, "
                     "stock = id * 10");
        till.execute("UPDATE web SET brand = CASE item_id WHEN 1 THEN 'Acme' ELSE NULL END, rating = 3");
        if (check.trigger)
            addTrigger();

        open(items, check.where, check.sort);
        ASSERT_TRUE(items.locate("id", 3));
        if (*check.tillBefore)
            till.execute(check.tillBefore);
        change(check.id, check.field, check.value);
        ASSERT_TRUE(items.locate("id", 3));
        ASSERT_EQ(items.updateBatch().written, 1);
        if (*check.tillAfter)
            till.execute(check.tillAfter);
        if (*check.ownAfter)
            connection.execute(check.ownAfter);
        items.requery();

        DataSet whole(connection);
        open(whole, check.where, check.sort);
        ASSERT_TRUE(whole.locate("id", 3));
        EXPECT_EQ(shown(items), shown(whole));
    }
}

TEST_P(Refresh, RowsWrittenInALongerListArePlacedWhereReadingItWholePutsThem)
{
    // Enough rows that the few written are placed among the others rather than all sorted anew.
    QStringList rows;
    for (int id = 4; id <= 40; ++id)
        rows.append(QString("(%1, 'Item %2', %3)").arg(id).arg(id * 7 % 40).arg(id % 5));
    till.execute("INSERT INTO item (id, name, stock) VALUES " + rows.join(", "));
    for (const char* sort : {"name", "stock DESC", "rating, stock, name DESC"}) {
        SCOPED_TRACE(sort);
        open(items, "", sort);
        change(5, "name", "Item 33x");
        change(20, "stock", 2);
        ASSERT_TRUE(items.locate("id", 3));
        ASSERT_EQ(items.updateBatch().written, 2);
        items.requery();

        DataSet whole(connection);
        open(whole, "", sort);
        ASSERT_TRUE(whole.locate("id", 3));
        EXPECT_EQ(shown(items), shown(whole));
    }
}

TEST_P(Refresh, RowsSortAfterACommitOnTheFormOfTheirValuesThatAFreshReadGives)
{
    // Dates, blobs and times whose stored form differs from the one their field converts them to.
    till.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20), added DATE, pic BLOB, stamp DATETIME)");
    const auto reset = [&] {
        till.execute("DELETE FROM t");
        till.execute("INSERT INTO t VALUES (1, 'a', '2024-01-01', x'41', '2024-01-01T10:00:00'), "
                     "(2, 'b', '2024-01-01', x'42', '2024-01-01T09:00:00'), "
                     "(3, 'c', '2024-01-02', x'43', '2024-01-01T11:00:00')");
    };
    const auto openT = [](DataSet& list, const QString& sort) {
        list.close();
        list.setWriteMode(DataSet::WriteMode::Batch);
        list.setCommandText("SELECT * FROM t");
        list.open();
        list.setSort(sort);
        ASSERT_TRUE(list.locate("id", 3));
    };
    // Each new value of row 1 ties with another row's.
    const std::pair<const char*, QVariant> edits[] = {
        {"name", "b"},
        {"added", QDate(2024, 1, 2)},
        {"pic", QByteArray("B")},
        {"stamp", QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC)},
    };
    for (const auto& [edited, value] : edits) {
        for (const char* sort : {"added", "pic", "stamp", "name", "added DESC, stamp", "pic DESC"}) {
            SCOPED_TRACE(std::string(edited) + " edited, sorted by " + sort);
            reset();
            openT(items, sort);
            change(1, edited, value);
            // The value on view sorts as the database will give it.
            items.setSort(sort);
            const QStringList pending = texts(items, "id");
            ASSERT_EQ(items.updateBatch().written, 1);
            DataSet whole(connection);
            openT(whole, sort);
            EXPECT_EQ(pending, texts(whole, "id"));

            // Sorted again before the list is read again, and after.
            items.setSort(sort);
            ASSERT_TRUE(items.locate("id", 3));
            EXPECT_EQ(shown(items), shown(whole));
            items.requery();
            EXPECT_EQ(shown(items), shown(whole));
        }
    }
}

TEST_P(Refresh, AListOpenedAgainInItsOwnMemoryIsWhatOpeningItAnewGives)
{
    const struct
    {
        const char* sort;
        const char* till;
    } cases[] = {
        {"name", ""},
        {"rating, name DESC", ""},
        {"name", "UPDATE item SET name = 'Axe' WHERE id = 3"},
        {"brand", "UPDATE web SET brand = 'Acme' WHERE item_id = 2"},
        {"stock DESC", "INSERT INTO item (id, name, stock) VALUES (4, 'Drill', 15)"},
        {"name", "DELETE FROM item WHERE id = 1"},
        // A column of no table.
        {"twice", "UPDATE item SET stock = NULL WHERE id = 2"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(std::string(check.sort) + "; " + check.till);
        till.execute("DELETE FROM item WHERE id > 3");
        till.execute("REPLACE INTO item (id, name, stock) VALUES (1, 'Anvil', 10)");
        till.execute("UPDATE item SET name = CASE id WHEN 1 THEN 'Anvil' WHEN 2 THEN 'Bolt' ELSE 'Chain' END, "
                     "stock = id * 10");
        till.execute("UPDATE web SET brand = CASE item_id WHEN 1 THEN 'Acme' ELSE NULL END, rating = 3");
        open(items, "", check.sort);
        ASSERT_TRUE(items.locate("id", 3));
        items.close(DataSet::Memory::KeepWithOrder);
        if (*check.till)
            till.execute(check.till);
        items.open();
        items.setSort(check.sort);

        DataSet whole(connection);
        open(whole, "", check.sort);
        EXPECT_EQ(shown(items), shown(whole));
    }
}

TEST_P(Refresh, RowsKeepTheirOutcomesAndEditsThroughARefresh)
{
    open(items, "", "name");
    change(1, "stock", 11);
    ASSERT_EQ(items.updateBatch().written, 1);
    change(2, "stock", 21);
    till.execute("UPDATE item SET stock = 31 WHERE id = 3");
    change(3, "stock", 32);
    EXPECT_EQ(items.updateBatch().conflicts, 1);
    change(2, "stock", 22);
    items.requery();

    EXPECT_THAT(under(DataSet::StatusFilter::Written, "stock"), ElementsAre("11", "22"));
    EXPECT_THAT(under(DataSet::StatusFilter::Pending, "stock"), ElementsAre("22"));
    EXPECT_THAT(under(DataSet::StatusFilter::Conflicting, "stock"), ElementsAre("32"));
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "22", "31"));
    EXPECT_THAT(commit(), Pair(1, 0));
    EXPECT_THAT(stored("stock"), ElementsAre("11", "22", "31"));
}

} // namespace
} // namespace velmark::test
