/*
 * Event-loop helpers: running pending events, calling back after a window's first paint, touching
 * a window's pixel memory ahead of time, a wait-cursor guard, and ending the program.
 * whenFirstPainted installs an application-wide event filter whose QObject parent is the window.
 * endProgram leaves a running loop and exits the process directly otherwise.
 */
#include "platform/Window/Events.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

void yieldToEvents()
{
    QCoreApplication::processEvents();
}

namespace {

// Watches every widget's paint events until one of the window's; the call
// is queued, so it runs after that whole paint pass has been flushed.
class FirstPaintWatch : public QObject
{
public:
    // The window is the QObject parent, so a window deleted before it paints takes the watch with
    // it and `then` never runs.
    FirstPaintWatch(QWidget *window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees every object's events; only a paint of a widget whose top-level window
        // is window_ counts, and false always lets the paint go on.
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget *>(watched)->window() != window_)
            return false;
        // Removed at once, so later paints schedule nothing more and `then` runs a single time.
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            then_();
            deleteLater();
        });
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> then_;
};

} // namespace

void whenFirstPainted(QWidget *window, std::function<void()> then)
{
    new FirstPaintWatch(window, std::move(then));
}

void prepareWindowPixels(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    if (store->size() != window->size())
        store->resize(window->size());
    // Only a backing store that paints into a QImage is touched; any other paint device is left
    // alone.
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return;
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    const auto start = reinterpret_cast<std::uintptr_t>(image->constBits());
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start: with 4096-byte pages, a start of 0x1234 rounds down to
    // 0x1000, and the length runs from there to the image's end.
    const std::uintptr_t first = start & ~(page - 1);
    const std::uintptr_t end = start + std::uintptr_t(image->sizeInBytes());
    // A hint: where the system refuses it, the pages come by faults as before.
    ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

HourglassCursor::HourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    QApplication::restoreOverrideCursor();
}

void endProgram(int exitCode)
{
    if (QThread::currentThread()->loopLevel() > 0) {
        // QCoreApplication::exit makes the running exec return with this code.
        QCoreApplication::exit(exitCode);
        return;
    }
    endProgramNow(exitCode);
}

void endProgramNow(int exitCode)
{
    // _Exit skips atexit handlers and stream flushing, so every C output stream is flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
