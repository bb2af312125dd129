#pragma once

#include <QString>

/// How every dialect puts a name or a text between quotes.
namespace velmark::sql {

/// The text between the two characters, with the closing one doubled inside.
inline QString enclosed(const QString& text, QChar open, QChar close)
{
    return open + QString(text).replace(close, QString(2, close)) + close;
}

} // namespace velmark::sql
