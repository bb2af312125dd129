#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

/// Writes small ZIP archives, such as .xlsx workbooks, from their members' names and contents.
namespace velmark::test {

enum class ZipMethod { Stored, Deflated };

QByteArray zipArchive(const QList<std::pair<QByteArray, QByteArray>>& members, ZipMethod method);

} // namespace velmark::test
