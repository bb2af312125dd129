#include "platform/ui/data_editors.h"
#include "tests/support/test_database.h"
#include "tests/support/widgets.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace velmark::test {
namespace {

TEST(DataMemo, RepaintsItsScrollBarOnlyWhereTheBarChanges)
{
    TestDatabase database(Engine::Sqlite);
    const QString wrapping = QString("a description long enough to wrap over several lines of the memo ").repeated(3);
    const QString tall = QString("line\r\n").repeated(60);
    DataSet rows(database.connection(),
                 QString("SELECT 'short' AS t UNION ALL SELECT '%1' UNION ALL SELECT 'other' UNION ALL SELECT '%2'")
                     .arg(wrapping, tall));
    rows.open();
    DataMemo memo;
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo.setDataField("t");
    memo.setDataSet(&rows);
    memo.resize(200, 300);
    showAndActivate(memo);
    PaintedArea painted(*memo.verticalScrollBar());
    painted.take();

    // The bar has nothing to scroll through for the first three texts, however many lines they wrap to.
    for (const QString& text : {wrapping, QString("other")}) {
        rows.next();
        EXPECT_EQ(memo.storedText(), text);
        EXPECT_EQ(painted.take(), 0) << text.left(10).toStdString();
    }
    rows.next();
    EXPECT_GT(memo.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(painted.take(), 0) << "a text taller than the memo";
    rows.first();
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(painted.take(), 0) << "back to a short text";
}

} // namespace
} // namespace velmark::test
