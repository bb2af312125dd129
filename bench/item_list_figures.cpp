// Loading, editing, sorting and searching the item list.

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
const Figure sort("sort", measureSort);
const Figure search("search", measureSearch);

} // namespace
} // namespace velmark::bench
