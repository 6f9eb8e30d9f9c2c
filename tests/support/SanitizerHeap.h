#pragma once

// Under AddressSanitizer the resident memory of a process says little about
// what the process allocated: freed blocks wait in a quarantine, and every
// block carries guard zones and a shadow. There, the peak probes of the
// tests count the heap itself, through the sanitizer's allocation hooks.

#if defined(__SANITIZE_ADDRESS__)
#define QUORLEN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORLEN_TEST_ASAN 1
#endif
#endif

#ifdef QUORLEN_TEST_ASAN
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>

namespace sanitizer_heap {

inline std::atomic<long long> live{0};
inline std::atomic<long long> peak{0};

inline void onAllocate(const volatile void *, std::size_t size)
{
    const long long now =
        live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

inline void onFree(const volatile void *block)
{
    live.fetch_sub(
        static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void *>(block))));
}

// Installed as the test program loads, so that blocks freed later were
// counted when they were made.
inline const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;

// Starts a new peak at the heap in use now; returns it, in bytes.
inline long long restartPeak()
{
    const long long now = live.load();
    peak.store(now);
    return now;
}

} // namespace sanitizer_heap
#endif
