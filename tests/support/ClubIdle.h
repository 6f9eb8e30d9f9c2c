#pragma once

#include "media/Club/ClubView.h"

#include <QTest>
#include <QWidget>

namespace test_support {

// Waits until the club page in `widget`'s window has no page, picture or
// vote on its way. The club asks the server without waiting: a test that
// checks what a click shows waits for the answers (or their time-outs)
// first. False when they take longer than `ms`, which only bounds a hang:
// the club's own time-outs end every request before it.
inline bool waitForClubIdle(QWidget *widget, int ms = 180000)
{
    if (!widget)
        return true;
    QWidget *top = widget->window();
    auto *club = qobject_cast<club::ClubView *>(top);
    if (!club)
        club = top->findChild<club::ClubView *>();
    if (!club)
        return true;
    return QTest::qWaitFor([club] { return !club->loading(); }, ms);
}

} // namespace test_support
