#pragma once

#include <functional>

namespace velmark {

class DataSet;

/// Which rows a bulk edit covers: all of them, or the current one and those below or above it.
enum class Direction { Everywhere, Forward, Backward };

int CountRecordsInDirection(const DataSet& rows, Direction direction);

/// Makes each row of the range current once, calls `change` and posts the row. Returns the number of rows visited.
///
/// `mayGoOn` is asked before each row, with the number done so far. The cursor is left on the first row that was not
/// done, or at the end of the list. When `change` throws, that row stays as it was and the ones before it stay changed.
int visitRows(DataSet& rows, Direction direction, const std::function<void()>& change,
              const std::function<bool(int done)>& mayGoOn = {});

} // namespace velmark
