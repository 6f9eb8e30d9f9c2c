/*
 * Small process-wide helpers: letting pending events run, a wait cursor held for an object's
 * lifetime, and an exit that flushes C streams but skips destructors.
 */
#include "platform/Events.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace platform {

void yieldToEvents()
{
    QCoreApplication::processEvents();
}

HourglassCursor::HourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    QApplication::restoreOverrideCursor();
}

void endProgramNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
