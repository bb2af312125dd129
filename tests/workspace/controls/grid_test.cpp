#include "tests/support/test_database.h"
#include "tests/support/widgets.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"
#include "workspace/controls/date_line_edit.h"

#include <QCalendarWidget>
#include <QScrollBar>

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
