#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace platform::pictures::decoder {

// The processor time this process has used so far may grow by at least
// `seconds` (and less than a second more: the system's bound counts whole
// seconds); the system sends SIGXCPU, which ends the process, past it. A
// picture is so never given up before it has had the work its refusal
// names, whatever the decoder read before it. Counted in processor time, the bound
// holds however busy the machine is: a picture is not refused because
// other programs ran.
inline void limitProcessorTime(rlim_t seconds)
{
    struct rusage used = {};
    ::getrusage(RUSAGE_SELF, &used);
    struct rlimit bound = {};
    ::getrlimit(RLIMIT_CPU, &bound);
    // The sum's seconds, the one begun counted whole: each part's seconds
    // alone, or the sum's cut down, would take up to a second (or two) off
    // the time allowed.
    const std::int64_t usedMicroseconds =
        std::int64_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000000 +
        used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    bound.rlim_cur = rlim_t((usedMicroseconds + 999999) / 1000000) + seconds;
    if (bound.rlim_max != RLIM_INFINITY)
        bound.rlim_cur = std::min(bound.rlim_cur, bound.rlim_max);
    ::setrlimit(RLIMIT_CPU, &bound);
}

} // namespace platform::pictures::decoder
