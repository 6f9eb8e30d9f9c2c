#pragma once

#include "foundation/Module_Geral.h"
#include "tests/support/Hang.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Runs `action` on the first visible top-level window of type W once the
// event loop has shown it (a modal window blocks the caller meanwhile).
// A window that has not shown within the hang bound hung: that fails the
// test, and the modal window that blocks the caller is closed, so the test
// ends instead of hanging.
template <typename W>
void whenShown(std::function<void(W *)> action,
               QDeadlineTimer deadline = QDeadlineTimer(test_support::kHangMs))
{
    QTimer::singleShot(10, [action, deadline] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<W *>(w); window && window->isVisible()) {
                action(window);
                return;
            }
        if (!deadline.hasExpired()) {
            whenShown<W>(action, deadline);
            return;
        }
        ADD_FAILURE() << "hung: the awaited window never showed";
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Points the program folder at `path` while it lives and puts the previous
// one back after, so one fixture's folder never leaks into the next test.
class ProgramFolderOverride
{
public:
    explicit ProgramFolderOverride(const QString &path) : saved_(Module_Geral::programFolder())
    {
        Module_Geral::programFolder() = platform::ProgramFolder(path);
    }
    ~ProgramFolderOverride() { Module_Geral::programFolder() = saved_; }
    ProgramFolderOverride(const ProgramFolderOverride &) = delete;
    ProgramFolderOverride &operator=(const ProgramFolderOverride &) = delete;

private:
    platform::ProgramFolder saved_;
};
