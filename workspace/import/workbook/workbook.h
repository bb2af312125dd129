#pragma once

#include "workspace/import/workbook/sheet.h"

/// Reads the first worksheet of an Excel workbook, .xlsx or .xls (97 to 2003), whichever the content says it is.
///
/// A file that is damaged, encrypted, no workbook or too large throws an Error that says which.
namespace velmark::workbook {

/// Room for about ten million cells.
inline constexpr qint64 defaultMemoryLimit = qint64(512) << 20;

Sheet readFile(const QString& path);
/// `memoryLimit` bounds, in bytes, what is kept of the workbook's cells, texts and styles.
Sheet readBytes(const QByteArray& content, qint64 memoryLimit = defaultMemoryLimit);

} // namespace velmark::workbook
