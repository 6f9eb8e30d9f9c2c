#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` on the first visible top-level window of type W once the
// event loop has shown it (a modal window blocks the caller meanwhile).
// Gives up after a few seconds so that a missing window fails the test
// instead of hanging it.
template <typename W> void whenShown(std::function<void(W *)> action, int attemptsLeft = 300)
{
    QTimer::singleShot(10, [action, attemptsLeft] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) {
                action(window);
                return;
            }
        if (attemptsLeft > 0)
            whenShown<W>(action, attemptsLeft - 1);
    });
}
