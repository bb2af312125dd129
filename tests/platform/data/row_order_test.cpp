#include "platform/data/row_order.h"

#include "tests/support/printing.h"

#include <QRandomGenerator>

#include <algorithm>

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

} // namespace

} // namespace velmark::test
