#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QStringList>

/// Whole-file reading and writing. Every failure throws an Error that names the file.
namespace velmark::files {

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
