#include "workspace/bulk/row_range.h"

#include "platform/data/dataset.h"

namespace velmark {

int CountRecordsInDirection(const DataSet& rows, Direction direction)
{
    if (rows.isEmpty() || direction == Direction::Everywhere)
        return rows.recordCount();
    return direction == Direction::Forward ? rows.recordCount() - rows.position() : rows.position() + 1;
}

int visitRows(DataSet& rows, Direction direction, const std::function<void()>& change,
              const std::function<bool(int)>& mayGoOn)
{
    const DataSet::ControlsLock lock(rows);
    const int count = CountRecordsInDirection(rows, direction);
    const int start = direction == Direction::Everywhere ? 0 : rows.position();
    const int step = direction == Direction::Backward ? -1 : 1;

    int done = 0;
    for (; done < count && (!mayGoOn || mayGoOn(done)); ++done) {
        rows.moveTo(start + done * step);
        try {
            change();
            rows.post();
        } catch (...) {
            rows.cancel();
            throw;
        }
    }
    rows.moveTo(start + done * step);
    return done;
}

} // namespace velmark
