#pragma once

#include "platform/data/row_order.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmark {

class DataSet;

/// Which rows a dataset shows by what became of them.
enum class StatusFilter {
    None,
    Pending,
    Written,
    Conflicting, ///< The only view that shows the refused values in place of the database's.
};

/// The rows that a dataset shows, in their order: those that its filters pass, sorted.
///
/// It reads the rows, their edits and the fields through the dataset that owns it. Where rows are read again, it can
/// keep their order: the rows whose sort keys and edits stayed keep their places, and only the others are placed
/// among them.
class ViewOrder
{
public:
    /// What the order of the rows rests on, taken before they are read again: the cells of the sort's columns, the
    /// rows that had edits and the rows in their order.
    struct Snapshot
    {
        struct Key
        {
            QString field;
            FieldKind kind;
            ColumnStore cells;
        };
        QString sort;
        std::vector<Key> keys;
        std::vector<int> edited;
        int rowCount = 0;
        std::vector<int> rows;
    };

    explicit ViewOrder(const DataSet& dataSet)
        : m_dataSet(dataSet)
    {}

    const QString& sort() const { return m_sort; }
    const QString& filter() const { return m_filter; }
    StatusFilter status() const { return m_status; }

    /// The row numbers, in order.
    const std::vector<int>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int rowAt(int position) const { return m_rows[position]; }
    /// -1 where the row is not shown.
    int positionOf(int row) const;

    void show(std::vector<int> rows) { m_rows = std::move(rows); }
    /// A new row, shown at the end until the rows are arranged again.
    void append(int row) { m_rows.push_back(row); }
    void erase(int position) { m_rows.erase(m_rows.begin() + position); }

    /// The rows in the order that the sort and the filters give.
    std::vector<int> arranged() const;
    /// Takes another sort and filters, and gives the rows arranged by them; none while the dataset is closed. When it
    /// throws, nothing has changed.
    std::vector<int> rearranged(const QString& sort, const QString& filter, StatusFilter status);
    /// The rows of a dataset that has just read them: in the order that close() kept, where the rows' sort keys are
    /// the same and the sort too.
    std::vector<int> opened();
    /// Forgets the sort, and the status filter of an open dataset. Where `keepOrder`, keeps the order of the rows for
    /// the next opened(), where it rests on the sort alone; else forgets any order kept.
    void close(bool keepOrder);
    void dropKeptOrder() { m_kept.reset(); }

    /// Null where the order rests on more than the cells of the sort's columns and the edits.
    std::optional<Snapshot> snapshot() const;
    /// The rows read again in the order of the snapshot, where few of them have other keys or edits than then: the
    /// others keep their places and these are placed among them. Null where the order must be made anew.
    std::optional<std::vector<int>> restored(const Snapshot& before) const;
    /// The rows shown with those of `moved`, whose keys or edits may have changed, in their places.
    std::vector<int> withMoved(std::vector<int> moved) const;

private:
    std::optional<std::vector<int>> inOrderOf(const Snapshot& before, std::size_t mostMoved) const;
    std::optional<std::vector<int>> keptOrder() const;
    std::vector<int> withPlaced(const std::vector<int>& rest, std::vector<int> moved) const;
    bool sortsBefore(int a, int b, const std::vector<SortTerm>& terms) const;

    const DataSet& m_dataSet;
    QString m_sort;
    QString m_filter;
    StatusFilter m_status = StatusFilter::None;
    std::vector<int> m_rows;
    /// The order of the rows before a close() that kept it for the next open().
    std::optional<Snapshot> m_kept;
};

} // namespace velmark
