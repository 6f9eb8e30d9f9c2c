/*
 * Keeps a fixed set of threads that take jobs from one queue guarded by one mutex. run wraps work
 * in a packaged task; post queues it and wakes one thread; serve loops taking jobs. Threads start
 * on first use, and destruction lets them drain the queue before joining.
 */
#include "platform/WorkerThreads.h"

#include <QByteArray>
#include <QThread>

#include <pthread.h>

#include <algorithm>
#include <system_error>

namespace platform {

WorkerThreads &WorkerThreads::shared()
{
    // For example, 16 cores give clamp(15, 1, 7) = 7, and an idealThreadCount of 1 or less still
    // gives 1.
    static WorkerThreads threads(std::clamp(QThread::idealThreadCount() - 1, 1, 7));
    return threads;
}

WorkerThreads::WorkerThreads(int threads) : wanted_(std::max(threads, 0)) {}

WorkerThreads::~WorkerThreads()
{
    {
        const std::lock_guard lock(mutex_);
        // stopping_ is set under the lock, so a thread between its check and its wait cannot miss
        // the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

void WorkerThreads::nameThisThread(const char *name)
{
    ::pthread_setname_np(::pthread_self(), QByteArray(name).left(15).constData());
}

int WorkerThreads::capacity()
{
    return ensureStarted() ? int(threads_.size()) : 1;
}

bool WorkerThreads::ensureStarted()
{
    const std::lock_guard lock(mutex_);
    if (!started_) {
        started_ = true;
        // As many as the system gives: a save works on fewer, or on none.
        try {
            // If a thread fails to start, those already running stay and serve the jobs. Because
            // started_ is already set, no later call tries again.
            while (int(threads_.size()) < wanted_)
                threads_.emplace_back([this] {
                    nameThisThread("quorlen-worker");
                    serve();
                });
        } catch (const std::system_error &) {
        }
    }
    return !threads_.empty();
}

void WorkerThreads::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThreads::serve()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // The queue is tested rather than stopping_, so jobs posted before destruction still
            // run.
            if (jobs_.empty())
                return; // stopping, with nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace platform
