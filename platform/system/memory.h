#pragma once

#include <cstddef>

namespace velmark {

/// Hands freed memory back to the system where the allocator would keep it, as it does after a large load and sort.
void releaseFreedMemory();
/// Lets the allocator keep large freed blocks for the next ones, as glibc does by itself once it has freed a block of
/// many megabytes. The columns' memory does not come from it, so that never happens; without this, each large block
/// afterwards, such as a workbook's unpacked sheet, would be fresh pages that the system sets up as they are first
/// written. Called once, at the start.
void keepLargeBlocksAtHand();

/// A block of memory that can grow without copying what it holds.
///
/// Large blocks are pages of their own, which the system extends or moves by their page tables, and which it zeroes
/// only as they are first written; a vector copies all it holds at each growth, and a string zeroes it too. What the
/// block holds beyond what was kept is undefined.
class GrowableBlock
{
public:
    GrowableBlock() = default;
    GrowableBlock(const GrowableBlock&) = delete;
    GrowableBlock& operator=(const GrowableBlock&) = delete;
    GrowableBlock(GrowableBlock&& other) noexcept;
    GrowableBlock& operator=(GrowableBlock&& other) noexcept;
    ~GrowableBlock();

    std::byte* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    /// Gives the block at least `size` bytes, or gives it back whole for 0, keeping the first `kept` of them.
    /// Throws std::bad_alloc when the system has no more.
    void resize(std::size_t size, std::size_t kept) { change(size, kept, false); }
    /// The same for a writer who fills the block from `kept` on, for whom the system sets up the new pages ahead.
    void grow(std::size_t size, std::size_t kept) { change(size, kept, true); }

private:
    void change(std::size_t size, std::size_t kept, bool setUpAhead);

    std::byte* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_paged = false;
};

} // namespace velmark
