/*
 * Tests the window layer's event helpers: the hourglass cursor stays while any guard lives, even
 * when an exception unwinds one, and goes with the last; ending the program from a nested loop
 * leaves both loops with its exit code; and yielding runs events already due.
 */
#include "platform/Window/Events.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::HourglassCursor;

TEST(Events, HourglassLastsAsLongAsItsGuardsAlsoOnAnError)
{
    // No override cursor at the start, so the final check shows the guards removed theirs.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        HourglassCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        try {
            HourglassCursor inner;
            throw std::runtime_error("step failed");
        } catch (const std::runtime_error &) {
        }
        // The inner guard ended during unwinding, yet the outer one keeps the hourglass.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Events, EndProgramLeavesTheRunningLoopsWithItsCode)
{
    // From inside a nested loop (a modal window), as the setup's Cancel does.
    bool innerLeft = false;
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        // Queued inside the modal loop, so endProgram runs while two loops are running.
        QTimer::singleShot(0, [] { platform::endProgram(3); });
        modal.exec();
        innerLeft = true;
    });
    // The 3 is endProgram's code; innerLeft shows the modal loop returned too.
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_TRUE(innerLeft);
}

TEST(Events, YieldRunsPendingEvents)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // A zero-delay timer fires only when events are processed, so ran proves yieldToEvents handled
    // pending events.
    platform::yieldToEvents();
    EXPECT_TRUE(ran);
}
