#include "platform/ui/prompt.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmark::test {

namespace {

/// How /proc/locks names a file: device and inode.
QString lockName(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return QString("%1:%2:%3")
        .arg(major(status.st_dev), 2, 16, QChar('0'))
        .arg(minor(status.st_dev), 2, 16, QChar('0'))
        .arg(status.st_ino);
}

/// The POSIX locks that this process holds on the files, each as "TYPE FILE START END".
QStringList heldLocks(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << lockName(path);
    QFile table("/proc/locks");
    if (!table.open(QIODevice::ReadOnly))
        return {"/proc/locks cannot be read"};
    QStringList held;
    const QString self = QString::number(getpid());
    for (const QByteArray& line : table.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 4711 08:01:1234 128 128"; a waiting lock has "->" after its number.
        const QStringList fields = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
        if (fields.size() == 8 && fields[1] == "POSIX" && fields[4] == self && names.contains(fields[5]))
            held << QStringList{fields[3], fields[5], fields[6], fields[7]}.join(' ');
    }
    held.sort();
    return held;
}

/// The names of the items, read in a process of its own as the till would, since POSIX locks belong to a process.
/// A reader that believes itself alone checkpoints the log and deletes it when it closes.
QString readInAnotherProcess(const QString& path)
{
    QProcess reader;
    reader.start("python3", {"-c",
                             "import sqlite3, sys\n"
                             "shop = sqlite3.connect(sys.argv[1])\n"
                             "print(*(name for (name,) in shop.execute('SELECT name FROM item')))\n"
                             "shop.close()\n",
                             path});
    if (!reader.waitForFinished() || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return "The reader failed: " + QString::fromLocal8Bit(reader.readAllStandardError());
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).trimmed();
}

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
            EXPECT_EQ(readInAnotherProcess(shop.filePath()), QString("Anvil"));
            EXPECT_TRUE(QFile::exists(log));
        });
        GetParam().show(folder());
    }

    shop.execute("UPDATE item SET name = 'Bolt'");
    EXPECT_EQ(readInAnotherProcess(shop.filePath()), QString("Bolt"));
}

INSTANTIATE_TEST_SUITE_P(, FileDialogs, testing::ValuesIn(dialogKinds),
                         [](const testing::TestParamInfo<DialogKind>& info) { return info.param.name; });

} // namespace velmark::test
