#pragma once

#include "platform/data/driver.h"

namespace velmark {

/// Opens an existing SQLite file; an empty file is an empty database.
///
/// SQLite's own UPPER knows only ASCII, so the connection also has UNICODE_UPPER(text), which is QString::toUpper().
std::unique_ptr<Driver> openSqliteDriver(const QString& path);

} // namespace velmark
