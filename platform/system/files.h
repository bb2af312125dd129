#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QStringList>

/// Whole-file reading and writing. Every failure throws an Error that names the file.
namespace velmark::files {

/// Keeps the rest of the program away from a file that one part of it holds open, and from the files that go with
/// it, for as long as it lives: read() and write() refuse them by whatever name they are given.
///
/// On Linux, closing any descriptor of a file drops all of the process's POSIX locks on it. SQLite's locks are what
/// keep the till from deleting the log of a database that this program still writes to.
class Reservation
{
public:
    /// The companions are the file's name followed by each suffix, such as "-wal"; they need not exist yet. The
    /// owner completes "It belongs to …".
    Reservation(const QString& path, const QStringList& companionSuffixes, const QString& owner);
    ~Reservation();
    Q_DISABLE_COPY_MOVE(Reservation)

    const QString& path() const { return m_path; }
    const QStringList& companions() const { return m_companions; }
    const QString& owner() const { return m_owner; }

private:
    QString m_path;
    QStringList m_companions;
    QString m_owner;
};

enum class Reserved { No, File, Companion };

/// Whether the path names a reserved file or one of its companions: by its own name, another spelling of it, a link
/// or, where the system tells, another name of the same file.
Reserved reservation(const QString& path);
/// Throws an Error that names the file and its owner when the path is reserved; `verb` as in "Cannot open file".
void refuseReserved(const QString& path, const QString& verb = "open");

enum class Access { Default, OwnerOnly };

QByteArray read(const QString& path);
/// Replaces the file atomically: on failure the old content is still there.
void write(const QString& path, QByteArrayView content, Access access = Access::Default);

/// The file's text: in the encoding of its byte-order mark, else in the ANSI code page.
QString readText(const QString& path);
/// Splits at CR LF, CR or LF; the last line need not be ended.
QStringList splitLines(const QString& text);
QStringList readLines(const QString& path);
/// Writes the lines, each ended by CR LF: in the ANSI code page or, when that cannot hold them, in marked UTF-8.
void writeLines(const QString& path, const QStringList& lines);

/// Clears the read-only, hidden and system attributes; a missing file is no error.
void clearProtection(const QString& path);

/// Keeps other instances of the program from changing a file for as long as it lives. Makes the file's folder.
class Lock
{
public:
    explicit Lock(const QString& path);

private:
    QLockFile m_lockFile;
};

} // namespace velmark::files
