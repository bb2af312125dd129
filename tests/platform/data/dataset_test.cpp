#include "tests/platform/data/shop_fixture.h"

#include <QSignalSpy>

namespace velmark::test {

namespace {

using Match = DataSet::Match;

using DataSets = ShopFixture;
INSTANTIATE_TEST_SUITE_P(, DataSets, bothEngines(), engineName);

TEST_P(DataSets, FieldsKnowTheirOriginAndReadTypedValues)
{
    EXPECT_TRUE(items["ID"].def().generated);
    EXPECT_EQ(items["price"].asString(), "9.99");
    EXPECT_EQ(items["added"].value(), QDateTime({2024, 3, 31}, {2, 30}, Qt::UTC));
    EXPECT_TRUE(items["notes"].isNull());
    items.next();
    EXPECT_EQ(items["notes"].value(), "");

    openJoin();
    const FieldDef& title = items["title"].def();
    EXPECT_EQ(std::tuple(title.table, title.column, title.size, title.generated),
              std::tuple("item", "name", 20, false));
    EXPECT_THAT(texts(items, "shown"), ElementsAre("True", "False", ""));
    EXPECT_THAT([&] { items["absent"]; }, failsAs(Kind::Other, "absent"));
}

TEST_P(DataSets, RowsReadIntoTheMemoryOfTheRowsBeforeShowNothingOfThem)
{
    const auto reopenKeepingMemory = [&](const QString& sql) {
        items.close(DataSet::Memory::KeepWithOrder);
        items.setCommandText(sql);
        items.open();
    };
    reopenKeepingMemory("SELECT notes, price, name FROM item WHERE id > 1 ORDER BY id");
    EXPECT_THAT(texts(items, "notes"), ElementsAre("", "heavy"));
    EXPECT_THAT(texts(items, "price"), ElementsAre("0.1", ""));
    EXPECT_THAT(texts(items, "name"), ElementsAre("Bolt", "Chain"));
    reopenKeepingMemory("SELECT * FROM item ORDER BY id");
    EXPECT_THAT(texts(items, "name"), ElementsAre("Anvil", "Bolt", "Chain"));
    EXPECT_THAT(texts(items, "notes"), ElementsAre("", "", "heavy"));
}

TEST_P(DataSets, AValueThatDoesNotFitIsRefusedAndChangesNothing)
{
    const std::pair<QString, QVariant> cases[] = {
        {"name", QString(21, 'x')},
        {"stock", "12abc"},
        {"stock", 1.5},
        {"id", "9223372036854775808"},
        {"price", "1,5"},
        {"price", "nan"},
        {"cost", qInf()},
        {"added", "2023-02-30"},
        {"added", "2023-02-01 25:00"},
    };
    EXPECT_THROW(items["stock"].setValue(1), DatabaseError);
    items.edit();
    for (const auto& entry : cases) {
        EXPECT_THAT([&] { items[entry.first].setValue(entry.second); },
                    failsAs(Kind::Refused, entry.first.toStdString()));
    }
    items.post();
    EXPECT_EQ(items.pendingCount(), 0);

    change(1, "stock", " ");
    change(1, "notes", "");
    change(1, "cost", " 7.25 ");
    change(1, "added", "2024-12-31 23:59:59");
    commit();
    EXPECT_EQ(stored("stock, notes, cost + 0e0, added").first(), "NULL||7.25|2024-12-31 23:59:59");
}

TEST_P(DataSets, SortingIsNumericIgnoresCaseAndAccentsAndFollowsEdits)
{
    till.execute("INSERT INTO item (id, name, cost, stock) VALUES (4, 'Éclair', -2, 10), (5, 'awl', 9, 20), "
                 "(6, 'fan', -10, 30)");
    items.requery();
    const std::pair<QString, QString> cases[] = {
        {"name", "152346"}, {"[Name] desc", "643251"},      {"cost", "264153"},
        {"", "123456"},     {"stock DESC, name", "365214"},
    };
    for (const auto& [order, ids] : cases) {
        items.setSort(order);
        EXPECT_EQ(texts(items, "id").join(""), ids) << order;
    }

    items.setSort("cost");
    change(6, "cost", "10");
    EXPECT_EQ(texts(items, "id").join(""), "264153");
    items.setSort("cost");
    EXPECT_EQ(texts(items, "id").join(""), "241563");
    EXPECT_THROW(items.setSort("absent"), DatabaseError);
    EXPECT_EQ(items.sort(), "cost");
}

TEST_P(DataSets, DecimalsSortAsTheDatabaseOrdersThem)
{
    // They differ past the 15th digit, where a double would make them equal; SQLite keeps them as doubles.
    till.execute("INSERT INTO item (id, name, cost) VALUES (4, 'Drill', 123456789012345.0002), "
                 "(5, 'Edge', 123456789012344.9999), (6, 'File', 123456789012345), "
                 "(7, 'Gimlet', 123456789012345.0001), (8, 'Hook', -123456789012345.0001)");
    items.requery();
    for (const char* order : {"cost", "cost DESC"}) {
        items.setSort(order);
        EXPECT_EQ(texts(items, "id"), till.rows(QString("SELECT id FROM item ORDER BY %1, id").arg(order))) << order;
    }
}

TEST_P(DataSets, FilterExpressions)
{
    till.execute("INSERT INTO item (id, name) VALUES (4, 'O''Neil (5.) OR é')");
    items.requery();
    const std::pair<QString, QString> cases[] = {
        {"name = 'anvil'", "1"},
        {"[name] = 'O''Neil (5.) OR é'", "4"},
        {"name LIKE '%(5.)*É'", "4"},
        {"name LIKE 'B.lt'", ""},
        {"notes LIKE '%'", "23"},
        {"stock <> 20", "13"},
        {"stock>=20 AND stock<30", "2"},
        {"stock > -1", "123"},
        {"price = 9.99", "1"},
        {"cost = 1.50", "1"},
        {"cost > 2", "3"},
        {"added > '2024-03-31'", "1"},
        {"notes IS NULL", "14"},
        {"notes = ''", "2"},
        {"price is not null", "12"},
        {"id = 1 OR id = 2 AND stock = 30", "1"},
        {"(id = 1 OR id = 3) AND stock = 30", "3"},
    };
    for (const auto& [expression, ids] : cases) {
        items.setFilter(expression);
        EXPECT_EQ(texts(items, "id").join(""), ids) << expression;
    }
    for (const QString broken : {"id =", "(id = 1", "id = 1)", "name = 'open", "id ~ 1", "absent = 1", "id = 1 AND"}) {
        EXPECT_THROW(items.setFilter(broken), DatabaseError) << broken;
        EXPECT_THAT(texts(items, "id"), ElementsAre("3"));
    }
}

TEST_P(DataSets, TheConflictsAreSortedByTheValuesOnView)
{
    change(1, "stock", 2);
    change(2, "stock", 1);
    till.execute("UPDATE item SET stock = stock + 1");
    commit();
    items.setSort("stock");
    EXPECT_THAT(under(DataSet::StatusFilter::Conflicting, "stock"), ElementsAre("1", "2"));
    EXPECT_THAT(texts(items, "stock"), ElementsAre("11", "21", "30"));
}

TEST_P(DataSets, LocateGoesToTheFirstMatchOrStaysPut)
{
    change(2, "name", "Écrou");
    const std::tuple<QString, QVariant, Match, int> cases[] = {
        {"name", "Chain", Match::Exact, 2},      {"name", "anvil", Match::Exact, -1},
        {"name", "anvil", Match::IgnoreCase, 0}, {"name", "éC", Match::PrefixIgnoreCase, 1},
        {"name", "Bolt", Match::Exact, -1},      {"stock", "30", Match::Exact, 2},
        {"cost", 1.5, Match::Exact, 0},          {"notes", "", Match::Exact, 1},
        {"notes", QVariant(), Match::Exact, 0},
    };
    for (const auto& [field, value, match, position] : cases) {
        SCOPED_TRACE(field + " = " + value.toString());
        const int before = items.position();
        EXPECT_EQ(items.locate(field, value, match), position >= 0);
        EXPECT_EQ(items.position(), position >= 0 ? position : before);
    }
}

TEST_P(DataSets, HandlersMayEditTheRowAndCalculatedFieldsFollow)
{
    items.defineCalculatedField({"debt", FieldType::Integer},
                                [](const Record& row) { return -row.value("stock").toLongLong(); });
    reopen(items.commandText());
    const Subscription stamp = items.beforePost.subscribe([&] {
        if (items["stock"].asInteger() < 0)
            items.cancel();
        else
            items["notes"].setValue("stamped");
    });

    items.edit();
    items["stock"].setValue(25);
    EXPECT_EQ(items["debt"].asInteger(), -25);
    EXPECT_THAT([&] { items["debt"].setValue(1); }, failsAs(Kind::Refused));
    items.setSort("debt");
    EXPECT_THAT(texts(items, "id"), ElementsAre("3", "1", "2"));
    change(2, "stock", -1);
    EXPECT_EQ(items.pendingCount(), 1);
    commit();
    EXPECT_THAT(stored("stock, notes"), ElementsAre("25|stamped", "20|", "30|heavy"));
}

TEST_P(DataSets, AHandlerThatFailsStopsTheOperationAndTheFailureKeepsItsKind)
{
    const auto refuse = [] { throw DatabaseError(Kind::Busy, "The till holds the row."); };
    {
        const Subscription failing = items.beforeEdit.subscribe(refuse);
        EXPECT_THAT([&] { items.edit(); }, failsAs(Kind::Busy, "till"));
        EXPECT_EQ(items.state(), DataSet::State::Browse);
    }
    items.edit();
    {
        const Subscription failing = items.fieldChanged.subscribe([&](Field&, const QVariant&) { refuse(); });
        EXPECT_THAT([&] { items["stock"].setValue(11); }, failsAs(Kind::Busy));
    }
    {
        const Subscription failing = items.beforePost.subscribe(refuse);
        EXPECT_THAT([&] { items.post(); }, failsAs(Kind::Busy));
        EXPECT_TRUE(items.isEditing());
        EXPECT_EQ(items.pendingCount(), 0);
    }
    items.post();
    EXPECT_EQ(items.pendingCount(), 1);

    // A handler may end its own subscription, and one that ends is never called again.
    int opened = 0;
    Subscription once;
    once = items.afterOpen.subscribe([&] {
        ++opened;
        once.cancel();
    });
    Subscription failing = items.afterOpen.subscribe(refuse);
    EXPECT_THAT([&] { items.requery(); }, failsAs(Kind::Busy));
    failing = {};
    items.requery();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(items.pendingCount(), 1);
}

TEST_P(DataSets, ViewsHearOfABulkEditOnce)
{
    const QSignalSpy changed(&items, &DataSet::rowsChanged);
    const QSignalSpy scrolled(&items, &DataSet::afterScroll);
    int posted = 0;
    const Subscription counting = items.beforePost.subscribe([&] { ++posted; });
    {
        const DataSet::ControlsLock lock(items);
        do {
            items.edit();
            items["stock"].setValue(0);
        } while (items.next());
        EXPECT_EQ(changed.count() + scrolled.count(), 0);
    }
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(scrolled.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_THAT(changed.first(), ElementsAre(0, 2));
}

TEST_P(DataSets, WithoutRowsThereIsNothingToEditOrMoveTo)
{
    reopen("SELECT * FROM item WHERE id < 0");
    EXPECT_FALSE(items.next() || items.prior());
    EXPECT_TRUE(items["name"].isNull());
    EXPECT_THROW(items.edit(), DatabaseError);
    EXPECT_THROW(items.remove(), DatabaseError);
    items.insert();
    items.first();
    EXPECT_EQ(items.position(), -1);
    items.requery();
    EXPECT_TRUE(items.isEmpty());

    EXPECT_THROW(reopen("SELECT * FROM nowhere"), DatabaseError);
    EXPECT_FALSE(items.isOpen());
    EXPECT_THROW(items.insert(), DatabaseError);
}

} // namespace

} // namespace velmark::test
