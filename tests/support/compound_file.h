#pragma once

#include <QByteArray>

/// Writes small OLE2 compound files, such as .xls workbooks, around one stream.
namespace velmark::test {

QByteArray compoundFile(const char* streamName, const QByteArray& stream);

} // namespace velmark::test
