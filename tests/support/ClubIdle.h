#pragma once

#include "media/Club/ClubView.h"
#include "tests/support/Hang.h"

#include <QTest>
#include <QWidget>

namespace test_support {

// Waits until the club page in `widget`'s window has no page, picture or
// vote on its way. The club asks the server without waiting: a test that
// checks what a click shows waits for the answers (or their time-outs)
// first. False when it hung (the hang bound of Hang.h).
inline bool waitForClubIdle(QWidget *widget)
{
    if (!widget)
        return true;
    QWidget *top = widget->window();
    auto *club = qobject_cast<club::ClubView *>(top);
    if (!club)
        club = top->findChild<club::ClubView *>();
    if (!club)
        return true;
    return waitUntil([club] { return !club->loading(); });
}

} // namespace test_support
