#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/types.h>

namespace platform {

// The clock of one thread's own time: the wall clock less the time the
// thread was ready to run but waited for a processor (the kernel's account
// in /proc, kept per thread). What remains is the time it ran or was
// blocked (on a lock, a pipe, a sleep, a stop), so that a bound on it ends
// work that is stuck or too long, while a machine that gives the thread
// little of a processor (other programs, a low priority) does not. Where
// the system keeps no such account it is the wall clock. The program's own
// bounds read the program clock (ProgramClock.h); this one is what the
// tests' stall meter measures the window thread with.
class OwnClock
{
public:
    // The calling thread's clock. Only that thread reads it truly: the
    // kernel adds a wait to its account when the wait ends.
    static OwnClock ofThisThread();

    // The own time since the start, in ms.
    qint64 elapsedMs() const;
    // The own time since the start, in ms; starts again from now.
    qint64 restartMs();
    // The wall clock's time since the start, in ms.
    qint64 wallElapsedMs() const;
    // False where the system keeps no account (the clock is the wall's).
    bool accounted() const;

private:
    struct Mark
    {
        qint64 wallNs = 0;
        qint64 waitedNs = 0;
    };

    explicit OwnClock(QByteArray path);
    Mark mark() const;
    qint64 waitedNs() const;

    QByteArray path_;
    Mark start_;
};

// The time another process has been held, stopped or blocked, rather than
// running or ready to run, on the program clock (ProgramClock.h): its
// threads' states are looked at each time the clock is read, and the time
// since the last look counts when none of them is ready to run. A process
// that a busy machine keeps waiting for a processor does not move it; one
// that is stopped, or waits on something, does. What bounds a picture
// decoder that is stuck, while a starved one goes on.
class HeldClock
{
public:
    explicit HeldClock(pid_t pid);

    // Looks at the process; the held time so far, in ms. With
    // `waitedForCaller`, what the process waits for is the caller's to do
    // (an answer it wrote that the caller has not read yet): the time since
    // the last look is the caller's, who may itself have been kept from a
    // processor, and does not count.
    qint64 look(bool waitedForCaller = false);
    // The held time at the last look, in ms.
    qint64 heldMs() const { return heldMs_; }

private:
    QByteArray path_;
    qint64 lastMs_ = 0;
    qint64 heldMs_ = 0;
};

} // namespace platform
