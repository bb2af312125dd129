#pragma once

#include <QStringList>

namespace velmark::test {

/// The POSIX locks that this process holds on the files, sorted and each once, as "TYPE FILE START END". Linux only.
QStringList heldLocks(const QStringList& paths);

/// The names of the items of a SQLite shop, read by a process of its own as the till would, since POSIX locks
/// belong to a process. A reader that believes itself alone checkpoints the log and deletes it when it closes.
QString itemNamesReadElsewhere(const QString& shopPath);

} // namespace velmark::test
