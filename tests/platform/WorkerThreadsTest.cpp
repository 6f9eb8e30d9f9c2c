#include "platform/WorkerThreads.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using platform::WorkerThreads;

// Pieces run at once on the threads, each result reaches its own future and
// what a piece throws reaches whoever asks for its result.
TEST(WorkerThreads, PiecesRunTogetherAndHandBackTheirResults)
{
    WorkerThreads threads(3);
    ASSERT_EQ(threads.capacity(), 3);
    // Three pieces that each wait for the other two: they only end if all
    // three run at the same time.
    std::atomic<int> arrived = 0;
    std::vector<std::future<int>> results;
    for (int i = 0; i < 3; ++i)
        results.push_back(threads.run([&arrived, i] {
            ++arrived;
            while (arrived < 3)
                QThread::yieldCurrentThread();
            return i * 10;
        }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(results[std::size_t(i)].get(), i * 10);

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
