#pragma once

// Walking a window with Tab and Shift+Tab as a keyboard user does: the keys
// go through the application (so a window's key preview sees them) to the
// widget that has the focus.

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace test_support {

// The widget of `window` that holds (or would hold, when the window is not
// active) the keyboard focus.
inline QWidget *focused(QWidget *window)
{
    QWidget *w = window->focusWidget();
    return w ? w : window;
}

// Tab (forward) or Shift+Tab (backward) pressed in `window`; returns where
// the focus went.
inline QWidget *pressTab(QWidget *window, bool forward = true)
{
    if (forward)
        QTest::keyClick(focused(window), Qt::Key_Tab);
    else
        QTest::keyClick(focused(window), Qt::Key_Backtab, Qt::ShiftModifier);
    return focused(window);
}

// Every widget of `window` that a user can reach with Tab right now: shown,
// enabled and taking the focus from the keyboard.
inline QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    return stops;
}

// A name to print for a widget: its object name, else its class.
inline QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The tab stops of `window` where Tab keeps the focus though there are
// others, or where Shift+Tab does not bring it back from where Tab sent it,
// each as "name: what".
inline QStringList focusTraps(QWidget *window)
{
    QStringList traps;
    const QList<QWidget *> stops = tabStops(window);
    if (stops.size() < 2)
        return traps;
    for (QWidget *stop : stops) {
        stop->setFocus(Qt::TabFocusReason);
        if (focused(window) != stop)
            continue; // a widget that hands its focus on (a box's bar)
        QWidget *next = pressTab(window);
        if (next == stop) {
            traps << nameOf(stop) + QStringLiteral(": Tab keeps the focus");
            continue;
        }
        if (pressTab(window, false) != stop)
            traps << nameOf(stop) + QStringLiteral(": Shift+Tab from ") + nameOf(next) +
                         QStringLiteral(" goes to ") + nameOf(focused(window));
    }
    return traps;
}

// The names of the widgets Tab (or Shift+Tab) visits from `start`, `start`
// first, until the focus comes back to it (at most `limit` steps).
inline QStringList tabCycle(QWidget *start, bool forward = true, int limit = 40)
{
    QWidget *window = start->window();
    start->setFocus(Qt::TabFocusReason);
    QStringList names{nameOf(start)};
    for (int i = 0; i < limit; ++i) {
        QWidget *next = pressTab(window, forward);
        if (next == start)
            return names;
        names << nameOf(next);
    }
    names << QStringLiteral("...");
    return names;
}

} // namespace test_support
