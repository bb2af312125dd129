#include "platform/data/row_store.h"

#include "platform/data/database_error.h"

#include <algorithm>
#include <limits>

namespace velmark {

void ColumnStore::appendBytesAfterGap(Kind kind, std::string_view bytes)
{
    if (bytes.size() > mostBytes - m_bytes.size())
        throw DatabaseError(DatabaseError::Kind::Other, "The result is too large: one column holds more than 4 GB.");
    if (m_ends.size() < m_kinds.size())
        m_ends.resize(m_kinds.size(), std::uint32_t(m_bytes.size()));
    m_bytes.append(bytes);
    m_ends.push_back(std::uint32_t(m_bytes.size()));
    m_kinds.push_back(kind);
}

void ColumnStore::appendFrom(const ColumnStore& other, int row)
{
    switch (const Kind kind = other.kind(row)) {
    case Kind::Null:
        return appendNull();
    case Kind::Integer:
    case Kind::Real:
        return appendNumber(kind, other.integer(row));
    case Kind::Text:
    case Kind::Blob:
        return appendBytes(kind, other.bytes(row));
    }
}

void ColumnStore::clear()
{
    m_kinds.clear();
    m_numbers.clear();
    m_ends.clear();
    m_bytes.clear();
}

void ColumnStore::reserve(std::size_t cells, std::size_t numbers, std::size_t texts, std::size_t bytes)
{
    m_kinds.reserve(cells);
    m_numbers.reserve(numbers);
    m_ends.reserve(texts);
    m_bytes.reserve(bytes);
}

void ColumnStore::truncate(int rowCount)
{
    if (rowCount >= size())
        return;
    m_kinds.resize(rowCount);
    if (m_numbers.size() > m_kinds.size())
        m_numbers.resize(rowCount);
    if (m_ends.size() > m_kinds.size()) {
        m_ends.resize(rowCount);
        m_bytes.resize(m_ends.empty() ? 0 : m_ends.back());
    }
}

QVariant ColumnStore::value(int row) const
{
    switch (kind(row)) {
    case Kind::Null:
        break;
    case Kind::Integer:
        return integer(row);
    case Kind::Real:
        return real(row);
    case Kind::Text:
        return QString::fromUtf8(QByteArrayView(bytes(row)));
    case Kind::Blob:
        return QByteArrayView(bytes(row)).toByteArray();
    }
    return {};
}

void RowStore::reset(int columnCount)
{
    ++m_resets;
    m_columns.resize(columnCount);
    const bool expected = m_expected.size() == m_columns.size();
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        ColumnStore& column = m_columns[index];
        column.clear();
        if (expected) {
            // A little more, for the rows that the others add meanwhile.
            const auto more = [](std::size_t size) { return size + size / 64 + 64; };
            const ColumnStore::Extent& extent = m_expected[index];
            column.reserve(more(extent.cells), more(extent.numbers), more(extent.texts), more(extent.bytes));
        }
    }
}

std::vector<ColumnStore::Extent> RowStore::extents() const
{
    std::vector<ColumnStore::Extent> extents;
    std::ranges::transform(m_columns, std::back_inserter(extents), &ColumnStore::extent);
    return extents;
}

void RowStore::dropIncompleteRow()
{
    const auto shortest = std::ranges::min_element(m_columns, {}, &ColumnStore::size);
    if (shortest != m_columns.end()) {
        for (ColumnStore& column : m_columns)
            column.truncate(shortest->size());
    }
}

int RowStore::appendNullRow()
{
    for (ColumnStore& column : m_columns)
        column.appendNull();
    return rowCount() - 1;
}

int RowStore::appendRowFrom(const RowStore& other, int row)
{
    for (int index = 0; index < columnCount(); ++index)
        m_columns[index].appendFrom(other.column(index), row);
    return rowCount() - 1;
}

} // namespace velmark
