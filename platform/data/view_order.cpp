#include "platform/data/view_order.h"

#include "platform/data/dataset.h"
#include "platform/data/row_filter.h"

#include <QScopeGuard>

#include <algorithm>
#include <tuple>

namespace velmark {

namespace {

using Action = RowEdit::Action;

/// Where more than one row in this many moves, the rows are arranged anew rather than placed. A row is placed by a
/// binary search among the others, each step of which makes the sort keys of two rows, while a sort makes each row's
/// key once, on several threads: on 400,000 rows of text, placing took some 8 µs a row and the whole sort 20 ms. So
/// placing is the quicker road up to about one row in 160.
constexpr std::size_t rowsPerRowPlaced = 160;
/// As many rows as this are placed in any list, where either road takes less than a millisecond: so that a list of a
/// few rows, as the tests have, takes the road that a long list takes.
constexpr std::size_t rowsPlacedAlways = 64;

/// The most rows that are placed among the others of a list of `rows`, rather than arranging them all anew.
std::size_t mostRowsPlaced(std::size_t rows)
{
    return std::max(rows / rowsPerRowPlaced, rowsPlacedAlways);
}

bool isShown(const RowEdit* edit, StatusFilter status)
{
    switch (status) {
    case StatusFilter::None:
        break;
    case StatusFilter::Pending:
        return edit && edit->action != Action::None;
    case StatusFilter::Written:
        return edit && edit->outcome == RowEdit::Outcome::Written;
    case StatusFilter::Conflicting:
        return edit && edit->outcome == RowEdit::Outcome::Conflict;
    }
    return !edit || (edit->action == Action::None ? !edit->absent : edit->action != Action::Delete);
}

} // namespace

int ViewOrder::positionOf(int row) const
{
    const auto place = std::ranges::find(m_rows, row);
    return place == m_rows.end() ? -1 : int(place - m_rows.begin());
}

std::vector<int> ViewOrder::arranged() const
{
    const RowStore& store = m_dataSet.m_store;
    const EditOverlay& edits = m_dataSet.m_edits;
    const RowFilter passes = m_filter.trimmed().isEmpty() ? RowFilter() : compileFilter(m_filter, m_dataSet);
    std::vector<int> view;
    view.reserve(store.rowCount());
    for (int row = 0, count = store.rowCount(); row < count; ++row) {
        if (isShown(edits.find(row), m_status) && (!passes || passes(m_dataSet.recordOf(row))))
            view.push_back(row);
    }

    const std::vector<SortTerm> terms = parseSortOrder(m_sort);
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        const Field& key = m_dataSet.field(term->field);
        if (!key.isCalculated() && edits.isEmpty()) {
            sortRows(view, store.column(key.index()), key.kind(), term->descending);
            continue;
        }
        if (key.isCalculated()) {
            ColumnStore shown;
            for (int row = 0, count = store.rowCount(); row < count; ++row)
                m_dataSet.appendSortCell(shown, row, key);
            sortRows(view, shown, key.kind(), term->descending);
            continue;
        }
        // Only the edited rows can sort by other cells than those that were read.
        ColumnStore shown;
        std::vector<int> shownCell(store.rowCount(), -1);
        for (const int row : edits.rows()) {
            const int cell = shown.size();
            if (m_dataSet.appendSortCell(shown, row, key))
                shownCell[row] = cell;
        }
        sortRows(view, {.column = store.column(key.index()), .overlay = &shown, .overlayCell = shownCell}, key.kind(),
                 term->descending);
    }
    return view;
}

std::vector<int> ViewOrder::rearranged(const QString& sort, const QString& filter, StatusFilter status)
{
    // The status filter decides which values the rows show, so it must be in force while they are arranged.
    auto restore = qScopeGuard(
        [this, before = std::tuple(m_sort, m_filter, m_status)] { std::tie(m_sort, m_filter, m_status) = before; });
    m_sort = sort;
    m_filter = filter;
    m_status = status;
    std::vector<int> rows;
    if (m_dataSet.isOpen()) {
        std::optional<std::vector<int>> kept = keptOrder();
        rows = kept ? std::move(*kept) : arranged();
    }
    restore.dismiss();
    m_kept.reset();
    return rows;
}

std::vector<int> ViewOrder::opened()
{
    std::optional<std::vector<int>> kept = keptOrder();
    std::vector<int> rows = kept ? std::move(*kept) : arranged();
    // Without a sort of its own, the rows wait for the one that the caller sets next.
    if (!m_sort.isEmpty())
        m_kept.reset();
    return rows;
}

void ViewOrder::close(bool keepOrder)
{
    const bool open = m_dataSet.isOpen();
    if (!keepOrder) {
        m_kept.reset();
    } else if (open) {
        // Without edits and filters the view is every row, in the order of the sort alone.
        const bool bySortAlone = !m_sort.trimmed().isEmpty() && m_status == StatusFilter::None
                                 && m_dataSet.m_edits.isEmpty() && size() == m_dataSet.m_store.rowCount();
        m_kept = bySortAlone ? snapshot() : std::nullopt;
    }
    m_sort.clear();
    if (open)
        m_status = StatusFilter::None;
}

std::optional<ViewOrder::Snapshot> ViewOrder::snapshot() const
{
    if (!m_filter.trimmed().isEmpty())
        return std::nullopt;
    const RowStore& store = m_dataSet.m_store;
    Snapshot taken{
        .sort = m_sort, .keys = {}, .edited = m_dataSet.m_edits.rows(), .rowCount = store.rowCount(), .rows = m_rows};
    for (const SortTerm& term : parseSortOrder(m_sort)) {
        const Field* key = m_dataSet.findField(term.field);
        if (!key || key->isCalculated())
            return std::nullopt;
        taken.keys.push_back({term.field, key->kind(), store.column(key->index())});
    }
    return taken;
}

std::optional<std::vector<int>> ViewOrder::restored(const Snapshot& before) const
{
    return inOrderOf(before, mostRowsPlaced(before.rows.size()));
}

/// The order that close() kept, where the rows that the dataset holds now have the same sort keys and no edits.
std::optional<std::vector<int>> ViewOrder::keptOrder() const
{
    return m_kept ? inOrderOf(*m_kept, 0) : std::nullopt;
}

/// The rows in the order of `before`, where no more than `mostMoved` of them need another place: the order of the
/// others rests only on their sort keys and their numbers, which stay.
std::optional<std::vector<int>> ViewOrder::inOrderOf(const Snapshot& before, std::size_t mostMoved) const
{
    const RowStore& store = m_dataSet.m_store;
    const int count = store.rowCount();
    if (m_sort != before.sort || !m_filter.trimmed().isEmpty() || count < before.rowCount)
        return std::nullopt;
    enum Mark : char { Stays, Moves, Seen };
    std::vector<Mark> marks(count, Stays);
    for (const int row : before.edited)
        marks[row] = Moves;
    for (const int row : m_dataSet.m_edits.rows())
        marks[row] = Moves;
    for (const Snapshot::Key& key : before.keys) {
        const Field* field = m_dataSet.findField(key.field);
        if (!field || field->isCalculated() || field->kind() != key.kind)
            return std::nullopt;
        const ColumnStore& fresh = store.column(field->index());
        for (int row = 0; row < before.rowCount; ++row) {
            if (!fresh.sameCell(row, key.cells, row))
                marks[row] = Moves;
        }
    }
    std::vector<int> moved;
    for (int row = 0; row < count; ++row) {
        // A row after the old ones that no edit brought in is one that the query gives now.
        if (marks[row] == Moves)
            moved.push_back(row);
        else if (row >= before.rowCount)
            return std::nullopt;
    }
    if (moved.size() > mostMoved)
        return std::nullopt;

    // The view must hold each row that stays once, and all of them or none, as the status filter shows rows
    // without edits.
    std::vector<int> rest;
    rest.reserve(before.rows.size());
    for (const int row : before.rows) {
        if (row >= count || marks[row] == Seen)
            return std::nullopt;
        if (marks[row] == Stays) {
            marks[row] = Seen;
            rest.push_back(row);
        }
    }
    const std::size_t staying = std::size_t(count) - moved.size();
    if (rest.size() != (isShown(nullptr, m_status) ? staying : 0))
        return std::nullopt;
    return withPlaced(rest, std::move(moved));
}

std::vector<int> ViewOrder::withMoved(std::vector<int> moved) const
{
    if (moved.size() > mostRowsPlaced(m_rows.size()))
        return arranged();
    std::vector<char> isMoved(m_dataSet.m_store.rowCount());
    for (const int row : moved)
        isMoved[row] = 1;
    std::vector<int> rest = m_rows;
    std::erase_if(rest, [&](int row) { return isMoved[row] != 0; });
    return withPlaced(rest, std::move(moved));
}

/// The rows of `rest`, which are in the order that arranged() gives, with those of `moved` that are shown in their
/// places among them.
std::vector<int> ViewOrder::withPlaced(const std::vector<int>& rest, std::vector<int> moved) const
{
    const RowFilter passes = m_filter.trimmed().isEmpty() ? RowFilter() : compileFilter(m_filter, m_dataSet);
    std::erase_if(moved, [&](int row) {
        return !isShown(m_dataSet.m_edits.find(row), m_status) || (passes && !passes(m_dataSet.recordOf(row)));
    });
    const std::vector<SortTerm> terms = parseSortOrder(m_sort);
    const auto before = [&](int a, int b) { return sortsBefore(a, b, terms); };
    std::ranges::sort(moved, before);

    std::vector<int> view;
    view.reserve(rest.size() + moved.size());
    auto from = rest.begin();
    for (const int row : moved) {
        const auto place = std::lower_bound(from, rest.end(), row, before);
        view.insert(view.end(), from, place);
        view.push_back(row);
        from = place;
    }
    view.insert(view.end(), from, rest.end());
    return view;
}

/// Whether `a` comes before `b` in the order that arranged() gives.
bool ViewOrder::sortsBefore(int a, int b, const std::vector<SortTerm>& terms) const
{
    const auto keyOf = [this](int row, const Field& key) {
        ColumnStore shown;
        if (!m_dataSet.appendSortCell(shown, row, key))
            return sortKey(m_dataSet.m_store.column(key.index()), row, key.kind());
        return sortKey(shown, 0, key.kind());
    };
    for (const SortTerm& term : terms) {
        const Field& key = m_dataSet.field(term.field);
        if (const int order = keyOf(a, key).compare(keyOf(b, key)); order != 0)
            return (order < 0) != term.descending;
    }
    return a < b;
}

} // namespace velmark
