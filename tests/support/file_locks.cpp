#include "tests/support/file_locks.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmark::test {

namespace {

/// How /proc/locks names a file: device and inode.
QString lockName(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return QString("%1:%2:%3")
        .arg(major(status.st_dev), 2, 16, QChar('0'))
        .arg(minor(status.st_dev), 2, 16, QChar('0'))
        .arg(status.st_ino);
}

} // namespace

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
    // One lock is now and then listed twice for a moment while other processes start; what counts is which are held.
    held.removeDuplicates();
    held.sort();
    return held;
}

QString itemNamesReadElsewhere(const QString& shopPath)
{
    QProcess reader;
    reader.start("python3", {"-c",
                             "import sqlite3, sys\n"
                             "shop = sqlite3.connect(sys.argv[1])\n"
                             "print(*(name for (name,) in shop.execute('SELECT name FROM item')))\n"
                             "shop.close()\n",
                             shopPath});
    if (!reader.waitForFinished() || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return "The reader failed: " + QString::fromLocal8Bit(reader.readAllStandardError());
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).trimmed();
}

} // namespace velmark::test
