// The clock of the time a process is held, which bounds a picture decoder:
// it must count a process that is stopped, asleep or gone in full, or a
// stuck decoder would never end, and must not count a process that is ready
// to run (however long a busy machine keeps it waiting for a processor), or
// a starved machine would refuse good pictures; nor the time the process
// waits for its caller. It reads the program clock, which the test moves.
#include "platform/System/HeldClock.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/Hang.h"
#include "tests/support/Spinner.h"

#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

using test_support::Spinner;
using test_support::Spins;

// The state of a process as /proc shows it (R, S, T, Z...); '?' when it is
// not there.
char stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
}

// A child process asleep for ever; ended and reaped with the object.
class Sleeper
{
public:
    Sleeper() : pid_(::fork())
    {
        if (pid_ == 0)
            for (;;)
                ::pause();
    }
    ~Sleeper()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Sleeper(const Sleeper &) = delete;
    Sleeper &operator=(const Sleeper &) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// A process ready to run, stopped, asleep or gone.
struct Subject
{
    pid_t pid = -1;
    std::unique_ptr<Spinner> spinner;
    std::unique_ptr<Sleeper> sleeper;
};

} // namespace

TEST(HeldClock, CountsAStuckProcessInFullAndNotOneReadyToRun)
{
    const int cpu = ::sched_getcpu();
    ASSERT_GE(cpu, 0);
    enum class Kind { ReadyOnItsFirstThread, ReadyOnASecondThread, Stopped, Asleep, Gone };
    const struct Case
    {
        const char *name;
        Kind kind;
        bool held;
    } cases[] = {
        {"ready to run", Kind::ReadyOnItsFirstThread, false},
        // as a decoder serving on a pool thread, its first thread waiting
        {"ready to run on a second thread", Kind::ReadyOnASecondThread, false},
        {"stopped", Kind::Stopped, true},
        {"asleep", Kind::Asleep, true},
        {"gone", Kind::Gone, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Subject subject;
        switch (c.kind) {
        case Kind::ReadyOnItsFirstThread:
        case Kind::ReadyOnASecondThread:
        case Kind::Stopped:
            subject.spinner = std::make_unique<Spinner>(cpu, -1,
                                                        c.kind == Kind::ReadyOnASecondThread
                                                            ? Spins::OnASecondThread
                                                            : Spins::OnItsFirstThread);
            ASSERT_TRUE(subject.spinner->ready());
            subject.pid = subject.spinner->pid();
            if (c.kind == Kind::Stopped) {
                ASSERT_EQ(::kill(subject.pid, SIGSTOP), 0);
                int status = 0;
                ASSERT_EQ(::waitpid(subject.pid, &status, WUNTRACED), subject.pid);
                ASSERT_TRUE(WIFSTOPPED(status));
            }
            break;
        case Kind::Asleep:
            subject.sleeper = std::make_unique<Sleeper>();
            subject.pid = subject.sleeper->pid();
            ASSERT_TRUE(test_support::waitUntil([&] { return stateOf(subject.pid) == 'S'; }))
                << "hung: the child never slept";
            break;
        case Kind::Gone:
            subject.pid = ::fork();
            if (subject.pid == 0)
                ::_exit(0);
            ASSERT_EQ(::waitpid(subject.pid, nullptr, 0), subject.pid);
            break;
        }
        platform::ManualClock clock;
        platform::HeldClock held(subject.pid);
        clock.advance(20000);
        EXPECT_EQ(held.look(), c.held ? 20000 : 0);
        // Waiting for its caller, the time is the caller's.
        clock.advance(5000);
        EXPECT_EQ(held.look(true), c.held ? 20000 : 0);
        clock.advance(1000);
        EXPECT_EQ(held.look(), c.held ? 21000 : 0);
        EXPECT_EQ(held.heldMs(), c.held ? 21000 : 0);
    }
}
