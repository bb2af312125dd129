#pragma once

#include "platform/data/cell_array.h"

#include <QVariant>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velmark {

/// The values of one result column, exactly as the database gave them.
///
/// Each cell remembers its own kind because a SQLite column may hold any; while all cells of a column are of one kind,
/// the column remembers it once. Times and exact decimals are text: "yyyy-MM-dd HH:mm:ss[.fraction]" (or its date or
/// time half) and "-12.3400".
class ColumnStore
{
public:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    /// How many cells a column holds, how many of them are numbers and how many texts or blobs, and their bytes; and
    /// for how many cells it holds their kinds one by one.
    struct Extent
    {
        std::size_t cells = 0;
        std::size_t numbers = 0;
        std::size_t texts = 0;
        std::size_t bytes = 0;
        std::size_t kinds = 0;
    };

    void appendNull() { appendKind(Kind::Null); }
    void appendInteger(qint64 value) { appendNumber(Kind::Integer, value); }
    void appendReal(double value) { appendNumber(Kind::Real, std::bit_cast<qint64>(value)); }
    void appendText(std::string_view utf8) { appendBytes(Kind::Text, utf8); }
    void appendBlob(std::string_view bytes) { appendBytes(Kind::Blob, bytes); }
    void appendFrom(const ColumnStore& other, int row);
    /// Keeps the memory.
    void clear();
    /// Makes room for as much as this at once.
    void expect(const Extent& extent);
    /// Gives back the memory beyond the cells where the column held much more before, as `before` says, or has room for
    /// much more: the memory that those cells took, or that the room took, stays with the process until then.
    void trimSpare(const Extent& before);
    void truncate(int rowCount);

    int size() const { return int(m_cells); }
    Kind kind(int row) const { return m_kinds.empty() ? m_kind : m_kinds[row]; }
    qint64 integer(int row) const { return m_numbers[row]; }
    double real(int row) const { return std::bit_cast<double>(m_numbers[row]); }
    /// The content of a text or blob cell.
    std::string_view bytes(int row) const
    {
        const std::uint32_t begin = row == 0 ? 0 : m_ends[row - 1];
        return {m_bytes.data() + begin, std::size_t(m_ends[row] - begin)};
    }
    /// Invalid, a qint64, a double, a QString or a QByteArray.
    QVariant value(int row) const;
    /// Whether a cell holds exactly what a cell of another column holds: the same kind and the same bits or bytes.
    bool sameCell(int row, const ColumnStore& other, int otherRow) const
    {
        const Kind own = kind(row);
        if (own != other.kind(otherRow))
            return false;
        switch (own) {
        case Kind::Null:
            return true;
        case Kind::Integer:
        case Kind::Real:
            return m_numbers[row] == other.m_numbers[otherRow];
        case Kind::Text:
        case Kind::Blob:
            break;
        }
        return bytes(row) == other.bytes(otherRow);
    }

    Extent extent() const { return {m_cells, m_numbers.size(), m_ends.size(), m_bytes.size(), m_kinds.size()}; }
    /// As much as the column has room for without taking more memory; cells of one kind need none.
    Extent capacity() const
    {
        const std::size_t cells = m_kinds.empty() ? std::numeric_limits<std::size_t>::max() : m_kinds.capacity();
        return {cells, m_numbers.capacity(), m_ends.capacity(), m_bytes.capacity(), m_kinds.capacity()};
    }

private:
    // Inline, for they run for every cell that is read.
    Q_ALWAYS_INLINE void appendKind(Kind kind)
    {
        if (!m_kinds.empty())
            m_kinds.push_back(kind);
        else if (kind != m_kind) [[unlikely]]
            appendOtherKind(kind);
        ++m_cells;
    }
    /// The first cell, or the first of another kind than those before it.
    void appendOtherKind(Kind kind);
    Q_ALWAYS_INLINE void appendNumber(Kind kind, qint64 bits)
    {
        if (m_numbers.size() < m_cells) [[unlikely]]
            m_numbers.resize(m_cells);
        m_numbers.push_back(bits);
        appendKind(kind);
    }
    Q_ALWAYS_INLINE void appendBytes(Kind kind, std::string_view bytes)
    {
        if (m_ends.size() < m_cells || bytes.size() > mostBytes - m_bytes.size()) [[unlikely]]
            return appendBytesAfterGap(kind, bytes);
        copy(m_bytes.extend(bytes.size()), bytes);
        m_ends.push_back(std::uint32_t(m_bytes.size()));
        appendKind(kind);
    }
    void appendBytesAfterGap(Kind kind, std::string_view bytes);
    /// Most texts are short, and a call of memcpy() would take longer than the copy.
    static Q_ALWAYS_INLINE void copy(char* to, std::string_view bytes)
    {
        const char* from = bytes.data();
        const std::size_t size = bytes.size();
        const auto both = [&]<std::size_t length>() {
            std::array<char, length> head;
            std::array<char, length> tail;
            std::memcpy(head.data(), from, length);
            std::memcpy(tail.data(), from + size - length, length);
            std::memcpy(to, head.data(), length);
            std::memcpy(to + size - length, tail.data(), length);
        };
        if (size >= 16 && size <= 32)
            both.template operator()<16>();
        else if (size >= 8 && size < 16)
            both.template operator()<8>();
        else if (size >= 4 && size < 8)
            both.template operator()<4>();
        else if (size > 32)
            std::memcpy(to, from, size);
        else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
    }

    static constexpr std::size_t mostBytes = std::numeric_limits<std::uint32_t>::max();

    std::size_t m_cells = 0;
    /// The kind of every cell while they are all of one kind, when `m_kinds` is empty.
    Kind m_kind = Kind::Null;
    /// The kind of each cell, once they are not all of one kind.
    CellArray<Kind> m_kinds;
    // The numbers and the ends reach only as far as the last cell that needs them.
    CellArray<qint64> m_numbers;
    CellArray<std::uint32_t> m_ends;
    CellArray<char> m_bytes;
};

/// The rows of a result, stored by column.
class RowStore
{
public:
    /// Empties the store and gives it this many columns. It keeps its memory for the rows to come, and while the number
    /// of columns stays it makes room at once for as much as they held before, so that no column grows cell by cell.
    void reset(int columnCount);
    /// Gives the memory back, but remembers what the columns held for the next reset().
    void release();
    /// Gives back what a column holds beyond its cells where the rows before the last reset() took much more of it:
    /// memory that they wrote to stays with the process until then.
    void trimSpare();
    /// Counts the resets, so that a caller can tell whether a reader has begun to replace the rows.
    int resets() const { return m_resets; }
    /// Drops the cells of a row that was not read whole.
    void dropIncompleteRow();

    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_columns.empty() ? 0 : m_columns.front().size(); }
    ColumnStore& column(int index) { return m_columns[index]; }
    const ColumnStore& column(int index) const { return m_columns[index]; }

    /// Both return the new row's number.
    int appendNullRow();
    int appendRowFrom(const RowStore& other, int row);

private:
    std::vector<ColumnStore::Extent> extents() const;

    std::vector<ColumnStore> m_columns;
    /// What the columns held before the last reset() or release().
    std::vector<ColumnStore::Extent> m_expected;
    int m_resets = 0;
};

} // namespace velmark
