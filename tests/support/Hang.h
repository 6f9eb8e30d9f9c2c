#pragma once

// The one wall-clock bound a test may hold: a bound on a hang. Whatever a
// test waits for (an answer, a thread's end, a picture, a process's start
// or end) comes at once on an idle machine; this bound is far above that on
// any machine, and passing it means "hung", never "slow". Every wait of a
// test ends at it and says "hung" with what it waited for; the test
// scripts read the number from this file.

#include <QProcess>
#include <QtTest/QTest>

namespace test_support {

inline constexpr int kHangMs = 120000;

// Lets the event loop run until `done` holds; false when it hung.
template <typename Condition> bool waitUntil(Condition done)
{
    return QTest::qWaitFor(done, kHangMs);
}

// Waits for `process` to start; false when it hung (or could not start).
inline bool waitForStart(QProcess &process)
{
    return process.waitForStarted(kHangMs);
}

// Waits for `process` to end (by itself, or killed); false when it hung.
inline bool waitForEnd(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(kHangMs);
}

} // namespace test_support
