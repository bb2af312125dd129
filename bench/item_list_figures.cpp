// Loading, editing, committing, sorting and searching the item list.

#include "bench/bare_sqlite.h"
#include "bench/shop.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "tests/support/widgets.h"
#include "workspace/filter/item_search.h"

#include <QHeaderView>
#include <QLineEdit>

#include <unistd.h>

namespace velmark::bench {
namespace {

qint64 residentBytes()
{
    return files::read("/proc/self/statm").split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

void reload(Shop& shop)
{
    require(shop.window().itemList().Reload() && !shop.items().sort().isEmpty(), "the list is loaded and sorted");
    shop.settle();
}

Ratio measureLoad()
{
    Shop shop;
    return compare({"load", [&] { return seconds([&] { reload(shop); }); }}, shop.bareRead());
}

Ratio measureMemory()
{
    Shop shop;
    const qint64 values = shop.valueBytes();
    // What earlier loads have freed must not pay for this one.
    shop.items().close();
    releaseFreedMemory();
    const qint64 before = residentBytes();
    reload(shop);
    const qint64 growth = residentBytes() - before;
    return {double(growth) / double(values),
            QString("growth %1 MB, values %2 MB").arg(growth / 1'000'000).arg(values / 1'000'000)};
}

Side editing(Shop& shop)
{
    shop.items().moveTo(shop.items().recordCount() / 2);
    shop.grid().setSelectedIndex(shop.grid().positionOf("VEL_Brand"));
    return {QString("%1 items").arg(shop.items().recordCount()), [&shop] {
                test::showAndActivate(shop.window());
                shop.grid().setFocus();
                const int pending = shop.items().pendingCount();
                const double time = seconds([&] {
                    test::press(Qt::Key_Down);
                    test::type("Acme");
                    test::press(Qt::Key_Return);
                    shop.settle();
                });
                require(shop.items().pendingCount() == pending + 1, "the value is posted");
                return time;
            }};
}

Ratio measureEdit()
{
    Shop large;
    Shop small(4'000);
    return compare(editing(large), editing(small), 41);
}

/// Gives the rows with the lowest keys another priority, and times only the applying.
double commitBatch(Shop& shop, int rowCount)
{
    DataSet& items = shop.items();
    items.requery();
    {
        const DataSet::ControlsLock lock(items);
        const Field& key = items["ItemID"];
        Field& priority = items["VEL_Priority"];
        items.first();
        do {
            if (key.asInteger() <= rowCount) {
                items.edit();
                priority.setValue(priority.asInteger() + 1);
            }
        } while (items.next());
    }
    return seconds([&] { require(items.updateBatch().written == rowCount, "every row is written"); });
}

double commitBare(BareSqlite& database, int rowCount)
{
    std::vector<qint64> priorities;
    const auto read =
        database.prepare(QString("SELECT VEL_Priority FROM zevVEL ORDER BY ItemID LIMIT %1").arg(rowCount));
    while (sqlite3_step(read.get()) == SQLITE_ROW)
        priorities.push_back(sqlite3_column_int64(read.get(), 0));

    return seconds([&] {
        database.execute("BEGIN IMMEDIATE");
        const auto update =
            database.prepare("UPDATE zevVEL SET VEL_Priority = ? WHERE ItemID = ? AND VEL_Priority IS ?");
        for (int row = 0; row < rowCount; ++row) {
            sqlite3_bind_int64(update.get(), 1, priorities[row] + 1);
            sqlite3_bind_int64(update.get(), 2, row + 1);
            sqlite3_bind_int64(update.get(), 3, priorities[row]);
            sqlite3_step(update.get());
            sqlite3_reset(update.get());
            require(sqlite3_changes(database.handle()) == 1, "the bare update finds its row");
        }
        database.execute("COMMIT");
    });
}

Ratio measureCommit()
{
    Shop shop;
    BareSqlite bare(shop.databasePath());
    const int rowCount = scaled(100'000);
    return compare({"commit", [&] { return commitBatch(shop, rowCount); }},
                   {"bare updates", [&] { return commitBare(bare, rowCount); }});
}

Ratio measureSort()
{
    Shop shop;
    const auto clickTitle = [&] {
        QHeaderView* titles = shop.grid().horizontalHeader();
        const QString before = shop.items().sort();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionViewportPosition(1) + 20, 5));
        shop.settle();
        require(shop.items().sort() != before, "the click sorts");
    };
    return compare({"sort", [&] { return seconds(clickTitle); }}, shop.bareRead());
}

Ratio measureSearch()
{
    Shop shop;
    shop.context().connection.execute("UPDATE Item SET Desc1 = 'Zephyr Kite' WHERE ItemNum = 1");
    reload(shop);
    test::child<QLineEdit>(shop.window(), "txtColSearch").setText("zeph");
    const auto search = [&] {
        shop.items().first();
        shop.settle();
        return seconds([&] {
            shop.window().findChild<ItemSearch*>()->search();
            QApplication::processEvents();
            require(shop.items().position() == shop.items().recordCount() - 1, "the last row is found");
        });
    };
    return compare({"search", search}, shop.bareRead());
}

const Figure load("load", measureLoad);
const Figure memory("memory", measureMemory);
const Figure edit("edit", measureEdit);
const Figure commit("commit", measureCommit);
const Figure sort("sort", measureSort);
const Figure search("search", measureSearch);

} // namespace
} // namespace velmark::bench
