#include "tests/support/test_database.h"
#include "tests/support/widgets.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/controls/date_line_edit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace velmark::test {
namespace {

/// A query of `count` rows, numbered by i from 1, that selects `columns`.
QString numberedRows(int count, const QString& columns)
{
    return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < %1) SELECT %2 FROM n")
        .arg(count)
        .arg(columns);
}

/// Shows two grids beside each other in `window`. Neither has the focus, which would draw a frame in only one of them.
void showSideBySide(QWidget& window, QWidget& left, QWidget& right)
{
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(&left);
    layout->addWidget(&right);
    auto* elsewhere = new QLineEdit;
    layout->addWidget(elsewhere);
    showAndActivate(window);
    elsewhere->setFocus();
}

TEST(ZebraGrid, TheStripesStayWithTheScreenAndTheStaticColumnsMarkTheCurrentRow)
{
    TestDatabase database(Engine::Sqlite);
    DataSet rows(database.connection(), numberedRows(200, "'' AS a, '' AS b, '' AS c"));
    rows.open();
    TBriskXPThemeZebraGRID grid;
    grid.setDataSet(&rows);
    grid.setColumns({{"a"}, {"b"}, {"c"}});
    grid.setZebraStaticCount(2);
    grid.setZebraColorStatics(true);
    grid.resize(400, 300);
    showAndActivate(grid);
    const auto colourAt = [&](int row, int column) {
        return grid.viewport()->grab().toImage().pixelColor(grid.visualRect(grid.model()->index(row, column)).center());
    };

    const QColor stripe(0xa6, 0xca, 0xf0);
    EXPECT_EQ(colourAt(1, 2), stripe);
    EXPECT_NE(colourAt(2, 2), stripe);
    grid.verticalScrollBar()->setValue(1);
    EXPECT_EQ(colourAt(2, 2), stripe);

    rows.moveTo(2);
    EXPECT_NE(colourAt(2, 1), stripe);
    EXPECT_EQ(colourAt(2, 2), stripe);
}

TEST(ZebraGrid, TheStripedRowsTakeTheirTextColour)
{
    TestDatabase database(Engine::Sqlite);
    DataSet rows(database.connection(), "SELECT 'Wgjqy Wgjqy' AS a UNION ALL SELECT 'Wgjqy Wgjqy'");
    rows.open();
    TBriskXPThemeZebraGRID grid;
    grid.setDataSet(&rows);
    grid.setColumns({{"a"}});
    grid.setWidthAt(0, 200);
    grid.resize(300, 200);
    showAndActivate(grid);
    const auto inks = [&](int row) {
        const QImage shown = grid.viewport()->grab().toImage();
        QSet<QRgb> found;
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                found.insert(shown.pixel(x, y));
        }
        return found;
    };

    for (const QColor colour : {Qt::red, Qt::blue}) {
        grid.setZebraFontColor(colour);
        EXPECT_TRUE(inks(1).contains(colour.rgb())) << qPrintable(colour.name());
        EXPECT_FALSE(inks(0).contains(colour.rgb())) << qPrintable(colour.name());
    }
    EXPECT_FALSE(inks(1).contains(QColor(Qt::red).rgb()));
}

/// A striped grid over 200 items, wider than it is shown, with the statics highlighted and the cursor on a row.
struct StripedItems
{
    explicit StripedItems(TestDatabase& database)
        : rows(database.connection(), "SELECT * FROM item")
    {
        rows.setWriteMode(DataSet::WriteMode::Batch);
        rows.open();
        grid.setDataSet(&rows);
        grid.setColumns({{"id"}, {"name"}, {"instock"}, {"price"}, {"note"}, {"code"}});
        for (int position = 0; position < grid.columnCount(); ++position)
            grid.setWidthAt(position, 95);
        grid.setZebraStaticCount(2);
        grid.setZebraColorStatics(true);
        rows.moveTo(4);
        grid.setSelectedIndex(4);
        grid.setFixedSize(420, 300);
    }

    QImage shown() const { return grid.viewport()->grab().toImage(); }

    DataSet rows;
    TBriskXPThemeZebraGRID grid;
};

void createItems(TestDatabase& database)
{
    database.execute("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT, instock BOOLEAN, price REAL, note TEXT, "
                     "code TEXT)");
    database.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO item SELECT i, 'Item ' || i, i % 3 = 0, i * 1.25, substr('Wgjqy lorem ipsum', 1, i % 17), "
        "printf('%06d', i * 7) FROM n");
}

/// What the grid does to the rows in turn; each starts from where the one before left off.
const std::pair<const char*, std::function<void(StripedItems&)>> gridSteps[] = {
    {"shown", [](StripedItems&) {}},
    {"one row down", [](StripedItems& items) { items.grid.verticalScrollBar()->setValue(1); }},
    {"two rows down", [](StripedItems& items) { items.grid.verticalScrollBar()->setValue(3); }},
    {"one row up", [](StripedItems& items) { items.grid.verticalScrollBar()->setValue(2); }},
    {"the cursor down past the bottom",
     [](StripedItems& items) { items.rows.moveTo(items.grid.rowAt(items.grid.viewport()->height() - 1) + 1); }},
    {"a page down",
     [](StripedItems& items) {
         items.grid.verticalScrollBar()->setValue(items.grid.verticalScrollBar()->value()
                                                  + items.grid.verticalScrollBar()->pageStep());
     }},
    {"a page up", [](StripedItems& items) { items.grid.verticalScrollBar()->setValue(5); }},
    {"scrolled sideways", [](StripedItems& items) { items.grid.horizontalScrollBar()->setValue(37); }},
    {"the cursor to another row", [](StripedItems& items) { items.rows.moveTo(8); }},
    {"a value of the current row changed",
     [](StripedItems& items) {
         items.rows.edit();
         items.rows["price"].setValue(99.5);
         items.rows.post();
     }},
    {"a column made narrower", [](StripedItems& items) { items.grid.setWidthAt(3, 60); }},
    {"scrolled back", [](StripedItems& items) { items.grid.horizontalScrollBar()->setValue(0); }},
    {"sorted", [](StripedItems& items) { items.rows.setSort("name DESC"); }},
};

TEST(ZebraGrid, TheTextThatItKeepsIsWhatItWouldDrawAfresh)
{
    TestDatabase database(Engine::Sqlite);
    createItems(database);
    StripedItems items(database);
    showAndActivate(items.grid);
    items.grid.setFocus();

    for (const auto& [what, step] : gridSteps) {
        step(items);
        const QImage kept = items.shown();
        items.grid.invalidateForegrounds();
        EXPECT_EQ(kept, items.shown()) << what;
    }
}

/// Paints every cell whole, as a grid without a foreground layer does.
class WholeCells : public ZebraDelegate
{
public:
    using ZebraDelegate::ZebraDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Past the zebra delegate's own painting, on purpose; the style options are still the zebra delegate's.
        QStyledItemDelegate::paint(painter, option, index); // NOLINT(bugprone-parent-virtual-call)
    }
};

TEST(ZebraGrid, KeepingTheTextChangesNoPixel)
{
    TestDatabase database(Engine::Sqlite);
    createItems(database);
    QWidget window;
    StripedItems layered(database);
    StripedItems whole(database);
    whole.grid.setItemDelegate(new WholeCells(whole.grid));
    showSideBySide(window, layered.grid, whole.grid);

    for (const auto& [what, step] : gridSteps) {
        step(layered);
        step(whole);
        EXPECT_EQ(layered.shown(), whole.shown()) << what;
    }
}

TEST(ZebraGrid, DrawsTheGridLinesOfATableView)
{
    TestDatabase database(Engine::Sqlite);
    createItems(database);
    const auto shows = [&](TThemeDBGrid& grid, DataSet& rows, int count) {
        rows.setFilter(QString("id <= %1").arg(count));
        rows.open();
        grid.setDataSet(&rows);
        grid.setColumns({{"id"}, {"name"}, {"instock"}, {"price"}});
        for (int position = 0; position < grid.columnCount(); ++position)
            grid.setWidthAt(position, 80);
        grid.setFixedSize(300, 200);
    };
    const std::pair<const char*, std::function<void(TThemeDBGrid&)>> changes[] = {
        {"shown", [](TThemeDBGrid&) {}},
        {"scrolled sideways", [](TThemeDBGrid& grid) { grid.horizontalScrollBar()->setValue(37); }},
        {"scrolled down", [](TThemeDBGrid& grid) { grid.verticalScrollBar()->setValue(3); }},
        {"a column hidden", [](TThemeDBGrid& grid) { grid.setColumnHidden(1, true); }},
        {"without the indicator", [](TThemeDBGrid& grid) { grid.setIndicatorVisible(false); }},
        {"without titles", [](TThemeDBGrid& grid) { grid.horizontalHeader()->hide(); }},
    };
    // Fewer rows and more than the grid has room for.
    for (const int count : {3, 200}) {
        QWidget window;
        DataSet plainRows(database.connection(), "SELECT * FROM item");
        DataSet stripedRows(database.connection(), "SELECT * FROM item");
        TThemeDBGrid plain;
        TBriskXPThemeZebraGRID striped;
        striped.setZebra(false);
        shows(plain, plainRows, count);
        shows(striped, stripedRows, count);
        showSideBySide(window, plain, striped);
        for (const auto& [what, change] : changes) {
            change(plain);
            change(striped);
            EXPECT_EQ(plain.viewport()->grab().toImage(), striped.viewport()->grab().toImage())
                << count << " rows, " << what;
        }
    }
}

/// Opens a plain line edit on any key.
class EditingDelegate : public ZebraDelegate
{
public:
    using ZebraDelegate::ZebraDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

TEST(ZebraGrid, MovingTheFocusRepaintsNoMoreThanTheCurrentRow)
{
    TestDatabase database(Engine::Sqlite);
    DataSet rows(database.connection(), numberedRows(200, "i AS a, 'x' AS b, 'y' AS c"));
    rows.open();
    QWidget window;
    auto* grid = new TBriskXPThemeZebraGRID;
    auto* other = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setItemDelegate(new EditingDelegate(*grid));
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    grid->setDataSet(&rows);
    grid->setColumns({{"a"}, {"b"}, {"c"}});
    rows.moveTo(3);
    grid->setSelectedIndex(1);
    window.resize(400, 400);
    showAndActivate(window);
    grid->setFocus();
    PaintedArea painted(*grid->viewport());
    painted.take();

    const qint64 rowArea = qint64(grid->viewport()->width()) * grid->rowHeight(3);
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"the focus leaves", [&] { other->setFocus(); }},
        {"the focus comes back", [&] { grid->setFocus(); }},
        {"an editor opens", [] { type("A"); }},
        {"the editor closes", [] { press(Qt::Key_Return); }},
    };
    for (const auto& [what, key] : keys) {
        key();
        EXPECT_LE(painted.take(), rowArea) << what;
    }
    EXPECT_FALSE(grid->indexWidget(grid->currentIndex()));
}

TEST(ThemeGrid, TheScrollBarRepaintsOnlyWhenItsSliderMoves)
{
    TestDatabase database(Engine::Sqlite);
    DataSet rows(database.connection(), numberedRows(20000, "i AS a"));
    rows.open();
    TThemeDBGrid grid;
    grid.setDataSet(&rows);
    grid.setColumns({{"a"}});
    grid.resize(300, 300);
    showAndActivate(grid);
    QScrollBar& scrollBar = *grid.verticalScrollBar();
    PaintedArea painted(scrollBar);
    rows.moveTo(10000);
    grid.scrollCurrentRowToTop();
    EXPECT_GT(painted.take(), 0);

    const int top = scrollBar.value();
    rows.moveTo(grid.rowAt(grid.viewport()->height() - 1) + 1);
    EXPECT_GT(scrollBar.value(), top);
    EXPECT_EQ(painted.take(), 0) << "a row is far less than a pixel";
    rows.last();
    EXPECT_GT(painted.take(), 0);
}

TEST(DateLineEdit, PickingADayKeepsTheTimeOfDay)
{
    DateLineEdit edit;
    edit.setText("2024-05-01 14:30:00");
    showAndActivate(edit);
    press(Qt::Key_F4);
    emit edit.findChild<QCalendarWidget*>()->clicked(QDate(2025, 2, 3));
    EXPECT_EQ(edit.text(), "2025-02-03 14:30:00");
}

} // namespace
} // namespace velmark::test
