// A process's own clock, which bounds the work of a picture decoder: it must
// count a process that is held (stopped, asleep) in full, or a stuck decoder
// would never end, and must not count the time a busy machine keeps it off
// the processor, or a starved machine would refuse good pictures.
#include "platform/System/OwnClock.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

void sleepMs(int ms)
{
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0) {
    }
}

// A child process that spins, pinned to `cpu` at `niceness`; ended and
// reaped with the object.
class Spinner
{
public:
    Spinner(int cpu, int niceness)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            ::setpriority(PRIO_PROCESS, 0, niceness);
            // (A loop without effects may be removed by the compiler.)
            volatile unsigned long turns = 0;
            for (;;)
                turns = turns + 1;
        }
    }
    ~Spinner()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Spinner(const Spinner &) = delete;
    Spinner &operator=(const Spinner &) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

} // namespace

TEST(OwnClock, CountsAHeldProcessInFullAndNotItsWaitForAProcessor)
{
    const int cpu = ::sched_getcpu();
    ASSERT_GE(cpu, 0);
    {
        // Stopped, as a decoder someone halted: every moment counts.
        Spinner held(cpu, 0);
        ASSERT_GT(held.pid(), 0);
        ASSERT_EQ(::kill(held.pid(), SIGSTOP), 0);
        const platform::OwnClock clock = platform::OwnClock::ofProcess(held.pid());
        ASSERT_TRUE(clock.accounted());
        sleepMs(400);
        EXPECT_GE(clock.elapsedMs(), 390);
    }
    {
        // Ready to run all along, at the lowest priority beside a busy
        // process on the same processor: it gets a few per cent of it.
        Spinner busy(cpu, 0);
        Spinner starved(cpu, 19);
        ASSERT_GT(starved.pid(), 0);
        sleepMs(100); // both have begun spinning
        const platform::OwnClock clock = platform::OwnClock::ofProcess(starved.pid());
        sleepMs(800);
        EXPECT_LT(clock.elapsedMs(), clock.wallElapsedMs() / 2);
        EXPECT_GE(clock.wallElapsedMs(), 800);
    }
}
