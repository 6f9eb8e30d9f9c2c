#include "platform/System/WorkerThreads.h"
#include "tests/support/Hang.h"

#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using platform::WorkerThreads;
using Priority = platform::WorkerThreads::Priority;

namespace {

// Pieces that each wait for all the others: everyone arrives only when they
// run at the same time. Pieces run one after another would wait for ever;
// instead the first to wait gives up at the hang bound, and all the others
// with it, so that such a pool fails the test ("hung") rather than hanging
// it.
class Meeting
{
public:
    explicit Meeting(int pieces) : pieces_(pieces) {}

    // True when every piece came while this one waited.
    bool attend()
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        const bool all = changed_.wait_for(lock, std::chrono::milliseconds(test_support::kHangMs),
                                           [this] { return arrived_ == pieces_ || givenUp_; }) &&
                         arrived_ == pieces_;
        if (!all) {
            if (!givenUp_)
                ADD_FAILURE() << "hung: " << arrived_ << " of " << pieces_
                              << " pieces ever ran at once";
            givenUp_ = true;
            changed_.notify_all();
        }
        return all;
    }

private:
    const int pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool givenUp_ = false;
};

// A door jobs wait at until the test opens it. A wait gives up at the hang
// bound, so that a pool that never lets the opener run fails the test
// ("hung") rather than hanging it.
class Gate
{
public:
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // True when the gate opened while this waited.
    bool pass()
    {
        std::unique_lock lock(mutex_);
        const bool opened = changed_.wait_for(
            lock, std::chrono::milliseconds(test_support::kHangMs), [this] { return open_; });
        if (!opened)
            ADD_FAILURE() << "hung: a gate was never opened";
        return opened;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// What the jobs of a test did, in the order they did it.
class Log
{
public:
    void add(const std::string &entry)
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> entries()
    {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

std::string threadName()
{
    char name[16] = {};
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
    return name;
}

} // namespace

// Pieces run at once on the threads, each result reaches its own future and
// what a piece throws reaches whoever asks for its result.
TEST(WorkerThreads, PiecesRunTogetherAndHandBackTheirResults)
{
    WorkerThreads threads(3);
    ASSERT_EQ(threads.capacity(), 3);
    Meeting meeting(3);
    std::vector<WorkerThreads::Job<std::pair<bool, int>>> results;
    for (int i = 0; i < 3; ++i)
        results.push_back(
            threads.run([&meeting, i] { return std::pair(meeting.attend(), i * 10); }));
    for (int i = 0; i < 3; ++i) {
        const auto [together, value] = results[std::size_t(i)].get();
        EXPECT_TRUE(together) << "piece " << i << " ran without the others";
        EXPECT_EQ(value, i * 10);
    }

    auto failing = threads.run([]() -> int { throw std::runtime_error("piece failed"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

// With no thread to be had, a piece runs on the thread that asks for its
// result.
TEST(WorkerThreads, WithoutThreadsAPieceRunsWhenItsResultIsAskedFor)
{
    WorkerThreads none(0);
    EXPECT_EQ(none.capacity(), 1);
    QThread *ranOn = nullptr;
    auto piece = none.run([&ranOn] {
        ranOn = QThread::currentThread();
        return 7;
    });
    EXPECT_EQ(ranOn, nullptr);
    EXPECT_EQ(piece.get(), 7);
    EXPECT_EQ(ranOn, QThread::currentThread());
}

// A Waited job is taken before the Background jobs queued ahead of it, and
// Background jobs leave the pool's last thread to Waited work: a save's rows
// start at once while the covers decode.
TEST(WorkerThreads, WaitedJobsGoFirstOnAThreadBackgroundJobsLeaveFree)
{
    WorkerThreads threads(2);
    Log log;
    Gate started, held, busy, free, waitedRan;
    auto first = threads.run(
        [&] {
            log.add("background 1");
            started.open();
            held.pass();
        },
        Priority::Background);
    ASSERT_TRUE(started.pass());
    // The second thread busy while two more Background jobs queue; they
    // would hold it too once they ran.
    auto occupying = threads.run([&] {
        busy.open();
        free.pass();
    });
    ASSERT_TRUE(busy.pass()) << "a Waited job waited behind a Background one";
    std::vector<WorkerThreads::Job<void>> later;
    for (const char *name : {"background 2", "background 3"})
        later.push_back(threads.run(
            [&log, &held, name] {
                log.add(name);
                held.pass();
            },
            Priority::Background));
    free.open();
    occupying.wait();
    QThread *ranOn = nullptr;
    auto waited = threads.run([&] {
        log.add("waited");
        ranOn = QThread::currentThread();
        waitedRan.open();
    });

    // Its result is not asked for (that would run it here): it finds a thread.
    EXPECT_TRUE(waitedRan.pass()) << "the Waited job found no thread";
    held.open();
    waited.get();
    first.get();
    for (auto &job : later)
        job.get();
    EXPECT_NE(ranOn, QThread::currentThread());
    const std::vector<std::string> order = log.entries();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "background 1");
    EXPECT_EQ(order[1], "waited");
}

// However many threads the pool has, four Background jobs at most run at
// once: each may hold a large picture while it decodes it.
TEST(WorkerThreads, BackgroundJobsRunFourAtATimeAtMost)
{
    constexpr int kJobs = 12;
    WorkerThreads eight(8);
    ASSERT_EQ(eight.capacity(), 8);
    std::mutex mutex;
    int running = 0;
    int most = 0;
    int done = 0;
    Gate allDone; // waited at, not the jobs: a wait for one would run it here
    Gate fourAtOnce;
    std::vector<WorkerThreads::Job<void>> jobs;
    for (int i = 0; i < kJobs; ++i)
        jobs.push_back(eight.run(
            [&] {
                {
                    const std::lock_guard lock(mutex);
                    most = std::max(most, ++running);
                    if (most >= 4)
                        fourAtOnce.open();
                }
                // Held until four ran at once, however slowly a busy machine
                // starts the threads; then long enough for a fifth to start
                // meanwhile, were it let.
                fourAtOnce.pass();
                QThread::msleep(20);
                const std::lock_guard lock(mutex);
                --running;
                if (++done == kJobs)
                    allDone.open();
            },
            Priority::Background));
    ASSERT_TRUE(allDone.pass());
    EXPECT_EQ(most, 4);
}

// Waiting for a job that no thread has taken runs it on the waiting thread,
// so no wait depends on a free thread: neither a job waiting for jobs of its
// own pool, nor a wait while the pool's every thread is held.
TEST(WorkerThreads, AWaitNeverNeedsAFreeThread)
{
    WorkerThreads one(1);
    for (const Priority inner : {Priority::Waited, Priority::Background}) {
        Gate started;
        auto outer = one.run([&] {
            started.open();
            std::vector<WorkerThreads::Job<QThread *>> parts;
            for (int i = 0; i < 3; ++i)
                parts.push_back(one.run([] { return QThread::currentThread(); }, inner));
            int here = 0;
            for (auto &part : parts)
                here += part.get() == QThread::currentThread();
            return here;
        });
        ASSERT_TRUE(started.pass()); // on the pool's thread, not run here by get()
        EXPECT_EQ(outer.get(), 3);
    }

    // The only thread held by a Background job (a pool of one keeps none
    // back): the waiting thread runs the job itself.
    Gate started, held;
    auto holder = one.run(
        [&] {
            started.open();
            held.pass();
        },
        Priority::Background);
    ASSERT_TRUE(started.pass());
    auto job = one.run([] { return QThread::currentThread(); });
    EXPECT_EQ(job.get(), QThread::currentThread());
    held.open();
    holder.get();
}

// A handle dropped before its job started takes the job off the queue; one
// dropped while its job runs waits for the end, so that no job outlives what
// its owner handed it. A job that fails leaves its thread serving, and a
// handle may outlive its pool.
TEST(WorkerThreads, AJobEndsWithItsHandle)
{
    std::atomic<bool> cancelledRan{false};
    WorkerThreads::Job<int> outlived;
    {
        WorkerThreads one(1);
        Gate started, held;
        std::atomic<bool> over{false};
        {
            auto running = one.run([&] {
                started.open();
                held.pass();
                QThread::msleep(30); // still at work after the gate opened
                over = true;
            });
            ASSERT_TRUE(started.pass());
            {
                auto never = one.run([&] { cancelledRan = true; });
            }
            held.open();
        }
        EXPECT_TRUE(over) << "the running job outlived its handle";

        Gate failed, next;
        {
            auto failing = one.run([&]() -> int {
                failed.open();
                throw std::runtime_error("job failed");
            });
            ASSERT_TRUE(failed.pass());
        }
        auto after = one.run([&] { next.open(); });
        EXPECT_TRUE(next.pass()) << "the thread stopped after a failing job";

        outlived = one.run([] { return 42; });
    }
    EXPECT_FALSE(cancelledRan);
    EXPECT_EQ(outlived.get(), 42);
}

// A job with a name gives it to its thread while it runs, for profilers.
TEST(WorkerThreads, ANamedJobNamesItsThreadWhileItRuns)
{
    WorkerThreads one(1);
    const auto nameSeen = [&one](const char *name) {
        Gate ran;
        std::string seen;
        auto job = one.run(
            [&] {
                seen = threadName();
                ran.open();
            },
            Priority::Waited, name);
        EXPECT_TRUE(ran.pass());
        return seen;
    };
    EXPECT_EQ(nameSeen("catalogue-load"), "catalogue-load");
    EXPECT_EQ(nameSeen(nullptr), "quorlen-worker");
}

// What a job made and its owner never took is dropped by the owner's
// thread, as the objects in it belong there (a catalogue loaded ahead holds
// grids of the window thread). Repeated: the pool's thread lets go of a job
// a moment after its end.
TEST(WorkerThreads, AResultNotTakenIsDroppedOnItsOwnersThread)
{
    struct Made
    {
        std::atomic<QThread *> *droppedOn = nullptr;
        Made() = default;
        Made(Made &&other) noexcept : droppedOn(std::exchange(other.droppedOn, nullptr)) {}
        Made &operator=(Made &&other) noexcept
        {
            std::swap(droppedOn, other.droppedOn);
            return *this;
        }
        ~Made()
        {
            if (droppedOn)
                *droppedOn = QThread::currentThread();
        }
    };
    WorkerThreads one(1);
    int elsewhere = 0;
    for (int round = 0; round < 200; ++round) {
        std::atomic<QThread *> droppedOn{nullptr};
        Gate ran;
        {
            auto job = one.run([&] {
                ran.open();
                Made made;
                made.droppedOn = &droppedOn;
                return made;
            });
            ASSERT_TRUE(ran.pass());
            job.wait();
        }
        // The pool's thread is done with the job once a next one has run.
        Gate next;
        auto after = one.run([&] { next.open(); });
        ASSERT_TRUE(next.pass());
        elsewhere += droppedOn.load() != QThread::currentThread();
    }
    EXPECT_EQ(elsewhere, 0) << "results dropped on the pool's thread";
}
