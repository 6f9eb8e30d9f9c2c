#pragma once

// How long a thread is held by its own work or waits, told apart from the
// time a busy machine keeps it off the processor: a test that checks that
// the window thread is never held must fail when it is held, on any
// machine, and pass when the machine is merely slow or starved.

#include <QTimer>

#include <dirent.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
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

// What one thread of this process has had since it began: the wall clock,
// its time on a processor, and its time ready to run but waiting for one
// (the kernel's account in /proc, kept per thread).
struct ThreadTimes
{
    qint64 wallNs = 0;
    qint64 runNs = 0;
    qint64 waitNs = 0;

    // The calling thread's. Where the system keeps no account, the
    // processor's times stay 0: the whole wall clock counts. The wall clock
    // is read between two reads of the account that agree: a thread put off
    // between the two clocks would count that wait in one look and not in
    // the other (on a starved processor, a fifth of a second).
    static ThreadTimes ofThisThread()
    {
        ThreadTimes now;
        for (int attempt = 0; attempt < 4; ++attempt) {
            qint64 waitBefore = 0;
            qint64 run = 0;
            readSchedstat("/proc/thread-self/schedstat", run, waitBefore);
            timespec wall{};
            ::clock_gettime(CLOCK_MONOTONIC, &wall);
            now.wallNs = qint64(wall.tv_sec) * 1000000000 + wall.tv_nsec;
            readSchedstat("/proc/thread-self/schedstat", now.runNs, now.waitNs);
            if (now.waitNs == waitBefore)
                break;
        }
        return now;
    }

    static bool readSchedstat(const char *path, qint64 &runNs, qint64 &waitNs)
    {
        FILE *file = std::fopen(path, "re");
        if (!file)
            return false;
        long long run = 0;
        long long wait = 0;
        const bool read = std::fscanf(file, "%lld %lld", &run, &wait) == 2;
        std::fclose(file);
        if (read) {
            runNs = run;
            waitNs = wait;
        }
        return read;
    }
};

// The time each thread of this process has waited for a processor, looked
// at again and again: how much the longest-waiting one waited between two
// looks.
class ProcessWaits
{
public:
    // The longest wait of any thread but `skipped` since the last look, in
    // ns; `keep`: whether this look becomes the last one.
    qint64 longestSinceLastNs(const std::set<pid_t> &skipped, bool keep)
    {
        std::map<pid_t, qint64> now;
        qint64 longest = 0;
        DIR *tasks = ::opendir("/proc/self/task");
        if (!tasks)
            return 0;
        while (const dirent *entry = ::readdir(tasks)) {
            const pid_t tid = pid_t(std::atoll(entry->d_name));
            if (tid <= 0 || skipped.count(tid))
                continue;
            const std::string path = std::string("/proc/self/task/") + entry->d_name + "/schedstat";
            qint64 run = 0;
            qint64 wait = 0;
            if (!ThreadTimes::readSchedstat(path.c_str(), run, wait))
                continue;
            now[tid] = wait;
            const auto before = last_.find(tid);
            longest = std::max(longest, wait - (before == last_.end() ? 0 : before->second));
        }
        ::closedir(tasks);
        if (keep)
            last_ = std::move(now);
        return longest;
    }

private:
    std::map<pid_t, qint64> last_;
};

// The longest the window thread's event loop went without serving a timer
// of 10 ms, from its making on, counted in that thread's own time, beyond
// what a quiet thread of the same process saw meanwhile: a window that
// stalls longer holds every click and paint that long, whatever the
// machine. Not the window's stall:
// - the time a starved or busy processor gave to others (the thread's own
//   time leaves out its waits for a processor);
// - the time it was blocked while another thread of this process was kept
//   waiting for a processor, up to that thread's wait: on a starved
//   processor a thread that holds a lock the window thread takes (a queue
//   of events, the allocator's) is put off for a long while before it lets
//   go. A real hold of the window is its work or a wait for something that
//   is not starved, which still counts;
// - the delays that the system imposes on every thread alike (a sleep
//   that ends late, a virtual processor the host holds back), which the
//   quiet thread measures.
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
    StallMeter() : window_(pid_t(::syscall(SYS_gettid)))
    {
        tellIfUnaccounted();
        skipped_.insert(window_);
        waits_.longestSinceLastNs(skipped_, true);
        last_ = ThreadTimes::ofThisThread();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { worst_ = std::max(worst_, stallSinceLastMs(true)); });
        timer_.start();
        std::atomic<pid_t> quietTid{0};
        quiet_ = std::thread([this, &quietTid] {
            quietTid = pid_t(::syscall(SYS_gettid));
            ThreadClock clock;
            while (!stop_.load()) {
                const timespec tick{0, 10 * 1000 * 1000};
                ::nanosleep(&tick, nullptr);
                quietWorst_ = std::max(quietWorst_.load(), clock.restart());
            }
        });
        while (quietTid.load() == 0)
            std::this_thread::yield();
        skipped_.insert(quietTid.load());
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
        return std::max<qint64>(0, std::max(worst_, stallSinceLastMs(false)) - quietWorst_.load());
    }

private:
    static void tellIfUnaccounted()
    {
        static bool told = false;
        qint64 run = 0;
        qint64 wait = 0;
        if (!told && !ThreadTimes::readSchedstat("/proc/thread-self/schedstat", run, wait)) {
            told = true;
            std::fprintf(stderr, "StallMeter: the system keeps no account of the time a thread "
                                 "waits for a processor; stalls are measured on the wall clock, "
                                 "which counts a busy machine's delays\n");
        }
    }

    // The window thread's stall since the last look, in ms; `keep`:
    // whether this look becomes the last one.
    qint64 stallSinceLastMs(bool keep) const
    {
        const ThreadTimes now = ThreadTimes::ofThisThread();
        const qint64 own = (now.wallNs - last_.wallNs) - (now.waitNs - last_.waitNs);
        const qint64 blocked = std::max<qint64>(0, own - (now.runNs - last_.runNs));
        const qint64 othersWaited = waits_.longestSinceLastNs(skipped_, keep);
        if (keep)
            last_ = now;
        return std::max<qint64>(0, own - std::min(blocked, othersWaited)) / 1000000;
    }

    QTimer timer_;
    pid_t window_;
    std::set<pid_t> skipped_;
    mutable ProcessWaits waits_;
    mutable ThreadTimes last_;
    qint64 worst_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> quietWorst_{0};
    std::thread quiet_;
};

} // namespace test_support
