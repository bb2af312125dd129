#include "platform/data/edit_overlay.h"

#include <algorithm>

namespace velmark {

const QVariant* Changes::find(int column) const
{
    const auto found = std::ranges::find(m_changes, column, &Change::column);
    return found == m_changes.end() ? nullptr : &found->value;
}

void Changes::set(int column, QVariant value)
{
    const auto place = std::ranges::lower_bound(m_changes, column, {}, &Change::column);
    if (place != m_changes.end() && place->column == column)
        place->value = std::move(value);
    else
        m_changes.insert(place, {column, std::move(value)});
}

void Changes::absorb(Changes& other)
{
    if (m_changes.empty())
        return m_changes.swap(other.m_changes);
    for (Change& change : other.m_changes)
        set(change.column, std::move(change.value));
    other.clear();
}

void Changes::removeColumnsOf(const Changes& other)
{
    std::erase_if(m_changes, [&](const Change& change) { return other.find(change.column) != nullptr; });
}

RowEdit& EditOverlay::at(int row)
{
    if (std::size_t(row) >= m_edits.size())
        m_edits.resize(row + 1);
    if (!m_edits[row])
        m_edits[row] = std::make_unique<RowEdit>();
    return *m_edits[row];
}

void EditOverlay::put(int row, RowEdit edit)
{
    setAction(row, edit.action);
    at(row) = std::move(edit);
}

void EditOverlay::prefetch(std::span<const int> rows, std::size_t index, std::size_t distance) const
{
    // Each step needs what the one before it fetched: the pointer to the edit, the edit, then its values.
    if (index + 2 * distance < rows.size())
        fetchAhead(&m_edits[rows[index + 2 * distance]]);
    if (index + distance < rows.size()) {
        if (const RowEdit* edit = find(rows[index + distance])) {
            fetchAhead(edit);
            fetchAhead(reinterpret_cast<const char*>(edit) + sizeof(RowEdit) - 1);
        }
    }
    const std::size_t next = index + (distance + 1) / 2;
    if (next < rows.size()) {
        if (const RowEdit* edit = find(rows[next]))
            edit->pending.prefetch();
    }
}

std::vector<int> EditOverlay::rows() const
{
    std::vector<int> rows;
    for (int row = 0; row < int(m_edits.size()); ++row) {
        if (m_edits[row])
            rows.push_back(row);
    }
    return rows;
}

std::vector<int> EditOverlay::pendingRows() const
{
    std::vector<int> pending = rows();
    std::erase_if(pending, [this](int row) { return m_edits[row]->action == RowEdit::Action::None; });
    std::stable_partition(pending.begin(), pending.end(),
                          [this](int row) { return m_edits[row]->action == RowEdit::Action::Delete; });
    return pending;
}

void EditOverlay::setAction(int row, RowEdit::Action action)
{
    RowEdit& edit = at(row);
    m_pendingCount += int(action != RowEdit::Action::None) - int(edit.action != RowEdit::Action::None);
    edit.action = action;
}

void EditOverlay::cancel(int row)
{
    setAction(row, RowEdit::Action::None);
    RowEdit& edit = at(row);
    edit.pending.clear();
    edit.editedFrom.clear();
}

void EditOverlay::settle(int row, bool written, Changes& stored, bool pendingStored)
{
    RowEdit& edit = at(row);
    if (written)
        edit.refused.removeColumnsOf(edit.pending);
    if (written && pendingStored)
        edit.stored.absorb(edit.pending);
    edit.stored.absorb(stored);
    if (written) {
        edit.outcome = edit.refused.empty() ? RowEdit::Outcome::Written : RowEdit::Outcome::Conflict;
        if (edit.action != RowEdit::Action::Update)
            edit.absent = edit.action == RowEdit::Action::Delete;
    } else {
        edit.refused.absorb(edit.pending);
        edit.outcome = RowEdit::Outcome::Conflict;
    }
    cancel(row);
}

} // namespace velmark
