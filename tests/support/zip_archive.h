#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

/// Writes small ZIP archives, such as .xlsx workbooks, from their members' names and contents.
namespace velmark::test {

enum class ZipMethod { Stored, Deflated };
/// Whether the directory gives sizes and offsets in the fields of ZIP64, as some writers do for every archive.
enum class ZipFields { Usual, Zip64 };

QByteArray zipArchive(const QList<std::pair<QByteArray, QByteArray>>& members, ZipMethod method,
                      ZipFields fields = ZipFields::Usual);

} // namespace velmark::test
