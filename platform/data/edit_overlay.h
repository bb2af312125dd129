#pragma once

#include <QVariant>

#include <memory>
#include <span>
#include <vector>

namespace velmark {

/// Has the processor fetch the memory at `address` ahead of its use, where the compiler can say so.
inline void fetchAhead(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address)
#endif
}

/// Values for a few columns of one row, ordered by column.
class Changes
{
public:
    struct Change
    {
        int column;
        QVariant value;
    };

    /// Null when the column has no value here.
    const QVariant* find(int column) const;
    void set(int column, QVariant value);
    /// Takes over the other's values, which win, and leaves it empty.
    void absorb(Changes& other);
    void removeColumnsOf(const Changes& other);
    void clear() { m_changes.clear(); }
    void reserve(std::size_t count) { m_changes.reserve(count); }
    /// Has the processor fetch the values from memory ahead of their use.
    void prefetch() const { fetchAhead(m_changes.data()); }

    bool empty() const { return m_changes.empty(); }
    std::size_t size() const { return m_changes.size(); }
    auto begin() const { return m_changes.begin(); }
    auto end() const { return m_changes.end(); }

private:
    std::vector<Change> m_changes;
};

/// Everything that has happened to a row since it was read.
struct RowEdit
{
    enum class Action : std::uint8_t { None, Update, Insert, Delete };
    enum class Outcome : std::uint8_t { None, Written, Conflict };

    /// What the next batch will do, and with which values.
    Action action = Action::None;
    Outcome outcome = Outcome::None;
    /// The query does not give this row: it is new, deleted, or kept only to show what became of it.
    bool absent = false;
    Changes pending;
    /// What the database is known to hold, where that overrides the row store.
    Changes stored;
    /// What the pending columns held when they were edited, where the row has been read again since.
    Changes editedFrom;
    /// The user's values that a conflict kept out.
    Changes refused;
};

/// The overlay of edits on a row store, by row number.
class EditOverlay
{
public:
    const RowEdit* find(int row) const { return std::size_t(row) < m_edits.size() ? m_edits[row].get() : nullptr; }
    /// Has the processor fetch from memory, ahead of their use, the edits of the rows after `index`. The edits of a
    /// batch lie wherever they were made, while the batch goes by row. `distance` is the number of rows that it takes
    /// to fetch one edit, and should be more for a quicker loop.
    void prefetch(std::span<const int> rows, std::size_t index, std::size_t distance) const;
    RowEdit& at(int row);
    void put(int row, RowEdit edit);
    /// The rows that have an entry, ascending.
    std::vector<int> rows() const;
    /// Deletions come first, since they may free a unique value that another row takes.
    std::vector<int> pendingRows() const;
    int pendingCount() const { return m_pendingCount; }
    bool isEmpty() const { return m_edits.empty(); }

    void setAction(int row, RowEdit::Action action);
    void cancel(int row);
    /// Records what the database made of the row's pending action; `stored` is what it holds now, and where
    /// `pendingStored` it holds the pending values too, but for those that `stored` gives in another form.
    void settle(int row, bool written, Changes& stored, bool pendingStored = false);

    /// The values of the row that is being edited and not yet posted.
    Changes buffer;

private:
    std::vector<std::unique_ptr<RowEdit>> m_edits;
    int m_pendingCount = 0;
};

} // namespace velmark
