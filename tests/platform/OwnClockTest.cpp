// The clock of the time a process is held, which bounds a picture decoder:
// it must count a process that is stopped or asleep in full, or a stuck
// decoder would never end, and must not count the time a busy machine keeps
// it off the processor, or a starved machine would refuse good pictures.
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

// A child process that spins, pinned to `cpu`, at `niceness` (-1: at this
// process's own, which a user who is not root cannot lower); ended and
// reaped with the object.
class Spinner
{
public:
    // Returns once the child is pinned and at its priority: a machine
    // busy with other work may be slow to run a new child.
    Spinner(int cpu, int niceness)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            const bool set = ::sched_setaffinity(0, sizeof one, &one) == 0 &&
                             (niceness < 0 || ::setpriority(PRIO_PROCESS, 0, niceness) == 0);
            const char told = set ? '1' : '0';
            (void)!::write(ready[1], &told, 1);
            // (A loop without effects may be removed by the compiler.)
            volatile unsigned long turns = 0;
            for (;;)
                turns = turns + 1;
        }
        ::close(ready[1]);
        char told = '0';
        ready_ = ::read(ready[0], &told, 1) == 1 && told == '1';
        ::close(ready[0]);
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
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace

TEST(HeldClock, CountsAHeldProcessInFullAndNotItsWaitForAProcessor)
{
    const int cpu = ::sched_getcpu();
    ASSERT_GE(cpu, 0);
    {
        // Stopped, as a decoder someone halted: every moment counts.
        Spinner held(cpu, -1);
        ASSERT_TRUE(held.ready());
        ASSERT_EQ(::kill(held.pid(), SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(held.pid(), &status, WUNTRACED), held.pid()); // stopped by now
        ASSERT_TRUE(WIFSTOPPED(status));
        const platform::HeldClock clock(held.pid());
        sleepMs(400);
        EXPECT_GE(clock.elapsedMs(), 390);
    }
    {
        // Ready to run all along, at the lowest priority beside a busy
        // process on the same processor: it gets a few per cent of it.
        Spinner busy(cpu, -1);
        Spinner starved(cpu, 19);
        ASSERT_TRUE(busy.ready() && starved.ready());
        const platform::HeldClock clock(starved.pid());
        for (int look = 0; look < 8; ++look) {
            sleepMs(100);
            (void)clock.elapsedMs();
        }
        EXPECT_LT(clock.elapsedMs(), 100);
    }
}
