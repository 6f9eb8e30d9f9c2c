#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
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

// Asks for large pages over the whole large pages of [start, start + bytes).
// A hint only: nothing changes where the system does not follow it.
inline void adviseLargePages(void *start, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = largePageAbove(at);
    const std::uintptr_t last = (at + bytes) & ~std::uintptr_t(kLargePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(start);
    Q_UNUSED(bytes);
#endif
}

} // namespace platform
