// Adding every item to a category.

#include "bench/shop.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QTableView>

namespace velmark::bench {
namespace {

/// Every other item is in no category yet, so that both kinds of association are made.
double addAll(int itemCount)
{
    Shop shop(itemCount);
    shop.context().connection.execute("UPDATE Item SET DepartmentID = 0, CategoryID = 0 WHERE ItemNum % 2 = 0");

    double time = 0;
    int assigned = 0;
    shop.onDialog([&](QDialog& dialog) {
        for (const char* list : {"cmbDepartments", "cmbCategories"})
            QTest::keyClick(&test::child<QComboBox>(dialog, list), Qt::Key_Down);
        time = seconds([&] {
            test::click(dialog, "btnAddAll");
            dialog.repaint();
        });
        assigned = test::child<QTableView>(dialog, "grdNavTarget").model()->rowCount();
    });
    test::trigger(shop.window(), "mnuNavigationManager");
    require(assigned == itemCount, "every item is in the category");
    return time;
}

Side adding(int itemCount)
{
    return {QString("%1 items").arg(itemCount), [itemCount] { return addAll(itemCount); }};
}

const Figure assign("assign", [] { return compare(adding(scaled(20'000)), adding(scaled(2'000))); });

} // namespace
} // namespace velmark::bench
