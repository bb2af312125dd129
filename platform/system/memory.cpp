#include "platform/system/memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace velmark {

namespace {

#ifdef __linux__
/// Below this, a block is taken from the allocator, whose realloc() may copy it.
constexpr std::size_t leastPagedSize = 256 * 1024;
constexpr std::size_t largePageSize = 2 * 1024 * 1024;

std::size_t wholePages(std::size_t size)
{
    static const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    return (size + pageSize - 1) / pageSize * pageSize;
}

/// Has the system set up the pages of a block that has grown, on a thread of its own, ahead of the writer who fills
/// the block: a page that is first written costs the writer a fault and the zeroing of the page, which on a large
/// result takes longer than copying the values into it.
///
/// Setting up a page does not change what it holds, so the writer may fill it meanwhile. Only a block that is moved or
/// given back must not be set up, since its pages may belong to something else by then: both wait for the stretch of
/// it that is being set up, if any, and take its ranges out of the queue.
class PageSetter
{
public:
    /// Never destroyed, since blocks may be given back as late as the process ends.
    static PageSetter& instance()
    {
        static auto* setter = new PageSetter;
        return *setter;
    }

    void setUp(std::byte* begin, std::size_t size)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_unsupported)
                return;
            m_ranges.push_back({begin, size});
            if (!m_started) {
                std::thread([this] { run(); }).detach();
                m_started = true;
            }
        }
        m_wake.notify_one();
    }

    /// Before the block's pages are moved or given back; none of them is set up while the lock is held.
    std::unique_lock<std::mutex> forget(const std::byte* begin, std::size_t size)
    {
        const auto overlaps = [&](const Range& range) { return range.begin < begin + size && begin < range.end(); };
        std::unique_lock lock(m_mutex);
        std::erase_if(m_ranges, overlaps);
        m_settled.wait(lock, [&] { return !overlaps(m_busy); });
        return lock;
    }

private:
    struct Range
    {
        std::byte* begin = nullptr;
        std::size_t size = 0;
        std::byte* end() const { return begin + size; }
    };

    /// Small enough that a block that is moved seldom waits for it.
    static constexpr std::size_t stretch = 2 * 1024 * 1024;

    PageSetter() = default;

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return !m_ranges.empty(); });
            Range& range = m_ranges.front();
            const Range busy{range.begin, std::min(range.size, stretch)};
            m_busy = busy;
            range.begin += busy.size;
            range.size -= busy.size;
            if (range.size == 0)
                m_ranges.pop_front();
            // Not held meanwhile, so that a writer who asks for more, or changes another block, need not wait.
            lock.unlock();
            const bool unsupported = madvise(busy.begin, busy.size, MADV_POPULATE_WRITE) != 0 && errno == EINVAL;
            lock.lock();
            m_busy = {};
            if (unsupported) {
                m_unsupported = true;
                m_ranges.clear();
            }
            m_settled.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Range> m_ranges;
    /// The stretch that is being set up.
    Range m_busy;
    bool m_started = false;
    bool m_unsupported = false;
};
#endif

} // namespace

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keepLargeBlocksAtHand()
{
#ifdef __GLIBC__
    // The highest threshold that glibc sets by itself, on a 64-bit system.
    constexpr int largestKept = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largestKept);
    mallopt(M_TRIM_THRESHOLD, 2 * largestKept);
#endif
}

GrowableBlock::GrowableBlock(GrowableBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_paged(std::exchange(other.m_paged, false))
{}

GrowableBlock& GrowableBlock::operator=(GrowableBlock&& other) noexcept
{
    if (this != &other) {
        resize(0, 0);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_paged = std::exchange(other.m_paged, false);
    }
    return *this;
}

GrowableBlock::~GrowableBlock()
{
    resize(0, 0);
}

void GrowableBlock::change(std::size_t size, std::size_t kept, [[maybe_unused]] bool setUpAhead)
{
    kept = std::min({kept, size, m_size});
#ifdef __linux__
    if (size >= leastPagedSize) {
        size = wholePages(size);
        void* pages = nullptr;
        if (m_paged) {
            const auto lock = PageSetter::instance().forget(m_data, m_size);
            pages = mremap(m_data, m_size, size, MREMAP_MAYMOVE);
        } else {
            pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages != MAP_FAILED && kept > 0)
                std::memcpy(pages, m_data, kept);
            if (pages != MAP_FAILED)
                std::free(m_data);
        }
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        // Large pages take one fault where small ones take hundreds.
        if (size >= largePageSize)
            madvise(pages, size, MADV_HUGEPAGE);
        m_data = static_cast<std::byte*>(pages);
        const std::size_t setUp = wholePages(kept);
        if (setUpAhead && size > setUp)
            PageSetter::instance().setUp(m_data + setUp, size - setUp);
        m_size = size;
        m_paged = true;
        return;
    }
    if (m_paged) {
        void* heap = size > 0 ? std::malloc(size) : nullptr;
        if (size > 0 && !heap)
            throw std::bad_alloc();
        if (heap && kept > 0)
            std::memcpy(heap, m_data, kept);
        const auto lock = PageSetter::instance().forget(m_data, m_size);
        munmap(m_data, m_size);
        m_data = static_cast<std::byte*>(heap);
        m_size = size;
        m_paged = false;
        return;
    }
#endif
    if (size == 0) {
        std::free(m_data);
        m_data = nullptr;
        m_size = 0;
        return;
    }
    void* heap = std::realloc(m_data, size);
    if (!heap)
        throw std::bad_alloc();
    m_data = static_cast<std::byte*>(heap);
    m_size = size;
}

} // namespace velmark
