#include "platform/ui/prompt.h"
#include "tests/support/file_locks.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

namespace velmark::test {

namespace {

/// Waits until the open file dialog shows `rows` entries of `folder`, with their icons and types, then checks.
void whenListed(const QString& folder, int rows, const std::function<void()>& check)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "No file dialog came";
            return;
        }
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QModelIndex top = model->index(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(top) == rows; }, 5000)) << model->rowCount(top);
        for (int row = 0; row < rows; ++row) {
            model->data(model->index(row, 0, top), Qt::DecorationRole);
            model->data(model->index(row, 2, top), Qt::DisplayRole);
        }
        QTest::qWait(300); // The model learns about the entries on a thread of its own.
        check();
    });
}

struct DialogKind
{
    const char* name;
    /// Entries of the shop's folder that the dialog lists.
    int rows;
    std::function<void(const QString& folder)> show;

    friend void PrintTo(const DialogKind& kind, std::ostream* out) { *out << kind.name; }
};

const DialogKind dialogKinds[] = {
    {"File", 4, [](const QString& folder) { prompt::chooseFile(nullptr, "Open", folder, "All Files (*)"); }},
    {"Files", 4, [](const QString& folder) { prompt::chooseFiles(nullptr, "Open", folder, "All Files (*)"); }},
    {"NewFile", 4,
     [](const QString& folder) { prompt::chooseNewFile(nullptr, "Save", folder + "/new.sqlite", "All Files (*)"); }},
    {"Folder", 1, [](const QString& folder) { prompt::chooseFolder(nullptr, "Folder", folder); }},
};

} // namespace

/// A shop that the program holds open in write-ahead logging, as it does at every connection, with a folder beside
/// it, and a file dialog on their folder.
class FileDialogs : public testing::TestWithParam<DialogKind>
{
protected:
    FileDialogs()
    {
        shop.execute("PRAGMA journal_mode = WAL");
        shop.execute("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
        shop.execute("INSERT INTO item VALUES (1, 'Anvil')");
        QDir(folder()).mkdir("pictures");
    }

    QString folder() const { return QFileInfo(shop.filePath()).absolutePath(); }
    QStringList shopFiles() const { return {shop.filePath(), shop.filePath() + "-shm"}; }

    const Sandbox sandbox;
    TestDatabase shop{Engine::Sqlite};
};

TEST_P(FileDialogs, LeaveTheLocksOfTheOpenDatabaseAlone)
{
    const QString log = shop.filePath() + "-wal";
    ASSERT_TRUE(QFile::exists(log));
    const QStringList locks = heldLocks(shopFiles());
    ASSERT_FALSE(locks.isEmpty());

    // The second dialog starts out where the first one was, before it is told where to go.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        whenListed(folder(), GetParam().rows, [&] {
            EXPECT_EQ(heldLocks(shopFiles()), locks);
            EXPECT_EQ(itemNamesReadElsewhere(shop.filePath()), QString("Anvil"));
            EXPECT_TRUE(QFile::exists(log));
        });
        GetParam().show(folder());
    }

    shop.execute("UPDATE item SET name = 'Bolt'");
    EXPECT_EQ(itemNamesReadElsewhere(shop.filePath()), QString("Bolt"));
}

INSTANTIATE_TEST_SUITE_P(, FileDialogs, testing::ValuesIn(dialogKinds),
                         [](const testing::TestParamInfo<DialogKind>& given) { return given.param.name; });

} // namespace velmark::test
