#pragma once

// How long a thread is held by its own work or waits, told apart from the
// time a busy machine keeps it off the processor: a test that checks that
// the window thread is never held must fail when it is held, on any
// machine, and pass when the machine is merely slow or starved.

#include <QTimer>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/System/OwnClock.h"
#include "tests/support/SanitizerHeap.h"

namespace test_support {

// The clock of the calling thread's own time (platform::OwnClock): a
// thread held by a synchronous decode or a blocking wait counts in full,
// while other programs' or other threads' turns on a shared processor do
// not. Where the system keeps no such account it is the wall clock, and
// says so once.
class ThreadClock
{
public:
    // The clock of the calling thread; starts at once.
    ThreadClock() : clock_(platform::OwnClock::ofThisThread())
    {
        static bool told = false;
        if (!told && !clock_.accounted()) {
            told = true;
            std::fprintf(stderr, "ThreadClock: the system keeps no account of the time a thread "
                                 "waits for a processor; stalls are measured on the wall clock, "
                                 "which counts a busy machine's delays\n");
        }
    }

    // The thread's own time since the start, in ms; restarts the clock.
    qint64 restart() { return clock_.restartMs(); }
    // The thread's own time since the start, in ms.
    qint64 elapsed() const { return clock_.elapsedMs(); }
    // The wall clock's time since the start, in ms (for messages).
    qint64 wallElapsed() const { return clock_.wallElapsedMs(); }

private:
    platform::OwnClock clock_;
};

// The longest the window thread's event loop went without serving a timer
// of 10 ms, from its making on, counted on that thread's ThreadClock, beyond
// what a quiet thread of the same process saw meanwhile: a window that
// stalls longer holds every click and paint that long, whatever the
// machine. The time a starved or busy processor gave to others is not the
// window's stall, nor are the delays that the system imposes on every
// thread alike (a sleep that ends late, a virtual processor the host holds
// back), which the quiet thread measures.
class StallMeter
{
public:
    // What a stall may last: a tenth of a second, the most a user does not
    // feel. Under AddressSanitizer the window thread's own work (paints,
    // the test server's answers) runs three to four times slower while the
    // decoders, built without it, do not: the bound grows by that factor.
#ifdef QUORLEN_TEST_ASAN
    static constexpr qint64 kWindowSlowdown = 4;
#else
    static constexpr qint64 kWindowSlowdown = 1;
#endif
    static constexpr qint64 kAllowedMs = 100 * kWindowSlowdown;

    // Made on the thread it measures.
    StallMeter()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { worst_ = std::max(worst_, clock_.restart()); });
        timer_.start();
        quiet_ = std::thread([this] {
            ThreadClock clock;
            while (!stop_.load()) {
                const timespec tick{0, 10 * 1000 * 1000};
                ::nanosleep(&tick, nullptr);
                quietWorst_ = std::max(quietWorst_.load(), clock.restart());
            }
        });
    }
    ~StallMeter()
    {
        stop_ = true;
        quiet_.join();
    }
    StallMeter(const StallMeter &) = delete;
    StallMeter &operator=(const StallMeter &) = delete;

    // The window thread's longest stall beyond the quiet thread's longest;
    // asked on the thread it measures.
    qint64 worstMs() const
    {
        return std::max<qint64>(0, std::max(worst_, clock_.elapsed()) - quietWorst_.load());
    }

private:
    QTimer timer_;
    ThreadClock clock_;
    qint64 worst_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> quietWorst_{0};
    std::thread quiet_;
};

} // namespace test_support
