// The wait for a commit of one row, and what the commits leave behind in memory.

#include "bench/bare_sqlite.h"
#include "bench/shop.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"

#include <unistd.h>

namespace velmark::bench {
namespace {

qint64 residentBytes()
{
    return files::read("/proc/self/statm").split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

/// Gives the middle row another priority, as the user would have typed it.
void changeOneRow(Shop& shop)
{
    DataSet& items = shop.items();
    items.moveTo(items.recordCount() / 2);
    Field& priority = items["VEL_Priority"];
    items.edit();
    priority.setValue(priority.asInteger() + 1);
    items.post();
}

/// From the Commit button until the refreshed list is painted.
double commitOneRow(Shop& shop)
{
    const qint64 id = shop.items()["ItemID"].asInteger();
    const double time = seconds([&] {
        shop.window().findChild<QAction*>("btnCommitChanges")->trigger();
        shop.settle();
    });
    require(shop.items().pendingCount() == 0 && shop.items().recordCount() == itemCount(), "the row is committed");
    require(shop.items()["ItemID"].asInteger() == id, "the row is still the current one");
    return time;
}

Ratio measureCommitWait()
{
    Shop shop;
    return compare({"commit",
                    [&] {
                        changeOneRow(shop);
                        return commitOneRow(shop);
                    }},
                   shop.bareRead());
}

/// The same on MariaDB, where nothing tells that the list still stands but for the row written.
Ratio measureCommitWaitMariaDb()
{
    Shop shop(itemCount(), {}, test::Engine::MariaDb);
    return compare({"commit on MariaDB",
                    [&] {
                        changeOneRow(shop);
                        return commitOneRow(shop);
                    }},
                   shop.bareRead());
}

/// The same, while a till has changed another row since the list was read.
Ratio measureCommitWaitBusy()
{
    Shop shop;
    BareSqlite till(shop.databasePath());
    int round = 0;
    return compare(
        {"commit beside a till",
         [&] {
             till.execute(qUtf8Printable(QString("UPDATE Item SET Qty = Qty + 1 WHERE ItemNum = %1").arg(++round)));
             changeOneRow(shop);
             const double time = commitOneRow(shop);
             require(shop.items().locate("ItemID", round)
                         && shop.items()["Qty"].asInteger()
                                == till.scalar(QString("SELECT Qty FROM Item WHERE ItemNum = %1").arg(round)),
                     "the till's change is in the list");
             return time;
         }},
        shop.bareRead());
}

/// The growth of the process by ten commits of one row each, against its growth by the load before them.
Ratio measureMemoryCommits()
{
    Shop shop;
    shop.items().close();
    releaseFreedMemory();
    const qint64 before = residentBytes();
    require(shop.window().itemList().Reload(), "the list is loaded");
    shop.settle();
    const qint64 byLoad = residentBytes() - before;
    for (int commit = 0; commit < 10; ++commit) {
        changeOneRow(shop);
        commitOneRow(shop);
    }
    const qint64 byCommits = residentBytes() - before;
    return {
        double(byCommits) / double(byLoad),
        QString("growth by the load %1 MB, with ten commits %2 MB").arg(byLoad / 1'000'000).arg(byCommits / 1'000'000)};
}

const Figure commitWait("commit-wait", measureCommitWait);
const Figure commitWaitBusy("commit-wait-busy", measureCommitWaitBusy);
const Figure commitWaitMariaDb("commit-wait-mariadb", measureCommitWaitMariaDb);
const Figure memoryCommits("memory-commits", measureMemoryCommits);

} // namespace
} // namespace velmark::bench
