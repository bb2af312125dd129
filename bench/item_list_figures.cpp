// Loading, editing, sorting and searching the item list.

#include "bench/bare_sqlite.h"
#include "bench/shop.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "tests/support/widgets.h"
#include "workspace/filter/item_search.h"
#include "workspace/items/item_list.h"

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

/// The load at start-up: the first of a new window, into a dataset that has never held rows.
Ratio measureLoad()
{
    std::unique_ptr<Shop> shop;
    const auto firstLoad = [&] {
        // The memory of the shop before must not pay for this one.
        shop.reset();
        releaseFreedMemory();
        std::optional<std::chrono::steady_clock::time_point> start;
        double loading = 0;
        shop = std::make_unique<Shop>(itemCount(), [&](TfrmMain& window) {
            ItemList& list = window.itemList();
            QObject::connect(&list, &ItemList::reloading, [&] {
                if (!start)
                    start = std::chrono::steady_clock::now();
            });
            QObject::connect(&list, &ItemList::reloaded, [&] {
                if (start && loading == 0)
                    loading = std::chrono::duration<double>(std::chrono::steady_clock::now() - *start).count();
            });
        });
        require(loading > 0 && !shop->items().sort().isEmpty(), "the list is loaded and sorted at start-up");
        // The window shows only after the load, and then paints the rows for the first time.
        return loading + seconds([&] { shop->settle(); });
    };
    // The sides take turns, the first load first, so the bare read always has a shop.
    return compare({"first load", firstLoad}, {"bare read", [&] { return shop->bareRead().round(); }});
}

/// A Reload of unchanged data, which reads into the memory of the rows before and keeps their order.
Ratio measureReload()
{
    Shop shop;
    return compare({"reload", [&] { return seconds([&] { reload(shop); }); }}, shop.bareRead());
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
const Figure reloadFigure("reload", measureReload);
const Figure memory("memory", measureMemory);
const Figure edit("edit", measureEdit);
const Figure sort("sort", measureSort);
const Figure search("search", measureSearch);

} // namespace
} // namespace velmark::bench
