#include "platform/data/row_store.h"

#include "platform/data/database_error.h"

#include <algorithm>
#include <limits>

namespace velmark {

void ColumnStore::appendBytesAfterGap(Kind kind, std::string_view bytes)
{
    if (bytes.size() > mostBytes - m_bytes.size())
        throw DatabaseError(DatabaseError::Kind::Other, "The result is too large: one column holds more than 4 GB.");
    if (m_ends.size() < m_cells)
        m_ends.resize(m_cells, std::uint32_t(m_bytes.size()));
    copy(m_bytes.extend(bytes.size()), bytes);
    m_ends.push_back(std::uint32_t(m_bytes.size()));
    appendKind(kind);
}

void ColumnStore::appendOtherKind(Kind kind)
{
    if (m_cells == 0) {
        m_kind = kind;
        return;
    }
    m_kinds.reserve(std::max<std::size_t>(2 * m_cells, 64));
    m_kinds.resize(m_cells, m_kind);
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
    m_cells = 0;
    m_kind = Kind::Null;
    m_kinds.clear();
    m_numbers.clear();
    m_ends.clear();
    m_bytes.clear();
}

void ColumnStore::expect(const Extent& extent)
{
    // A little more, for the rows that others add meanwhile; memory that holds as much already is kept as it is.
    const auto reserve = [](auto& buffer, std::size_t size) {
        if (buffer.capacity() < size)
            buffer.reserve(size + size / 64 + 64);
    };
    reserve(m_kinds, extent.kinds);
    reserve(m_numbers, extent.numbers);
    reserve(m_ends, extent.texts);
    reserve(m_bytes, extent.bytes);
}

void ColumnStore::trimSpare(const Extent& before)
{
    // Room that the column has grown into is set up ahead of the writer, and so takes memory as if it were written.
    const auto trim = [](auto& buffer, std::size_t held) {
        if (std::max(held, buffer.capacity()) > buffer.size() + buffer.size() / 8 + 4096)
            buffer.shrink_to_fit();
    };
    trim(m_kinds, before.kinds);
    trim(m_numbers, before.numbers);
    trim(m_ends, before.texts);
    trim(m_bytes, before.bytes);
}

void ColumnStore::truncate(int rowCount)
{
    if (rowCount >= size())
        return;
    m_cells = std::size_t(rowCount);
    if (!m_kinds.empty())
        m_kinds.resize(m_cells);
    if (m_numbers.size() > m_cells)
        m_numbers.resize(rowCount);
    if (m_ends.size() > m_cells) {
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
    if (rowCount() > 0)
        m_expected = extents();
    m_columns.resize(columnCount);
    const bool expected = m_expected.size() == m_columns.size();
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        ColumnStore& column = m_columns[index];
        column.clear();
        if (expected)
            column.expect(m_expected[index]);
    }
}

void RowStore::release()
{
    if (rowCount() > 0)
        m_expected = extents();
    m_columns = {};
}

void RowStore::trimSpare()
{
    for (std::size_t index = 0; index < m_columns.size(); ++index)
        m_columns[index].trimSpare(index < m_expected.size() ? m_expected[index] : ColumnStore::Extent());
}

std::vector<ColumnStore::Extent> RowStore::extents() const
{
    std::vector<ColumnStore::Extent> extents;
    extents.reserve(m_columns.size());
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
