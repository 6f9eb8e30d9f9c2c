#pragma once

// A child process that spins on one processor: other work that a busy
// machine gives the processor a test runs on.

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace test_support {

[[noreturn]] inline void spinForEver()
{
    // (A loop without effects may be removed by the compiler.)
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

// Where a child process does its work.
enum class Spins {
    OnItsFirstThread,
    // while the first waits for it, as a decoder serving on a pool thread
    OnASecondThread,
};

// A child process that spins, pinned to `cpu`, at `niceness` (-1: at this
// process's own, which a user who is not root cannot lower); ended and
// reaped with the object.
class Spinner
{
public:
    // Returns once the child is pinned, at its priority and spinning: a
    // machine busy with other work may be slow to run a new child.
    Spinner(int cpu, int niceness, Spins where = Spins::OnItsFirstThread)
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
            // A new thread takes its first thread's processor and priority.
            const auto tell = [set, told = ready[1]] {
                const char what = set ? '1' : '0';
                (void)!::write(told, &what, 1);
            };
            if (where == Spins::OnItsFirstThread) {
                tell();
                spinForEver();
            }
            std::thread([tell] {
                tell();
                spinForEver();
            }).join();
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

} // namespace test_support
