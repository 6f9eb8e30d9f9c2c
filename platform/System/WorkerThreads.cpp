#include "platform/System/WorkerThreads.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>

#include <pthread.h>

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

constexpr const char *kThreadName = "quorlen-worker";

} // namespace

WorkerThreads &WorkerThreads::shared()
{
    // Two at least, so that the rule of one thread left free for Waited
    // work holds on a machine of one or two cores too: there a single
    // thread taken by a cover would leave the catalogue's load at start to
    // the window thread.
    static WorkerThreads threads(std::clamp(QThread::idealThreadCount() - 1, 2, 7), true);
    return threads;
}

WorkerThreads::WorkerThreads(int threads) : WorkerThreads(threads, false) {}

WorkerThreads::WorkerThreads(int threads, bool shared)
    : wanted_(std::max(threads, 0)), shared_(shared)
{
}

WorkerThreads::~WorkerThreads()
{
    stop();
}

void WorkerThreads::stop()
{
    std::vector<std::thread> ending;
    std::vector<Idle *> woken;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        ending.swap(threads_);
        while (!idle_.empty())
            woken.push_back(takeLastIdle());
    }
    for (Idle *idle : woken)
        idle->wake.notify_one();
    for (std::thread &t : ending)
        t.join();
    const std::lock_guard lock(mutex_);
    places_.clear();
    stopping_ = false;
    endsWithApplication_ = false;
}

void WorkerThreads::stopShared()
{
    shared().stop();
}

void WorkerThreads::nameThisThread(const char *name)
{
    ::pthread_setname_np(::pthread_self(), QByteArray(name).left(15).constData());
}

int WorkerThreads::capacity()
{
    const std::lock_guard lock(mutex_);
    startThreads(std::size_t(wanted_));
    return std::max(int(threads_.size()), 1);
}

void WorkerThreads::startThreads(std::size_t wanted)
{
    wanted = std::min(wanted, std::size_t(wanted_));
    if (stopping_ || refused_ || threads_.size() >= wanted)
        return;
    // The shared threads run Qt's code (pictures, files): they end while the
    // application that code belongs to is still there.
    if (shared_ && !endsWithApplication_ && QCoreApplication::instance()) {
        qAddPostRoutine(&WorkerThreads::stopShared);
        endsWithApplication_ = true;
    }
    // As many as the system gives: the jobs run on fewer, or when waited for.
    try {
        while (threads_.size() < wanted) {
            places_.push_back(std::make_unique<Idle>());
            Idle &place = *places_.back();
            try {
                threads_.emplace_back([this, &place] {
                    nameThisThread(kThreadName);
                    serve(place);
                });
            } catch (...) {
                places_.pop_back();
                throw;
            }
            ++starting_;
        }
    } catch (const std::system_error &) {
        refused_ = true;
    }
}

void WorkerThreads::post(std::shared_ptr<Task> task)
{
    Idle *woken = nullptr;
    {
        const std::lock_guard lock(mutex_);
        auto &queue = task->priority() == Priority::Waited ? waited_ : background_;
        queue.push_back(std::move(task));
        // One thread more when the jobs that may start now outnumber the
        // threads that are free to take them: idle, being woken or starting.
        const std::size_t jobs = startable();
        const std::size_t coming = std::size_t(waking_ + starting_);
        if (jobs > idle_.size() + coming)
            startThreads(threads_.size() + 1);
        if (threads_.empty()) {
            queue.pop_back(); // its handle runs it when asked
            return;
        }
        if (jobs > std::size_t(waking_ + starting_) && !idle_.empty())
            woken = takeLastIdle();
    }
    // Outside the lock, which the woken thread wants at once.
    if (woken)
        woken->wake.notify_one();
}

WorkerThreads::Idle *WorkerThreads::takeLastIdle()
{
    Idle *idle = idle_.back();
    idle_.pop_back();
    ++waking_;
    idle->woken = true;
    return idle;
}

int WorkerThreads::backgroundLimit() const
{
    return std::clamp(wanted_ - 1, 1, kMaxBackground);
}

std::size_t WorkerThreads::startable() const
{
    const int free = std::max(backgroundLimit() - backgroundRunning_, 0);
    return waited_.size() + std::min(background_.size(), std::size_t(free));
}

std::shared_ptr<WorkerThreads::Task> WorkerThreads::nextTask()
{
    std::deque<std::shared_ptr<Task>> *queue = nullptr;
    if (!waited_.empty())
        queue = &waited_;
    else if (!background_.empty() && (stopping_ || backgroundRunning_ < backgroundLimit()))
        queue = &background_;
    if (!queue)
        return nullptr;
    std::shared_ptr<Task> task = std::move(queue->front());
    queue->pop_front();
    return task;
}

void WorkerThreads::serve(Idle &place)
{
    std::unique_lock lock(mutex_);
    --starting_;
    for (;;) {
        std::shared_ptr<Task> task = nextTask();
        if (!task) {
            if (stopping_ && waited_.empty() && background_.empty())
                return;
            // Last in, first woken: the jobs stay on the threads that ran the
            // last ones, whose caches and memory arenas they find warm.
            place.woken = false;
            idle_.push_back(&place);
            place.wake.wait(lock, [&place] { return place.woken; });
            --waking_;
            continue;
        }
        // A job taken by its waiter, or cancelled, is only dropped here.
        const bool mine = task->claim();
        const bool background = mine && task->priority() == Priority::Background;
        if (background)
            ++backgroundRunning_;
        lock.unlock();
        if (mine)
            runNamed(*task);
        // Whatever the job holds goes outside the lock: it may queue a job.
        task.reset();
        lock.lock();
        if (background)
            --backgroundRunning_;
    }
}

void WorkerThreads::runNamed(Task &task)
{
    if (task.threadName())
        nameThisThread(task.threadName());
    task.execute();
    if (task.threadName())
        nameThisThread(kThreadName);
}

} // namespace platform
