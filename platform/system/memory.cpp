#include "platform/system/memory.h"

#include <algorithm>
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
#endif

namespace velmark {

namespace {

#ifdef __linux__
/// Below this, a block is taken from the allocator, whose realloc() may copy it.
constexpr std::size_t leastPagedSize = 256 * 1024;

std::size_t wholePages(std::size_t size)
{
    static const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    return (size + pageSize - 1) / pageSize * pageSize;
}
#endif

} // namespace

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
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

void GrowableBlock::resize(std::size_t size, std::size_t kept)
{
    kept = std::min({kept, size, m_size});
#ifdef __linux__
    if (size >= leastPagedSize) {
        size = wholePages(size);
        void* pages = nullptr;
        if (m_paged) {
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
        m_data = static_cast<std::byte*>(pages);
        m_size = size;
        m_paged = true;
        return;
    }
    if (m_paged) {
        void* heap = size > 0 ? std::malloc(size) : nullptr;
        if (size > 0 && !heap)
            throw std::bad_alloc();
        if (kept > 0)
            std::memcpy(heap, m_data, kept);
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
