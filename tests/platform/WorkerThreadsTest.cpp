#include "platform/WorkerThreads.h"

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

using platform::WorkerThreads;

namespace {

// Pieces that each wait for all the others: everyone arrives only when they
// run at the same time. Pieces run one after another would wait for ever;
// instead the first to wait gives up after a bound far beyond any delay in
// starting a thread, and all the others with it, so that such a pool fails
// the test rather than hanging it.
class Meeting
{
public:
    explicit Meeting(int pieces) : pieces_(pieces) {}

    // True when every piece came while this one waited.
    bool attend()
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        const bool all = changed_.wait_for(lock, std::chrono::seconds(20), [this] {
            return arrived_ == pieces_ || givenUp_;
        }) && arrived_ == pieces_;
        if (!all) {
            givenUp_ = true;
            changed_.notify_all();
        }
        return all;
    }

private:
    const int pieces_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool givenUp_ = false;
};

} // namespace

// Pieces run at once on the threads, each result reaches its own future and
// what a piece throws reaches whoever asks for its result.
TEST(WorkerThreads, PiecesRunTogetherAndHandBackTheirResults)
{
    WorkerThreads threads(3);
    ASSERT_EQ(threads.capacity(), 3);
    Meeting meeting(3);
    std::vector<std::future<std::pair<bool, int>>> results;
    for (int i = 0; i < 3; ++i)
        results.push_back(
            threads.run([&meeting, i] { return std::pair(meeting.attend(), i * 10); }));
    for (int i = 0; i < 3; ++i) {
        const auto [together, value] = results[std::size_t(i)].get();
        EXPECT_TRUE(together) << "piece " << i << " ran without the others";
        EXPECT_EQ(value, i * 10);
    }

    auto failing = threads.run([]() -> int { throw std::runtime_error("piece failed"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

// With no thread to be had, a piece runs on the thread that asks for its
// result.
TEST(WorkerThreads, WithoutThreadsAPieceRunsWhenItsResultIsAskedFor)
{
    WorkerThreads none(0);
    EXPECT_EQ(none.capacity(), 1);
    QThread *ranOn = nullptr;
    auto piece = none.run([&ranOn] {
        ranOn = QThread::currentThread();
        return 7;
    });
    EXPECT_EQ(ranOn, nullptr);
    EXPECT_EQ(piece.get(), 7);
    EXPECT_EQ(ranOn, QThread::currentThread());
}
