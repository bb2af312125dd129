#pragma once

#include "platform/system/memory.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velmark {

/// The values of a column's cells one after another, like a vector's, in memory that grows without copying them.
template <typename Value>
class CellArray
{
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    CellArray() = default;
    CellArray(const CellArray& other) { *this = other; }
    CellArray& operator=(const CellArray& other)
    {
        if (this != &other) {
            m_size = 0;
            reserve(other.m_size);
            if (other.m_size > 0)
                std::memcpy(data(), other.data(), other.m_size * sizeof(Value));
            m_size = other.m_size;
        }
        return *this;
    }
    CellArray(CellArray&& other) noexcept
        : m_block(std::move(other.m_block))
        , m_size(std::exchange(other.m_size, 0))
    {}
    CellArray& operator=(CellArray&& other) noexcept
    {
        m_block = std::move(other.m_block);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }
    ~CellArray() = default;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_block.size() / sizeof(Value); }
    Value* data() { return reinterpret_cast<Value*>(m_block.data()); }
    const Value* data() const { return reinterpret_cast<const Value*>(m_block.data()); }
    Value& operator[](std::size_t index) { return data()[index]; }
    const Value& operator[](std::size_t index) const { return data()[index]; }
    const Value& back() const { return data()[m_size - 1]; }

    Q_ALWAYS_INLINE void push_back(Value value)
    {
        if (m_size == capacity()) [[unlikely]]
            grow(m_size + 1);
        fetchAhead(m_size);
        data()[m_size++] = value;
    }
    /// Makes room for `count` more values at the end and gives where they go, for the caller to write.
    Q_ALWAYS_INLINE Value* extend(std::size_t count)
    {
        if (count > capacity() - m_size) [[unlikely]]
            grow(m_size + count);
        Value* end = data() + m_size;
        fetchAhead(m_size);
        m_size += count;
        return end;
    }
    void resize(std::size_t size, Value value = Value())
    {
        if (size > m_size) {
            reserve(size);
            std::fill(data() + m_size, data() + size, value);
        }
        m_size = size;
    }
    void clear() { m_size = 0; }
    void reserve(std::size_t count)
    {
        if (count > capacity())
            m_block.resize(count * sizeof(Value), m_size * sizeof(Value));
    }
    void shrink_to_fit()
    {
        if (capacity() > m_size)
            m_block.resize(m_size * sizeof(Value), m_size * sizeof(Value));
    }

private:
    /// Has the processor fetch the memory a little beyond the end for the values to come. A column is written a value
    /// a row, beside many others, which the processor does not see as writing in order; without this each line of
    /// memory that the column reaches would stall the writer until it came. `end` counts the values; the hint goes no
    /// further than the end of the memory, which a pointer may still reach.
    Q_ALWAYS_INLINE void fetchAhead(std::size_t end) const
    {
#ifdef __GNUC__
        __builtin_prefetch(m_block.data() + std::min(end * sizeof(Value) + fetchDistance, m_block.size()), 1);
#else
        Q_UNUSED(end)
#endif
    }
    static constexpr std::size_t fetchDistance = 512;

    void grow(std::size_t least)
    {
        m_block.grow(std::max<std::size_t>({least, 2 * capacity(), 64}) * sizeof(Value), m_size * sizeof(Value));
    }

    GrowableBlock m_block;
    std::size_t m_size = 0;
};

} // namespace velmark
