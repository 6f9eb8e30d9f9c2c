#pragma once

#include "platform/System/ProgramClock.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/types.h>

namespace platform {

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
    // The program clock when the look began: a test clock made or ended
    // since does not count as time held.
    ClockSource clock_;
    qint64 lastMs_ = 0;
    qint64 heldMs_ = 0;
};

} // namespace platform
