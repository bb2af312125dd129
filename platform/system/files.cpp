#include "platform/system/files.h"

#include "platform/system/code_page.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

#include <filesystem>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace velmark::files {

namespace {

constexpr std::chrono::seconds lockPatience{5};

Error failure(const QString& verb, const QString& path, const QString& reason)
{
    return Error(QString("Cannot %1 file \"%2\". %3").arg(verb, QDir::toNativeSeparators(path), reason));
}

/// Why the lock file cannot be made, when QLockFile only says that it failed; a full disk, say.
QString lockProblem(const QLockFile& lockFile)
{
    // A file of a lock's size in the same folder meets the same fate. It is written a byte at a time, since a write
    // that gets part of the way keeps no reason.
    QTemporaryFile probe(lockFile.fileName() + ".XXXXXX");
    if (!probe.open())
        return probe.errorString();
    for (int size = 0; size < 256; ++size) {
        if (!probe.putChar('\n') || !probe.flush())
            return probe.errorString();
    }
    return "Its lock file cannot be made.";
}

QMutex reservationsMutex;
std::vector<const Reservation*> reservations;

/// The absolute path with its folder's links resolved; the file itself need not exist.
QString plainName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + '/' + info.fileName();
}

/// Tells two names of one file apart from two files, where the system can do so without opening either.
struct Identity
{
#ifdef Q_OS_WIN
    static std::optional<Identity> of(const QString&)
    {
        return std::nullopt;
    }
    bool operator==(const Identity&) const = default;
#else
    static std::optional<Identity> of(const QString& path)
    {
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        return Identity{status.st_dev, status.st_ino};
    }
    bool operator==(const Identity&) const = default;

    dev_t device;
    ino_t inode;
#endif
};

/// `reserved` is a plain name.
bool sameFile(const QStringList& names, const std::optional<Identity>& identity, const QString& reserved)
{
    const bool sameName = std::ranges::any_of(
        names, [&](const QString& name) { return name.compare(reserved, folders::pathCaseSensitivity()) == 0; });
    return sameName || (identity && identity == Identity::of(reserved));
}

struct Match
{
    Reserved kind = Reserved::No;
    QString owner;
};

Match match(const QString& path)
{
    const QMutexLocker lock(&reservationsMutex);
    if (reservations.empty())
        return {};
    QStringList names{plainName(path)};
    if (const QFileInfo info(path); info.isSymLink())
        names << plainName(info.symLinkTarget());
    const std::optional<Identity> identity = Identity::of(path);
    const auto isNamed = [&](const QString& reserved) { return sameFile(names, identity, reserved); };
    for (const Reservation* reservation : reservations) {
        if (isNamed(reservation->path()))
            return {Reserved::File, reservation->owner()};
        if (std::ranges::any_of(reservation->companions(), isNamed))
            return {Reserved::Companion, reservation->owner()};
    }
    return {};
}

} // namespace

Reservation::Reservation(const QString& path, const QStringList& companionSuffixes, const QString& owner)
    : m_path(plainName(path))
    , m_owner(owner)
{
    for (const QString& suffix : companionSuffixes)
        m_companions << m_path + suffix;
    const QMutexLocker lock(&reservationsMutex);
    reservations.push_back(this);
}

Reservation::~Reservation()
{
    const QMutexLocker lock(&reservationsMutex);
    std::erase(reservations, this);
}

Reserved reservation(const QString& path)
{
    return match(path).kind;
}

void refuseReserved(const QString& path, const QString& verb)
{
    if (const Match found = match(path); found.kind != Reserved::No)
        throw failure(verb, path, QString("It belongs to %1.").arg(found.owner));
}

QByteArray read(const QString& path)
{
    refuseReserved(path);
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
    refuseReserved(path, "write");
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
    std::error_code problem;
    std::filesystem::create_directories(QFileInfo(path).absolutePath().toStdU16String(), problem);
    if (problem)
        throw failure("write", path, "Its folder cannot be made: " + QString::fromStdString(problem.message()));
    // QLockFile's own waiting backs off for so long that a busy instance would starve this one.
    const QDeadlineTimer deadline(lockPatience);
    while (!m_lockFile.tryLock()) {
        if (m_lockFile.error() == QLockFile::PermissionError)
            throw failure("write", path, "Its folder cannot be written to.");
        if (m_lockFile.error() != QLockFile::LockFailedError)
            throw failure("write", path, lockProblem(m_lockFile));
        if (deadline.hasExpired())
            throw failure("write", path, "Another program is using it.");
        QThread::msleep(1);
    }
}

} // namespace velmark::files
