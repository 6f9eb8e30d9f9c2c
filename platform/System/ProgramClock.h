#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

// The clock that every time-out, budget and deadline of the program reads:
// a request's time-out, the club's budget for one action, the version
// check's, a download's stall, a picture decode's deadline. It is the
// system's monotonic clock, unless a ManualClock exists: the clock then
// stands still and moves only when its holder advances it, so that what a
// time-out does can be tried without waiting for it, and gives the same
// result on a quick and on a starved machine.
namespace platform {

namespace program_clock {
// Milliseconds on the program clock (monotonic; its origin is arbitrary).
qint64 nowMs();

struct ChangeWatches; // ProgramClock.cpp's own

// Told whenever the program clock moves other than by itself: a test clock
// (ManualClock) is made, advanced or ended. For what waits for a moment of
// the program clock without a ClockTimer (a thread asleep in a call of its
// own, as the network thread is in its poll for sockets): it wakes and reads
// the clock again. `told` runs on the thread that moved the clock, after the
// move, with no lock of the clock held; it must be quick, safe on any
// thread, and must not make, advance or end a test clock. Told while the
// watch lives; its end waits for a call under way.
class ChangeWatch
{
public:
    explicit ChangeWatch(std::function<void()> told);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

private:
    friend struct ChangeWatches;
    std::function<void()> told_;
};
} // namespace program_clock

class ManualClockState;

// The clock the program clock was when this was made: the test clock that
// lived then (ManualClock), or the system's. What measures time keeps the
// clock it started on, as a timer does, so that a test clock made or ended
// later neither ends it at once nor holds it for ever.
class ClockSource
{
public:
    // The system's clock.
    ClockSource() = default;
    // The program clock as it is now.
    static ClockSource current();

    qint64 nowMs() const;
    // The same clock: both the system's, or the same test clock.
    bool operator==(const ClockSource &) const = default;

private:
    std::shared_ptr<ManualClockState> manual_;
};

// A moment on the program clock: now and a number of milliseconds, or never.
// It is read on the clock it was made on (ClockSource).
class Deadline
{
public:
    // Never expires.
    Deadline() = default;
    // `ms` from now on the program clock (0 or less: expired at once).
    explicit Deadline(qint64 ms);

    static Deadline never() { return {}; }

    bool isNever() const { return at_ == kNever; }
    bool hasExpired() const;
    // Milliseconds left, 0 once expired; -1 when it never expires.
    qint64 remainingMs() const;

private:
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    qint64 at_ = kNever;
    ClockSource clock_;
};

// A single-shot timer on the program clock, firing from the event loop of
// the thread it lives in, as a QTimer does; a timer that comes early (the
// system's timers may) waits for the rest.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;
    ClockTimer(const ClockTimer &) = delete;
    ClockTimer &operator=(const ClockTimer &) = delete;

    // Fires `ms` from now (again from now when it was running).
    void start(qint64 ms);
    void stop();
    bool isActive() const { return active_; }

    // Runs `what` once, `ms` from now, unless `context` is gone by then.
    static void singleShot(qint64 ms, QObject *context, std::function<void()> what);

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClockState;
    void arm(qint64 at);
    void fire(quint64 generation);

    QTimer system_;
    qint64 at_ = 0;
    std::atomic<quint64> generation_{0};
    bool active_ = false;
    // The manual clock the timer waits on, when it was started under one.
    std::shared_ptr<ManualClockState> manual_;
};

// For tests: while it lives, the program clock is its own and moves only
// by advance(). Timers started and deadlines made before it keep the clock
// they were made on. A clock made while another lives takes its place while
// it lives; clocks may end in any order: the program clock is the latest
// made of those still living, or the system's once none lives.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Moves the clock on; every timer due by then fires, in the order of
    // their moments, each from its own thread's event loop (the caller lets
    // that loop run).
    void advance(qint64 ms);
    qint64 nowMs() const;
    // Timers waiting on this clock.
    int timersWaiting() const;

private:
    std::shared_ptr<ManualClockState> state_;
};

} // namespace platform
