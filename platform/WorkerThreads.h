#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads kept for the life of the program, for work cut into pieces
// that must all start at once: a catalogue's rows encoded for a save. A
// thread started anew for each piece of each save costs more than a good
// part of the piece.
class WorkerThreads
{
public:
    // The program's threads: one fewer than the machine has cores, at most
    // seven, started when first asked for.
    static WorkerThreads &shared();

    explicit WorkerThreads(int threads);
    // Names the calling thread as profilers and debuggers show it (at most
    // 15 characters are kept).
    static void nameThisThread(const char *name);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads &) = delete;
    WorkerThreads &operator=(const WorkerThreads &) = delete;

    // How many pieces can run at once (1 when no thread could be started).
    int capacity();

    // Runs `work` on one of the threads; the future holds its result (or
    // what it threw). With no thread to be had it runs when the result is
    // asked for, on the asking thread.
    template <typename Work> auto run(Work work) -> std::future<decltype(work())>
    {
        using Result = decltype(work());
        if (!ensureStarted())
            return std::async(std::launch::deferred, std::move(work));
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }

private:
    bool ensureStarted();
    void post(std::function<void()> job);
    void serve();

    const int wanted_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool started_ = false;
    bool stopping_ = false;
};

} // namespace platform
