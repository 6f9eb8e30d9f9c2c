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
// the system keeps no such account it is the wall clock.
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
// running or ready to run: its threads' states are looked at each time the
// clock is read, and the time since the last look counts when none of them
// is ready to run. A process that a busy machine keeps waiting for a processor
// (which the kernel's account shows only once the wait has ended) does not
// move it; one that is stopped, or waits on something, does.
class HeldClock
{
public:
    explicit HeldClock(pid_t pid);

    // The held time since the start, in ms.
    qint64 elapsedMs() const;

private:
    QByteArray path_;
    mutable qint64 lastNs_ = 0;
    mutable qint64 heldNs_ = 0;
};

} // namespace platform
