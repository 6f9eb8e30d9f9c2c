// The program clock that every time-out reads: under a manual clock a timer
// fires when, and only when, the clock is moved past its moment, in the
// order of the moments, on its own thread; without one it is the system's.
#include "platform/System/ProgramClock.h"
#include "platform/System/HeldClock.h"
#include "tests/support/Hang.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

using platform::ClockTimer;
using platform::Deadline;
using platform::ManualClock;

namespace {

// Lets the calling thread's event loop deliver what is queued.
void deliver()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TEST(ProgramClock, ManualTimersFireOnlyWhenTheClockPassesTheirMomentInOrder)
{
    ManualClock clock;
    std::vector<int> fired;
    ClockTimer late;
    ClockTimer early;
    ClockTimer stopped;
    QObject::connect(&late, &ClockTimer::timeout, [&] { fired.push_back(300); });
    QObject::connect(&early, &ClockTimer::timeout, [&] { fired.push_back(100); });
    QObject::connect(&stopped, &ClockTimer::timeout, [&] { fired.push_back(-1); });
    late.start(300);
    early.start(100);
    stopped.start(50);
    stopped.stop();
    const Deadline deadline(200);

    deliver();
    EXPECT_TRUE(fired.empty());
    clock.advance(99);
    deliver();
    EXPECT_TRUE(fired.empty()) << "fired before its moment";
    EXPECT_FALSE(deadline.hasExpired());
    EXPECT_EQ(deadline.remainingMs(), 101);

    clock.advance(1000);
    deliver();
    EXPECT_EQ(fired, (std::vector<int>{100, 300}));
    EXPECT_TRUE(deadline.hasExpired());
    EXPECT_EQ(deadline.remainingMs(), 0);
    EXPECT_FALSE(late.isActive());
    EXPECT_EQ(clock.timersWaiting(), 0);
    EXPECT_TRUE(Deadline::never().remainingMs() < 0 && !Deadline::never().hasExpired());
}

TEST(ProgramClock, ARestartedOrDeletedTimerNeverFiresForItsOldMoment)
{
    ManualClock clock;
    int fired = 0;
    ClockTimer restarted;
    QObject::connect(&restarted, &ClockTimer::timeout, [&] { ++fired; });
    restarted.start(100);
    clock.advance(100);   // its call is queued...
    restarted.start(100); // ...and this start makes it void
    deliver();
    EXPECT_EQ(fired, 0);
    clock.advance(100);
    deliver();
    EXPECT_EQ(fired, 1);

    auto doomed = std::make_unique<ClockTimer>();
    QObject::connect(doomed.get(), &ClockTimer::timeout, [&] { ++fired; });
    doomed->start(10);
    clock.advance(10);
    doomed.reset();
    deliver();
    EXPECT_EQ(fired, 1);
}

TEST(ProgramClock, ATimerFiresOnItsOwnThread)
{
    ManualClock clock;
    QThread worker;
    worker.start();
    ClockTimer timer;
    timer.moveToThread(&worker);
    std::atomic<bool> onWorker = false;
    QObject::connect(&timer, &ClockTimer::timeout, &timer,
                     [&] { onWorker = QThread::currentThread() == &worker; });
    QMetaObject::invokeMethod(
        &timer, [&] { timer.start(5000); }, Qt::BlockingQueuedConnection);
    clock.advance(5000);
    // Only a hang bound: the worker's loop delivers at once.
    EXPECT_TRUE(test_support::waitUntil([&] { return onWorker.load(); }))
        << "hung: the timer never fired on its thread";
    QMetaObject::invokeMethod(
        &timer, [&] { timer.moveToThread(QCoreApplication::instance()->thread()); },
        Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

TEST(ProgramClock, WithoutAManualClockTimersRunOnTheSystemsClock)
{
    bool fired = false;
    ClockTimer timer;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { fired = true; });
    timer.start(1);
    EXPECT_TRUE(test_support::waitUntil([&] { return fired; }))
        << "hung: the timer never fired on the system's clock";
    const qint64 before = platform::program_clock::nowMs();
    QThread::msleep(2);
    EXPECT_GT(platform::program_clock::nowMs(), before);
}

// Test clocks ended in any order leave the program clock to the latest one
// still living, and to the system's once none lives: never to a clock that
// has gone, which nobody moves any more.
TEST(ProgramClock, TestClocksEndedInAnyOrderLeaveTheLivingClock)
{
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "the first made ends first" : "the last made ends first");
        std::optional<ManualClock> first(std::in_place);
        std::optional<ManualClock> second(std::in_place);
        second->advance(1000);
        EXPECT_EQ(platform::program_clock::nowMs(), second->nowMs());
        (firstEndsFirst ? first : second).reset();
        ManualClock &living = first ? *first : *second;
        living.advance(5);
        EXPECT_EQ(platform::program_clock::nowMs(), living.nowMs());
        (first ? first : second).reset();
        // The system's clock, which runs: no test clock reads 1 ms later.
        const qint64 before = platform::program_clock::nowMs();
        EXPECT_TRUE(test_support::waitUntil([&] {
            return platform::program_clock::nowMs() > before;
        })) << "hung: the program clock stands still with no test clock living";
    }
}

// A watch of the program clock is told of every move of a test clock (made,
// advanced, ended), each after the move, and of nothing once it has gone.
TEST(ProgramClock, AWatchIsToldOfEveryMoveOfATestClockAfterIt)
{
    std::vector<qint64> seen; // the program clock as each call read it
    std::optional<platform::program_clock::ChangeWatch> watch(
        std::in_place, [&] { seen.push_back(platform::program_clock::nowMs()); });
    std::optional<ManualClock> clock(std::in_place);
    const qint64 start = clock->nowMs();
    clock->advance(250);
    clock.reset();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], start);
    EXPECT_EQ(seen[1], start + 250);
    watch.reset();
    ManualClock().advance(1);
    EXPECT_EQ(seen.size(), 3u);
}

// A deadline, like a timer, keeps the clock it was made on: one made before
// a test clock is neither ended by it at once nor moved by it; one made
// under a test clock stays on it after it has gone.
TEST(ProgramClock, ADeadlineKeepsTheClockItWasMadeOn)
{
    const Deadline before(test_support::kHangMs);
    std::optional<Deadline> under;
    {
        ManualClock clock;
        EXPECT_FALSE(before.hasExpired()) << "a test clock ended it at once";
        under.emplace(200);
        clock.advance(test_support::kHangMs);
        EXPECT_TRUE(under->hasExpired());
        // An hour of the test clock is no time on the system's.
        clock.advance(3600 * 1000);
        EXPECT_GT(before.remainingMs(), 0);
    }
    EXPECT_TRUE(under->hasExpired());
    const Deadline after(test_support::kHangMs);
    EXPECT_FALSE(after.hasExpired());
}

// The held time of a process is counted on the clock the count began on:
// a test clock made meanwhile adds nothing to it.
TEST(ProgramClock, AHeldClockKeepsTheClockItBeganOn)
{
    // A child asleep for ever: a process that is held.
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    platform::HeldClock held(child);
    {
        ManualClock clock;
        clock.advance(24LL * 3600 * 1000);
        EXPECT_LT(held.look(), 3600 * 1000) << "the test clock's day counted as held";
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}
