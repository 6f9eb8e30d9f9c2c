// The clock of the time a process is held, which bounds a picture decoder:
// it must count a process that is stopped or asleep in full, or a stuck
// decoder would never end, and must not count the time a busy machine keeps
// it off the processor, or a starved machine would refuse good pictures.
#include "platform/System/OwnClock.h"
#include "tests/support/Spinner.h"

#include <gtest/gtest.h>

#include <time.h>

namespace {

using test_support::Spinner;
using test_support::Spins;

void sleepMs(int ms)
{
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0) {
    }
}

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
    for (const Spins where : {Spins::OnItsFirstThread, Spins::OnASecondThread}) {
        SCOPED_TRACE(int(where));
        // Ready to run all along, at the lowest priority beside a busy
        // process on the same processor: it gets a few per cent of it.
        Spinner busy(cpu, -1);
        Spinner starved(cpu, 19, where);
        ASSERT_TRUE(busy.ready() && starved.ready());
        const platform::HeldClock clock(starved.pid());
        for (int look = 0; look < 8; ++look) {
            sleepMs(100);
            (void)clock.elapsedMs();
        }
        EXPECT_LT(clock.elapsedMs(), 100);
    }
}
