#pragma once

#include <QByteArray>
#include <QString>

/// The ANSI code page: the system's on Windows, Windows-1252 elsewhere.
namespace velmark::ansi {

/// Characters outside the code page become "?".
QByteArray encode(const QString& text);
QString decode(QByteArrayView bytes);
/// Decodes in the encoding of a leading byte-order mark, else in the code page.
QString decodeHonouringMark(QByteArrayView bytes);
/// Encodes in the code page when decodeHonouringMark() gives the text back, else in UTF-8 with a byte-order mark.
QByteArray encodeLosslessly(const QString& text);
/// Whether the text survives encoding.
bool canEncode(const QString& text);

} // namespace velmark::ansi
