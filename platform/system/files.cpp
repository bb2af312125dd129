#include "platform/system/files.h"

#include "platform/system/code_page.h"
#include "platform/system/error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace velmark::files {

namespace {

constexpr std::chrono::seconds lockPatience{5};

Error failure(const QString& verb, const QString& path, const QString& reason)
{
    return Error(QString("Cannot %1 file \"%2\". %3").arg(verb, QDir::toNativeSeparators(path), reason));
}

} // namespace

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure("open", path, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        throw failure("read", path, file.errorString());
    return content;
}

void write(const QString& path, QByteArrayView content, Access access)
{
    QSaveFile file(path);
    // commit() alone does not notice a full disk while it empties its buffer.
    const bool written = file.open(QIODevice::WriteOnly)
                         && (access == Access::Default || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
                         && file.write(content.data(), content.size()) == content.size() && file.flush()
                         && file.commit();
    if (!written)
        throw failure("write", path, file.errorString());
}

QString readText(const QString& path)
{
    return ansi::decodeHonouringMark(read(path));
}

QStringList splitLines(const QString& text)
{
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readLines(const QString& path)
{
    return splitLines(readText(path));
}

void writeLines(const QString& path, const QStringList& lines)
{
    write(path, ansi::encodeLosslessly(lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n"));
}

void clearProtection(const QString& path)
{
    if (!QFile::exists(path))
        return;
#ifdef Q_OS_WIN
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD protection = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool cleared = !(attributes & protection) || SetFileAttributesW(name.c_str(), attributes & ~protection);
#else
    const QFile::Permissions permissions = QFile::permissions(path);
    const bool cleared =
        (permissions & QFile::WriteOwner) || QFile::setPermissions(path, permissions | QFile::WriteOwner);
#endif
    if (!cleared)
        throw failure("change", path, qt_error_string());
}

Lock::Lock(const QString& path)
    : m_lockFile(path + ".lock")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QLockFile's own waiting backs off for so long that a busy instance would starve this one.
    const QDeadlineTimer deadline(lockPatience);
    while (!m_lockFile.tryLock()) {
        if (m_lockFile.error() != QLockFile::LockFailedError)
            throw failure("write", path, "Its folder cannot be written to.");
        if (deadline.hasExpired())
            throw failure("write", path, "Another program is using it.");
        QThread::msleep(1);
    }
}

} // namespace velmark::files
