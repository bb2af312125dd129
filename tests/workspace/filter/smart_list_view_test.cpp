#include "workspace/filter/smart_list_view.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"

namespace velmark::test {
namespace {

class SmartListView : public testing::Test
{
protected:
    Sandbox sandbox;
    ScriptedPrompter user;
    TSmartListView list;
    const QString path = sandbox.path("rows.dat");
    const QList<ListRow> rows{{"é€", {"ab", ""}, -2}, {"", {}, 1}};
    const QByteArray bytes = QByteArray::fromHex("4c5646 0200"
                                                 "0200 feffffff 0200e980 02006162 0000"
                                                 "0000 01000000 0000");
};

TEST_F(SmartListView, SavesAndLoadsTheFormatToTheByte)
{
    list.SaveToFile(sandbox.path("empty.dat"));
    EXPECT_EQ(files::read(sandbox.path("empty.dat")), QByteArray("LVF\0\0", 5));
    list.setRows(rows);
    list.SaveToFile(path);
    EXPECT_EQ(files::read(path), bytes);

    list.LoadFromFile(sandbox.path("empty.dat"));
    EXPECT_EQ(list.rowCount(), 0);
    list.LoadFromFile(path);
    EXPECT_EQ(list.rows(), rows);
}

TEST_F(SmartListView, AMissingOrForeignFileIsReportedAndTheRowsStay)
{
    list.setRows(rows);
    user.expectMessage("I/O Error", R"(File "rows.dat" does not exist!)");
    list.LoadFromFile(path);
    files::write(path, "LV");
    user.expectMessage("I/O Error", R"("rows.dat" is not a ListView file!)");
    list.LoadFromFile(path);
    EXPECT_EQ(list.rows(), rows);
}

TEST_F(SmartListView, ATruncatedFileThrowsAndLeavesOnlyWholeRows)
{
    constexpr int endOfFirstRow = 21;
    for (int size = 3; size < bytes.size(); ++size) {
        files::write(path, bytes.left(size));
        EXPECT_THROW(list.LoadFromFile(path), Error) << size;
        EXPECT_EQ(list.rows(), rows.first(size < endOfFirstRow ? 0 : 1)) << size;
    }
}

TEST_F(SmartListView, ATextTooLongIsRefusedAndTheOldFileStays)
{
    const QList<ListRow> longest{{QString(65'535, 'x')}};
    list.setRows(longest);
    list.SaveToFile(path);
    list.setRows({{QString(65'536, 'x')}});
    EXPECT_THROW(list.SaveToFile(path), Error);
    list.LoadFromFile(path);
    EXPECT_EQ(list.rows(), longest);
}

} // namespace
} // namespace velmark::test
