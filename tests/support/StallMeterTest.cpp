// The stall meter that the tests of a held window rely on: it must see a
// window thread held by its own work or by a blocking wait, on any machine,
// and must not take a thread that merely waits for a shared processor for a
// held one.
#include "tests/support/StallMeter.h"
#include "tests/support/Spinner.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

qint64 threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Works on the processor for `ms` of this thread's processor time, however
// long that takes on the clock: a decode on the window thread.
void spin(qint64 ms)
{
    const qint64 until = threadCpuMs() + ms;
    while (threadCpuMs() < until) {
    }
}

// Programs that spin on the calling thread's processor, the calling thread
// pinned to it meanwhile: the calling thread gets about one share in
// count + 1 of it, as on a machine busy with other work.
class Starvation
{
public:
    explicit Starvation(int count)
    {
        if (count == 0)
            return;
        ::pthread_getaffinity_np(::pthread_self(), sizeof saved_, &saved_);
        const int cpu = ::sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        EXPECT_EQ(::pthread_setaffinity_np(::pthread_self(), sizeof one, &one), 0);
        pinned_ = true;
        for (int i = 0; i < count; ++i) {
            spinners_.push_back(std::make_unique<test_support::Spinner>(cpu, -1));
            EXPECT_TRUE(spinners_.back()->ready());
        }
    }
    ~Starvation()
    {
        spinners_.clear();
        if (pinned_)
            ::pthread_setaffinity_np(::pthread_self(), sizeof saved_, &saved_);
    }
    Starvation(const Starvation &) = delete;
    Starvation &operator=(const Starvation &) = delete;

private:
    cpu_set_t saved_{};
    bool pinned_ = false;
    std::vector<std::unique_ptr<test_support::Spinner>> spinners_;
};

// Another thread of the program that works for the calling thread while
// it waits, as a pool's thread does; it stays until the object ends, as a
// pool's threads stay (the meter sees the threads that are there). The
// waits block at once (a semaphore's first spins and yields would keep a
// starved thread waiting for a processor instead).
class Helper
{
public:
    Helper() = default;
    ~Helper()
    {
        if (thread_.joinable()) {
            set(leave_);
            thread_.join();
        }
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    // Has it work for `ms` of its processor time, at `lower` steps of
    // priority below this thread's, and waits until it is done.
    void runAndWait(qint64 ms, int lower = 0)
    {
        const int niceness = ::getpriority(PRIO_PROCESS, 0);
        thread_ = std::thread([this, ms, niceness, lower] {
            ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)),
                          std::min(niceness + lower, 19));
            spin(ms);
            set(done_);
            waitFor(leave_);
        });
        waitFor(done_);
    }

private:
    void set(bool &flag)
    {
        const std::lock_guard lock(mutex_);
        flag = true;
        changed_.notify_all();
    }
    void waitFor(const bool &flag)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&flag] { return flag; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    bool leave_ = false;
    std::thread thread_;
};

} // namespace

TEST(StallMeter, SeesAHeldThreadAndNotAStarvedOne)
{
    using test_support::StallMeter;
    struct Case
    {
        const char *name;
        int spinners;
        std::function<void()> work; // run from the event loop
        bool held;
    };
    // The cases' lengths follow the bound, which the sanitizer build makes
    // four times longer: a held case is well past it, a starved piece well
    // under it.
    constexpr qint64 kUnit = StallMeter::kWindowSlowdown;
    std::vector<std::unique_ptr<Helper>> helpers;
    // Three pieces of work of 25 ms each, from the event loop, the meter's
    // timer served between them; beside five spinners each piece takes about
    // 150 ms on the clock.
    const auto pieces = [] {
        for (int i = 0; i < 3; ++i) {
            spin(25 * kUnit);
            QCoreApplication::processEvents();
        }
    };
    const QList<Case> cases = {
        {"a decode on the window thread", 0, [] { spin(250 * kUnit); }, true},
        {"a blocking wait on the window thread", 0, [] { QThread::msleep(300 * kUnit); }, true},
        {"a blocking wait on a starved window thread", 5, [] { QThread::msleep(300 * kUnit); },
         true},
        {"short work on a starved window thread", 5, pieces, false},
        // A wait for another thread of the program (a lock it holds, a
        // join): its work holds the window as long as it lasts, but its
        // waits for a starved processor do not.
        {"a wait for long work of another thread", 0,
         [&helpers] { helpers.emplace_back(std::make_unique<Helper>())->runAndWait(250 * kUnit); },
         true},
        {"a wait for short work of a starved thread", 5,
         [&helpers] {
             helpers.emplace_back(std::make_unique<Helper>())->runAndWait(20 * kUnit, 5);
         },
         false},
    };
    // One run of a case: the meter's worst stall, and the wall clock's.
    const auto measure = [&helpers](const Case &c) {
        const Starvation starvation(c.spinners);
        // The wall clock's longest gap between the meter's ticks, to show
        // that the starved case does stall on the clock.
        qint64 wallWorst = 0;
        QElapsedTimer wall;
        wall.start();
        QTimer wallTicks;
        QObject::connect(&wallTicks, &QTimer::timeout,
                         [&] { wallWorst = std::max(wallWorst, wall.restart()); });
        wallTicks.start(10);
        const StallMeter meter;
        QTimer::singleShot(0, c.work);
        QTest::qWait(20);
        QTest::qWait(20); // a tick after the work
        const std::pair measured{meter.worstMs(), wallWorst};
        helpers.clear();
        return measured;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto [worst, wallWorst] = measure(c);
        if (c.held) {
            // A host that holds the whole virtual machine back while the
            // thread is held hides the hold from the meter, which subtracts
            // what every thread saw: such a run says nothing, and is made
            // again. A meter blind to the hold fails every run.
            for (int again = 0; again < 2 && worst <= StallMeter::kAllowedMs; ++again)
                worst = measure(c).first;
            EXPECT_GT(worst, StallMeter::kAllowedMs);
        } else {
            EXPECT_GT(wallWorst, StallMeter::kAllowedMs) << "the case did not starve the thread";
            EXPECT_LT(worst, StallMeter::kAllowedMs);
        }
    }
}
