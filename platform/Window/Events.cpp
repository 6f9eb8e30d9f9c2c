#include "platform/Window/Events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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
    FirstPaintWatch(QWidget *window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget *>(watched)->window() != window_)
            return false;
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
        QCoreApplication::exit(exitCode);
        return;
    }
    endProgramNow(exitCode);
}

void endProgramNow(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace platform
