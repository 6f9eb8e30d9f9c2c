#pragma once

// The hang bound (Hang.h) for a step that holds the test's own thread, where
// no event loop runs to notice: the program's end, a drop or a click that
// would wait for something that never comes. Past kHangMs the watchdog says
// "hung" with what it watched and ends the test program, which then fails.

#include "tests/support/Hang.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class HangWatchdog
{
public:
    explicit HangWatchdog(std::string what)
        : thread_([this, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::milliseconds(kHangMs),
                                   [this] { return done_; })) {
                  std::fprintf(stderr, "hung: %s\n", what.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    // The step ended.
    ~HangWatchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    HangWatchdog(const HangWatchdog &) = delete;
    HangWatchdog &operator=(const HangWatchdog &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace test_support
