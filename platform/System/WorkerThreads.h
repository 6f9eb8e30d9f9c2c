#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// The program's one pool of threads, for the short jobs that leave the
// window thread: the catalogue's load at start, the rows of a save, the
// tiles' covers, the picture decoders made ready at start. Its threads are
// kept for the life of the program (a thread started anew for each piece of
// each save costs more than a good part of the piece) and started as jobs
// come, so a start-up that needs two starts two.
//
// Three rules keep a shared pool from stalling the jobs somebody waits for:
//  - a job is Waited (somebody waits, or soon will, for its result) or
//    Background (nobody does); a Waited job is taken before any Background
//    one, and Background jobs leave one thread free for Waited work (and
//    run on four at most);
//  - waiting for a job no thread has taken yet runs it on the waiting thread,
//    so a wait never depends on a free thread: a job that waits for other
//    jobs of the pool, a save while every thread decodes a slow cover, a
//    system that gives no thread at all;
//  - a job never outlives its handle (Job): dropping the handle takes a job
//    that has not started off the queue and waits for one that has.
class WorkerThreads
{
    class Task;
    template <typename Result> class PackagedTask;

public:
    enum class Priority {
        Waited,
        Background,
    };
    template <typename Result> class Job;

    // The program's threads: one fewer than the machine has cores, at least
    // two and at most seven. They end with the application (or at exit
    // without one).
    static WorkerThreads &shared();

    explicit WorkerThreads(int threads);
    // Runs the jobs still queued, then ends the threads.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads &) = delete;
    WorkerThreads &operator=(const WorkerThreads &) = delete;

    // Names the calling thread as profilers and debuggers show it (at most
    // 15 characters are kept).
    static void nameThisThread(const char *name);

    // How many jobs can run at once: starts every thread the system gives
    // (1 when it gives none).
    int capacity();

    // Queues `work`; the handle holds its result (or what it threw). With no
    // thread to be had it runs when the result is asked for, on the asking
    // thread. A thread that runs a job with a `threadName` (a string that
    // lives for ever) bears that name while it runs it.
    template <typename Work>
    auto run(Work work, Priority priority = Priority::Waited, const char *threadName = nullptr)
        -> Job<decltype(work())>
    {
        using Result = decltype(work());
        auto task = std::make_shared<PackagedTask<Result>>(std::move(work), priority, threadName);
        Job<Result> job(task, task->result());
        post(std::move(task));
        return job;
    }

private:
    // Where a thread waits for a job until it is woken (and taken off the idle
    // list); one for each thread, for the pool's life, so that it is woken
    // after the lock is let go.
    struct Idle
    {
        std::condition_variable wake;
        bool woken = false;
    };

    void post(std::shared_ptr<Task> task);
    // All under mutex_.
    void startThreads(std::size_t wanted);
    std::shared_ptr<Task> nextTask();
    // Takes the thread that went idle last off the list, to be woken.
    Idle *takeLastIdle();
    // How many Background jobs may run at once: never on the last thread (a
    // pool of one excepted), and on four at most. A cover being decoded may
    // hold a picture of up to 40 megapixels (160 MB): four at once bound the
    // covers' memory on any machine.
    int backgroundLimit() const;
    // The queued jobs a thread could start now.
    std::size_t startable() const;
    void serve(Idle &place);
    static void runNamed(Task &task);
    // Ends the threads after the queued jobs; the pool starts again when a
    // job comes.
    void stop();
    static void stopShared();

    static constexpr int kMaxBackground = 4;

    const int wanted_;
    const bool shared_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<Task>> waited_;
    std::deque<std::shared_ptr<Task>> background_;
    std::vector<std::thread> threads_;
    std::vector<std::unique_ptr<Idle>> places_; // one for each thread
    std::vector<Idle *> idle_;                  // the most recently idle last
    int waking_ = 0;
    int starting_ = 0;
    int backgroundRunning_ = 0;
    // The system refused a thread: no more are asked for.
    bool refused_ = false;
    bool stopping_ = false;
    bool endsWithApplication_ = false;

    WorkerThreads(int threads, bool shared);
};

// One job queued, taken or cancelled exactly once, whichever thread comes
// first.
class WorkerThreads::Task
{
public:
    Task(Priority priority, const char *threadName) : priority_(priority), threadName_(threadName)
    {
    }
    virtual ~Task() = default;
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    // True when the calling thread is the one to run it.
    bool claim() { return leaveQueue(State::Running); }
    // True when it had not started and now never will.
    bool cancel() { return leaveQueue(State::Cancelled); }
    virtual void execute() = 0;

    Priority priority() const { return priority_; }
    const char *threadName() const { return threadName_; }

private:
    enum class State { Queued, Running, Cancelled };
    bool leaveQueue(State to)
    {
        State queued = State::Queued;
        return state_.compare_exchange_strong(queued, to);
    }

    const Priority priority_;
    const char *const threadName_;
    std::atomic<State> state_{State::Queued};
};

template <typename Result> class WorkerThreads::PackagedTask final : public Task
{
public:
    template <typename Work>
    PackagedTask(Work work, Priority priority, const char *threadName)
        : Task(priority, threadName), work_(std::move(work))
    {
    }
    std::future<Result> result() { return work_.get_future(); }
    void execute() override { work_(); }

private:
    std::packaged_task<Result()> work_;
};

// The handle of a queued job; empty once its result is taken.
template <typename Result> class WorkerThreads::Job
{
public:
    Job() = default;
    // A job that has not started never will; one that runs is waited for.
    ~Job() { end(); }
    Job(Job &&) noexcept = default;
    Job &operator=(Job &&other) noexcept
    {
        if (this != &other) {
            end();
            task_ = std::move(other.task_);
            result_ = std::move(other.result_);
        }
        return *this;
    }

    bool valid() const { return result_.valid(); }
    // True once the job has ended: the result is taken without waiting.
    bool ready() const
    {
        return result_.valid() &&
               result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Until the job has ended: a job no thread has taken runs here.
    void wait() const
    {
        runHereIfQueued();
        result_.wait();
    }
    // The result, or what the job threw; the handle is empty afterwards.
    Result get()
    {
        runHereIfQueued();
        task_.reset();
        return result_.get();
    }
    // Takes the job off the queue when no thread has started it; true when
    // it will never run (the handle is then empty).
    bool cancel()
    {
        if (!task_ || !task_->cancel())
            return false;
        task_.reset();
        result_ = {};
        return true;
    }

private:
    friend class WorkerThreads;
    Job(std::shared_ptr<Task> task, std::future<Result> result)
        : task_(std::move(task)), result_(std::move(result))
    {
    }
    void runHereIfQueued() const
    {
        if (task_ && task_->claim())
            task_->execute();
    }
    void end()
    {
        if (cancel() || !result_.valid())
            return;
        // What the job made is dropped here, with its owner, and not on the
        // pool's thread: its objects belong to the owner's thread.
        try {
            (void)result_.get();
        } catch (...) {
            // A failure nobody asked about.
        }
    }

    std::shared_ptr<Task> task_;
    std::future<Result> result_;
};

} // namespace platform
