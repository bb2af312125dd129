#pragma once

#include <QByteArray>
#include <QStringList>

/// Whole-file reading and writing. Every failure throws an Error that names the file.
namespace velmark::files {

QByteArray read(const QString& path);
/// Replaces the file atomically: on failure the old content is still there.
void write(const QString& path, QByteArrayView content);

/// The file's text: in the encoding of its byte-order mark, else in the ANSI code page.
QString readText(const QString& path);
QStringList readLines(const QString& path);
/// Writes the lines in the ANSI code page, each ended by CR LF.
void writeLines(const QString& path, const QStringList& lines);

/// Clears the read-only, hidden and system attributes; a missing file is no error.
void clearProtection(const QString& path);

} // namespace velmark::files
