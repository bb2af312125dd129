#include "platform/data/row_order.h"

#include "tests/support/printing.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace velmark::test {

namespace {

/// Enough rows for the sort to split them into parts, an odd number of them, of texts that are often equal.
ColumnStore manyTexts(int count)
{
    static const QStringList words{"anvil", "Anvil", "bolt", "Été", "ete", "zinc", "", "chain"};
    QRandomGenerator random(7);
    ColumnStore column;
    for (int row = 0; row < count; ++row) {
        const int pick = int(random.bounded(words.size() + 1));
        if (pick == words.size())
            column.appendNull();
        else
            column.appendText((words[pick] + QString::number(random.bounded(40))).toStdString());
    }
    return column;
}

/// What one sort of all the rows gives.
std::vector<int> sortedAtOnce(std::vector<int> rows, const std::vector<std::string>& keys, bool descending)
{
    std::ranges::stable_sort(rows, [&](int a, int b) {
        const int order = keys[a].compare(keys[b]);
        return order != 0 && (order < 0) != descending;
    });
    return rows;
}

TEST(RowOrder, ALargeSortInPartsGivesTheOrderOfOneSort)
{
    // In three parts, and in five.
    for (const int count : {160'000, 260'000}) {
        const ColumnStore column = manyTexts(count);
        ColumnStore overlay;
        overlay.appendText("Bolt7");
        overlay.appendNull();
        std::vector<int> overlayCell(count, -1);
        overlayCell[5] = 0;
        overlayCell[count - 1] = 1;
        std::vector<std::string> keys;
        keys.reserve(count);
        for (int row = 0; row < count; ++row) {
            keys.push_back(overlayCell[row] < 0 ? sortKey(column, row, FieldKind::String)
                                                : sortKey(overlay, overlayCell[row], FieldKind::String));
        }

        std::vector<int> rows(count);
        std::ranges::generate(rows, [row = count]() mutable { return --row; });
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(QString("%1 rows, %2").arg(count).arg(descending ? "descending" : "ascending"));
            std::vector<int> sorted = rows;
            sortRows(sorted, {.column = column, .overlay = &overlay, .overlayCell = overlayCell}, FieldKind::String,
                     descending);
            EXPECT_EQ(sorted, sortedAtOnce(rows, keys, descending));
        }
    }
}

TEST(RowOrder, CellsSortByAllOfTheirValue)
{
    using namespace std::string_literals;
    const std::string sharedHead(30, 'x');
    const struct
    {
        const char* name;
        FieldKind kind;
        ColumnStore::Kind cells;
        /// Ascending, all different.
        std::vector<std::string> values;
    } cases[] = {
        {"descriptions that share 39 characters",
         FieldKind::String,
         ColumnStore::Kind::Text,
         {"Alpine Trail Shorts 700, Plum, Women's L", "Alpine Trail Shorts 700, Plum, Women's M",
          "Alpine Trail Shorts 700, Plum, Women's XL"}},
        {"blobs equal through the head with a zero byte at its end",
         FieldKind::Binary,
         ColumnStore::Kind::Blob,
         {sharedHead + "\0a"s, sharedHead + "\0b"s, sharedHead + "\0b\0"s}},
        {"blobs that differ only by zero bytes at their end",
         FieldKind::Binary,
         ColumnStore::Kind::Blob,
         {"A", "A\0"s, "A\0\0"s}},
        {"decimals that differ past the 15th digit",
         FieldKind::Float,
         ColumnStore::Kind::Text,
         {"-1.00000000000000000002", "-1.00000000000000000001", "-1", "-0.99999999999999999999", "0",
          "0.99999999999999999999", "1", "1.00000000000000000001", "1.00000000000000000002", "12345678901234567890.5"}},
        {"integers as text past 2 to the 53rd",
         FieldKind::Integer,
         ColumnStore::Kind::Text,
         {"9007199254740992", "9007199254740993", "9007199254740994", "99999999999999999999", "100000000000000000000"}},
    };
    for (const auto& check : cases) {
        // One row for each value, and enough rows for the sort to split them into parts.
        for (const int repeats : {1, 40'000}) {
            const int values = int(check.values.size());
            const int count = values * repeats;
            ColumnStore column;
            for (int row = 0; row < count; ++row) {
                const std::string& value = check.values[values - 1 - row % values];
                if (check.cells == ColumnStore::Kind::Blob)
                    column.appendBlob(value);
                else
                    column.appendText(value);
            }
            for (const bool descending : {false, true}) {
                SCOPED_TRACE(
                    QString("%1, %2 rows, %3").arg(check.name).arg(count).arg(descending ? "descending" : "ascending"));
                // Equal cells keep the order of their rows.
                std::vector<int> expected;
                for (int rank = 0; rank < values; ++rank) {
                    const int place = values - 1 - (descending ? values - 1 - rank : rank);
                    for (int row = place; row < count; row += values)
                        expected.push_back(row);
                }
                std::vector<int> rows(count);
                std::iota(rows.begin(), rows.end(), 0);
                sortRows(rows, column, check.kind, descending);
                const auto wrong = std::ranges::mismatch(rows, expected).in1;
                EXPECT_EQ(int(wrong - rows.begin()), count) << "is the first place that holds another row";
            }
        }
    }
}

} // namespace

} // namespace velmark::test
