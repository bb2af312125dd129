#include "bench/shop.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

namespace velmark::bench {

namespace {

/// Assign Values over every row, from the menu item until the grid shows the result.
Ratio measureBulk()
{
    static const QString column = "VEL_Brand";
    static const QString text = "House Brand";

    Shop shop;
    shop.grid().setSelectedIndex(shop.grid().positionOf(column));
    shop.onDialog([](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>("radioTextString")->click();
        dialog.findChild<QLineEdit*>("txtTextString")->setText(text);
        dialog.accept();
    });

    const auto round = [&] {
        const double taken = seconds([&] {
            shop.window().findChild<QAction*>("mnuAssignValues")->trigger();
            shop.settle();
        });
        require(shop.items().pendingCount() == itemCount() && shop.items()[column].asString() == text,
                "every row takes the text");
        // A reload, so that each round starts on rows that were never edited.
        shop.window().findChild<QAction*>("btnDiscardChanges")->trigger();
        shop.window().itemList().Reload();
        shop.settle();
        return taken;
    };
    return compare({"Assign Values", round}, shop.bareRead());
}

const Figure bulk("bulk", measureBulk);

} // namespace

} // namespace velmark::bench
