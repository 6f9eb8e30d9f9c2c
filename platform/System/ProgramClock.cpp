#include "platform/System/ProgramClock.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace platform {

// The clock of a ManualClock and the timers that wait on it.
class ManualClockState
{
public:
    qint64 now() const
    {
        const std::lock_guard lock(mutex_);
        return now_;
    }

    // Registers `timer` (started at the moment `at`); false when that
    // moment has come already.
    bool wait(ClockTimer *timer, qint64 at)
    {
        const std::lock_guard lock(mutex_);
        if (at <= now_)
            return false;
        waiting_.push_back(timer);
        return true;
    }

    void forget(ClockTimer *timer)
    {
        const std::lock_guard lock(mutex_);
        std::erase(waiting_, timer);
    }

    void advance(qint64 ms)
    {
        const std::lock_guard lock(mutex_);
        now_ += std::max<qint64>(0, ms);
        std::vector<ClockTimer *> due;
        std::erase_if(waiting_, [&](ClockTimer *timer) {
            if (timer->at_ > now_)
                return false;
            due.push_back(timer);
            return true;
        });
        std::stable_sort(due.begin(), due.end(),
                         [](const ClockTimer *a, const ClockTimer *b) { return a->at_ < b->at_; });
        // Posted under the lock: a timer being deleted on another thread
        // waits in forget() until its call is posted, and its deletion then
        // takes the call back off the queue.
        for (ClockTimer *timer : due) {
            const quint64 generation = timer->generation_;
            QMetaObject::invokeMethod(
                timer, [timer, generation] { timer->fire(generation); }, Qt::QueuedConnection);
        }
    }

    int waiting() const
    {
        const std::lock_guard lock(mutex_);
        return int(waiting_.size());
    }

private:
    mutable std::mutex mutex_;
    // Starts far from 0, as the system's clock does, so that a deadline
    // computed as "now minus a while" stays positive.
    qint64 now_ = 1'000'000'000;
    std::vector<ClockTimer *> waiting_;
};

namespace {

std::mutex manualMutex;
// The manual clocks living, in the order they were made: the last is the
// program clock.
std::vector<std::shared_ptr<ManualClockState>> manualClocks;

std::shared_ptr<ManualClockState> currentManual()
{
    const std::lock_guard lock(manualMutex);
    return manualClocks.empty() ? nullptr : manualClocks.back();
}

qint64 systemNowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

qint64 program_clock::nowMs()
{
    if (const std::shared_ptr<ManualClockState> manual = currentManual())
        return manual->now();
    return systemNowMs();
}

// The watches of the program clock's moves.
struct program_clock::ChangeWatches
{
    static ChangeWatches &instance()
    {
        static ChangeWatches all;
        return all;
    }

    // Called with no lock of the clock held: a watch may read the clock.
    void tell()
    {
        const std::lock_guard lock(mutex);
        for (ChangeWatch *watch : watches)
            watch->told_();
    }

    std::mutex mutex;
    std::vector<ChangeWatch *> watches;
};

program_clock::ChangeWatch::ChangeWatch(std::function<void()> told) : told_(std::move(told))
{
    ChangeWatches &all = ChangeWatches::instance();
    const std::lock_guard lock(all.mutex);
    all.watches.push_back(this);
}

program_clock::ChangeWatch::~ChangeWatch()
{
    ChangeWatches &all = ChangeWatches::instance();
    const std::lock_guard lock(all.mutex);
    std::erase(all.watches, this);
}

ClockSource ClockSource::current()
{
    ClockSource source;
    source.manual_ = currentManual();
    return source;
}

qint64 ClockSource::nowMs() const
{
    return manual_ ? manual_->now() : systemNowMs();
}

Deadline::Deadline(qint64 ms) : clock_(ClockSource::current())
{
    at_ = clock_.nowMs() + std::min<qint64>(ms, INT_MAX);
}

bool Deadline::hasExpired() const
{
    return !isNever() && clock_.nowMs() >= at_;
}

qint64 Deadline::remainingMs() const
{
    if (isNever())
        return -1;
    return std::max<qint64>(0, at_ - clock_.nowMs());
}

ClockTimer::ClockTimer(QObject *parent) : QObject(parent)
{
    system_.setSingleShot(true);
    system_.setTimerType(Qt::PreciseTimer);
    connect(&system_, &QTimer::timeout, this, [this] { fire(generation_); });
}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::start(qint64 ms)
{
    stop();
    active_ = true;
    manual_ = currentManual();
    arm(program_clock::nowMs() + std::clamp<qint64>(ms, 0, INT_MAX));
}

void ClockTimer::arm(qint64 at)
{
    at_ = at;
    if (manual_) {
        if (!manual_->wait(this, at)) {
            const quint64 generation = generation_;
            QMetaObject::invokeMethod(
                this, [this, generation] { fire(generation); }, Qt::QueuedConnection);
        }
        return;
    }
    system_.start(int(std::clamp<qint64>(at - systemNowMs(), 0, INT_MAX)));
}

void ClockTimer::stop()
{
    ++generation_;
    active_ = false;
    system_.stop();
    if (manual_)
        std::exchange(manual_, nullptr)->forget(this);
}

void ClockTimer::fire(quint64 generation)
{
    if (!active_ || generation != generation_)
        return;
    if (!manual_ && systemNowMs() < at_) {
        arm(at_);
        return;
    }
    stop();
    Q_EMIT timeout();
}

void ClockTimer::singleShot(qint64 ms, QObject *context, std::function<void()> what)
{
    // The timer lives with the context and goes after its one shot.
    auto *timer = new ClockTimer(context);
    connect(timer, &ClockTimer::timeout, context, [timer, what = std::move(what)] {
        timer->deleteLater();
        what();
    });
    timer->start(ms);
}

ManualClock::ManualClock() : state_(std::make_shared<ManualClockState>())
{
    {
        const std::lock_guard lock(manualMutex);
        manualClocks.push_back(state_);
    }
    program_clock::ChangeWatches::instance().tell();
}

ManualClock::~ManualClock()
{
    {
        const std::lock_guard lock(manualMutex);
        std::erase(manualClocks, state_);
    }
    program_clock::ChangeWatches::instance().tell();
}

void ManualClock::advance(qint64 ms)
{
    state_->advance(ms);
    program_clock::ChangeWatches::instance().tell();
}

qint64 ManualClock::nowMs() const
{
    return state_->now();
}

int ManualClock::timersWaiting() const
{
    return state_->waiting();
}

} // namespace platform
