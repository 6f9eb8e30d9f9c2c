#pragma once

// The one wall-clock bound a test may hold: a bound on a hang. Whatever a
// test waits for (an answer, a thread's end, a picture) comes at once on an
// idle machine; this bound is far above that on any machine, and passing
// it means "hung", never "slow".

#include <QtTest/QTest>

namespace test_support {

inline constexpr int kHangMs = 120000;

// Lets the event loop run until `done` holds; false when it hung.
template <typename Condition> bool waitUntil(Condition done)
{
    return QTest::qWaitFor(done, kHangMs);
}

} // namespace test_support
