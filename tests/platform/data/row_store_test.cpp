#include "platform/data/row_store.h"

#include "tests/support/printing.h"

#include <limits>
#include <optional>

namespace velmark::test {

namespace {

TEST(RowStore, CellsAreTheSameOnlyInKindAndContent)
{
    ColumnStore one;
    ColumnStore other;
    const auto both = [&](auto append) {
        append(one);
        append(other);
    };
    both([](ColumnStore& column) { column.appendText("ab"); });
    one.appendInteger(1);
    other.appendReal(std::bit_cast<double>(qint64(1)));
    one.appendText("x");
    other.appendBlob("x");
    one.appendNull();
    other.appendText("");
    one.appendText("ab");
    other.appendText("ac");
    both([](ColumnStore& column) { column.appendReal(-0.0); });

    std::vector<bool> same(one.size());
    for (int row = 0; row < one.size(); ++row)
        same[row] = one.sameCell(row, other, row);
    EXPECT_EQ(same, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_FALSE(one.sameCell(0, other, 4));
}

TEST(RowStore, CellsOfMixedKindsKeepTheirValuesWhenCopied)
{
    RowStore rows;
    rows.reset(1);
    ColumnStore& column = rows.column(0);
    column.appendNull();
    column.appendText("é");
    column.appendInteger(std::numeric_limits<qint64>::min());
    column.appendText("");
    column.appendNull();
    column.appendReal(-0.5);
    column.appendBlob({"\0b", 2});
    rows.appendNullRow();
    const QVariantList expected{{}, "é", std::numeric_limits<qint64>::min(), "", {}, -0.5, QByteArray("\0b", 2), {}};

    RowStore reversed;
    reversed.reset(1);
    for (int row = rows.rowCount() - 1; row >= 0; --row)
        reversed.appendRowFrom(rows, row);

    ASSERT_EQ(rows.rowCount(), expected.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        EXPECT_EQ(column.value(row), expected[row]) << row;
        EXPECT_EQ(reversed.column(0).value(rows.rowCount() - 1 - row), expected[row]) << row;
    }

    rows.reset(1);
    rows.column(0).appendText("new");
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.column(0).value(0), "new");
}

TEST(RowStore, EachCellKeepsItsKindWhetherTheColumnHoldsOneKindOrMany)
{
    // A column remembers a kind once while its cells are all of it, and each cell's after the first of another.
    using Kind = ColumnStore::Kind;
    const auto append = [](ColumnStore& column, QVariantList& expected, Kind kind, int row) {
        switch (kind) {
        case Kind::Null:
            column.appendNull();
            expected.append(QVariant());
            break;
        case Kind::Integer:
            column.appendInteger(row);
            expected.append(qint64(row));
            break;
        case Kind::Real:
            column.appendReal(row + 0.5);
            expected.append(row + 0.5);
            break;
        case Kind::Text:
            column.appendText(std::to_string(row));
            expected.append(QString::number(row));
            break;
        case Kind::Blob:
            column.appendBlob(std::to_string(row));
            expected.append(QByteArray::number(row));
            break;
        }
    };
    struct Case
    {
        Kind first;
        Kind then;
        int truncatedTo;
        Kind last;
    };
    const std::vector<Case> cases{{Kind::Text, Kind::Text, 3'000, Kind::Text},
                                  {Kind::Text, Kind::Null, 2'000, Kind::Text},
                                  {Kind::Null, Kind::Integer, 1'000, Kind::Null},
                                  {Kind::Integer, Kind::Real, 2'500, Kind::Blob},
                                  {Kind::Null, Kind::Null, 0, Kind::Blob}};
    for (const Case& test : cases) {
        ColumnStore column;
        QVariantList expected;
        for (int row = 0; row < 2'000; ++row)
            append(column, expected, test.first, row);
        for (int row = 2'000; row < 3'000; ++row)
            append(column, expected, row % 2 ? test.then : test.first, row);
        column.truncate(test.truncatedTo);
        expected = expected.mid(0, test.truncatedTo);
        append(column, expected, test.last, int(expected.size()));

        ASSERT_EQ(column.size(), expected.size());
        for (int row = 0; row < column.size(); ++row) {
            ASSERT_EQ(column.value(row), expected[row]) << int(test.first) << int(test.then) << " row " << row;
            ASSERT_EQ(column.kind(row) == Kind::Null, !expected[row].isValid()) << row;
        }
        column.clear();
        column.appendReal(1.5);
        EXPECT_EQ(column.kind(0), Kind::Real);
        EXPECT_EQ(column.value(0), 1.5);
    }
}

TEST(RowStore, TextsOfEveryLengthKeepTheirBytesBesideOtherCells)
{
    // Lengths on both sides of each way of copying, past many stretches of the buffer, after a gap or none.
    ColumnStore column;
    std::vector<std::optional<std::string>> cells;
    const auto append = [&](int round, int length) {
        std::string text(length, '\0');
        for (int index = 0; index < length; ++index)
            text[index] = char(round * 7 + index * 13 + length);
        if (length % 5 == round % 3)
            column.appendNull();
        else if (length % 7 == round % 2)
            column.appendInteger(length);
        else
            text.insert(0, "?");
        column.appendBlob(text);
        cells.resize(column.size());
        cells.back() = text;
    };
    for (int round = 0; round < 300; ++round) {
        for (int length = 0; length <= 70; ++length)
            append(round, length);
    }
    column.truncate(column.size() - 100);
    cells.resize(column.size());
    for (int length = 0; length <= 70; ++length)
        append(300, length);

    ASSERT_EQ(std::size_t(column.size()), cells.size());
    for (int row = 0; row < column.size(); ++row) {
        ASSERT_EQ(column.kind(row) == ColumnStore::Kind::Blob, cells[row].has_value()) << row;
        if (cells[row]) {
            ASSERT_EQ(column.bytes(row), *cells[row]) << row;
        }
    }
}

TEST(RowStore, ALargeColumnAndItsCopyAreApartAndKeepTheirCellsThroughGrowingAndShrinking)
{
    // Large enough to move from the allocator's memory into pages of its own, and back when it is trimmed.
    ColumnStore column;
    const auto text = [](int row) { return "Item " + std::to_string(row * 7919); };
    for (int row = 0; row < 200'000; ++row) {
        if (row % 3 == 0)
            column.appendInteger(row);
        else
            column.appendText(text(row));
    }
    const ColumnStore copy = column;
    column.clear();
    column.appendText("Anvil");
    column.trimSpare(copy.extent());

    EXPECT_EQ(column.size(), 1);
    EXPECT_EQ(column.value(0), "Anvil");
    EXPECT_LT(column.capacity().bytes, 100'000U);
    ASSERT_EQ(copy.size(), 200'000);
    for (int row = 0; row < copy.size(); ++row) {
        if (row % 3 == 0)
            ASSERT_EQ(copy.integer(row), row);
        else
            ASSERT_EQ(copy.bytes(row), text(row)) << row;
    }
}

TEST(RowStore, ARowThatWasNotReadWholeIsDroppedAndTheNextOneFollowsTheLast)
{
    RowStore rows;
    rows.reset(2);
    rows.column(0).appendText("Anvil");
    rows.column(1).appendInteger(1);
    rows.column(0).appendNull();
    rows.column(1).appendReal(0.5);
    // A read that failed in the middle of its third row.
    rows.column(0).appendText("Bolt");
    rows.column(0).appendInteger(7);

    rows.dropIncompleteRow();
    ASSERT_EQ(rows.rowCount(), 2);
    rows.column(0).appendText("Chain");
    rows.column(1).appendNull();
    EXPECT_EQ(rows.column(0).size(), 3);
    EXPECT_EQ(rows.column(0).value(0), "Anvil");
    EXPECT_EQ(rows.column(0).value(1), QVariant());
    EXPECT_EQ(rows.column(0).value(2), "Chain");
    EXPECT_EQ(rows.column(1).value(1), 0.5);
}

TEST(RowStore, ARereadTakesTheMemoryOfTheRowsBeforeAndGivesBackWhatItNoLongerNeeds)
{
    RowStore rows;
    const auto read = [&](int count) {
        rows.reset(2);
        for (int row = 0; row < count; ++row) {
            rows.column(0).appendInteger(row);
            rows.column(1).appendText(row % 2 ? "Anvil" : "Bolt");
        }
        rows.trimSpare();
    };
    read(100'000);
    const char* memory = rows.column(1).bytes(0).data();
    read(100'000);
    EXPECT_EQ(rows.column(1).bytes(0).data(), memory);

    read(3);
    EXPECT_LT(rows.column(1).capacity().bytes, 100'000U);
    EXPECT_LT(rows.column(0).capacity().numbers, 100'000U);
    EXPECT_EQ(rows.column(1).value(2), "Bolt");

    // Released, the store still makes room at once for as much as it held.
    read(50'000);
    rows.release();
    rows.reset(2);
    EXPECT_GE(rows.column(1).capacity().texts, 50'000U);
    EXPECT_EQ(rows.rowCount(), 0);
}

} // namespace

} // namespace velmark::test
