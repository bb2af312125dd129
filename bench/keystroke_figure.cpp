// What the user waits for after a key in the item grid.

#include "bench/shop.h"
#include "tests/support/widgets.h"

#include <QScrollBar>

namespace velmark::bench {
namespace {

/// Lets the program do all that the key set off, painting included.
void untilIdle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

/// One key, with what comes before it untimed.
Side keystroke(Shop& shop, const QString& name, const std::function<void()>& prepare,
               const std::function<void()>& press, const std::function<void()>& check)
{
    return {name, [&shop, prepare, press, check] {
                prepare();
                untilIdle();
                const double time = seconds([&] {
                    press();
                    untilIdle();
                });
                check();
                shop.grid().setFocus();
                return time;
            }};
}

Ratio measureKeystroke()
{
    Shop shop;
    TBriskXPThemeZebraGRID& grid = shop.grid();
    DataSet& items = shop.items();
    test::showAndActivate(shop.window());
    grid.setFocus();
    grid.setSelectedIndex(grid.positionOf("VEL_Brand"));
    QScrollBar& scrolling = *grid.verticalScrollBar();
    const auto editing = [&] { return grid.indexWidget(grid.currentIndex()) != nullptr; };

    int scrolledTo = 0;
    const Side down = keystroke(
        shop, "Down that scrolls",
        [&] {
            items.moveTo(items.recordCount() / 2);
            grid.scrollCurrentRowToTop();
            QApplication::processEvents();
            const int bottom = grid.rowAt(grid.viewport()->height() - 1);
            items.moveTo(bottom);
            scrolledTo = scrolling.value();
        },
        [] { test::press(Qt::Key_Down); }, [&] { require(scrolling.value() > scrolledTo, "the Down scrolls"); });

    const int pending = items.pendingCount();
    const Side open = keystroke(
        shop, "editor opens", [&] { items.moveTo(items.recordCount() / 3); }, [] { test::type("A"); },
        [&] { require(editing(), "the editor opens"); });
    const Side close = keystroke(
        shop, "editor closes",
        [&] {
            items.moveTo(items.recordCount() / 4);
            test::type("Acme");
        },
        [] { test::press(Qt::Key_Return); }, [&] { require(!editing(), "Return closes the editor"); });

    // Every cell drawn afresh, the fastest way the grid has: straight onto the screen, as it paints where it cannot
    // keep its text. With its kept text, a repaint would lay most of it back instead, and drawing all of the text
    // into the layer first costs more than drawing it straight.
    const Side repaint{"full repaint", [&] {
                           grid.setKeepsText(false);
                           const double time = seconds([&] { grid.viewport()->repaint(); });
                           grid.setKeepsText(true);
                           return time;
                       }};
    const int rounds = 21;
    Ratio slowest;
    QStringList details;
    for (const Side* side : {&down, &open, &close}) {
        const Ratio ratio = compare(*side, repaint, rounds);
        details << QString("%1 %2").arg(QString::number(ratio.value, 'f', 2), ratio.detail);
        slowest.value = std::max(slowest.value, ratio.value);
    }
    require(items.pendingCount() > pending, "what was typed is posted");
    slowest.detail = details.join("; ");
    return slowest;
}

const Figure keystrokeFigure("keystroke", measureKeystroke);

} // namespace
} // namespace velmark::bench
