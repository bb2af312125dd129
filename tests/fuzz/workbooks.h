#pragma once

#include <QByteArray>

/// A mutated container seldom gets past its checksums and sector chains. So the workbook fuzzers also take what is
/// inside one, and pack it themselves.
namespace velmark::test {

/// A compound file around a stream of records.
QByteArray packXls(const QByteArray& records);
QByteArray unpackXls(const QByteArray& file);

/// An archive of XML parts, which are given with a zero byte between them and the worksheet first.
QByteArray packXlsx(const QByteArray& parts);
QByteArray unpackXlsx(const QByteArray& file);
/// The same parts in an archive whose directory has the fields of ZIP64, which libgsf does not write.
QByteArray packXlsxWithZip64(const QByteArray& parts);

/// Reads a workbook as the import does, and checks what a Sheet promises.
void checkWorkbook(const QByteArray& file);

} // namespace velmark::test
