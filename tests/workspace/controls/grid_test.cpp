#include "tests/support/test_database.h"
#include "tests/support/widgets.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/controls/date_line_edit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmark::test {
namespace {

TEST(ZebraGrid, TheStripesStayWithTheScreenAndTheStaticColumnsMarkTheCurrentRow)
{
    TestDatabase database(Engine::Sqlite);
    DataSet rows(database.connection(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 200) "
                                        "SELECT '' AS a, '' AS b, '' AS c FROM n");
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

/// Adds up the area that a widget paints.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }

    /// What was painted since the last call.
    qint64 take()
    {
        QApplication::processEvents();
        return std::exchange(m_area, 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                m_area += qint64(rect.width()) * rect.height();
        }
        return false;
    }

private:
    qint64 m_area = 0;
};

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
    DataSet rows(database.connection(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION SELECT i + 1 FROM n WHERE i < 200) "
                                        "SELECT i AS a, 'x' AS b, 'y' AS c FROM n");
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
