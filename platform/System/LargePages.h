#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

// Memory that a process touches for the first time costs a page fault for
// every page of 4 KB: for the catalogue's 20 MB of text and 7 MB of cells
// that is thousands of faults, which cost a fresh process more than the
// reading itself. Where the system offers large pages to those who ask
// (Linux's transparent huge pages), large blocks ask for them.
namespace platform {

constexpr std::size_t kLargePage = 2 * 1024 * 1024;
// Blocks from this size up ask for large pages; a smaller one would waste
// more of its last large page than it saves.
constexpr std::size_t kLargePageWorthy = 2 * kLargePage;

// The first address from `at` that starts a large page.
inline std::uintptr_t largePageAbove(std::uintptr_t at)
{
    return (at + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
}

// Asks for large pages over the whole large pages of [start, start + bytes),
// and makes them at once. A hint only: nothing changes where the system does
// not follow it. Only for blocks that are about to be written whole.
inline void adviseLargePages(void *start, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = largePageAbove(at);
    const std::uintptr_t last = (at + bytes) & ~std::uintptr_t(kLargePage - 1);
    if (last <= first)
        return;
    ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    // The blocks that ask for large pages are written whole at once: their
    // pages are made in one call rather than one fault each, which in a
    // virtual machine costs many times more and varies from run to run.
    // Older systems refuse it, and the pages come by faults as before.
    ::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}

// For tests: while set, no block is made of whole large pages, as when the
// system has no room for them.
inline std::atomic<bool> &largePagesRefused()
{
    static std::atomic<bool> refused{false};
    return refused;
}

// A block of `bytes` that is about to be written whole, freed with
// std::free. From half a large page up it is whole large pages, made at
// once: the first writes to it then cost no fault per page, for at most one
// large page of room that may go unused. A smaller block is plain heap, and
// so is a larger one when whole large pages cannot be had (their rounding
// and alignment need more room than the block). Null only when there is no
// memory for it at all.
inline void *allocateBlock(std::size_t bytes)
{
    if (bytes < kLargePage / 2)
        return std::malloc(std::max<std::size_t>(bytes, 1));
    const std::size_t rounded = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void *block = largePagesRefused() ? nullptr : std::aligned_alloc(kLargePage, rounded);
    if (!block)
        return std::malloc(bytes);
    adviseLargePages(block, rounded);
    return block;
}

// Memory for a container of `T` (a catalogue's tens of thousands of rows)
// from allocateBlock. A growing container's reserve is made as well.
template <typename T> struct LargeBlockAllocator
{
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U> &) {}

    T *allocate(std::size_t n)
    {
        if (void *block = allocateBlock(n * sizeof(T)))
            return static_cast<T *>(block);
        throw std::bad_alloc();
    }
    void deallocate(T *p, std::size_t) { std::free(p); }
    template <typename U> bool operator==(const LargeBlockAllocator<U> &) const { return true; }
};

} // namespace platform
