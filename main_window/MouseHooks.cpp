#include "main_window/MouseHooks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

class MouseFilter : public QObject
{
public:
    MouseFilter(QWidget *w, MouseEvent evento, std::function<void(QPoint, Qt::MouseButton)> fn)
        : QObject(w), evento_(evento), fn_(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(obj);
        const auto tipo = e->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease &&
            tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseMove)
            return false;
        auto *me = static_cast<QMouseEvent *>(e);
        switch (evento_) {
        case MouseEvent::Clicked:
            if (tipo == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
                w->rect().contains(me->position().toPoint()))
                fn_(me->position().toPoint(), me->button());
            break;
        case MouseEvent::DoubleClicked:
            if (tipo == QEvent::MouseButtonDblClick)
                fn_(me->position().toPoint(), me->button());
            break;
        case MouseEvent::Pressed:
            if (tipo == QEvent::MouseButtonPress)
                fn_(me->position().toPoint(), me->button());
            break;
        case MouseEvent::Moved:
            if (tipo == QEvent::MouseMove)
                fn_(me->position().toPoint(), me->button());
            break;
        case MouseEvent::Released:
            if (tipo == QEvent::MouseButtonRelease)
                fn_(me->position().toPoint(), me->button());
            break;
        }
        return false;
    }

private:
    MouseEvent evento_;
    std::function<void(QPoint, Qt::MouseButton)> fn_;
};

// The viewport of a text box or list is a bare QWidget too, but its mouse
// events belong to the box around it (caret, selection, copy).
bool isViewport(const QObject *obj)
{
    const auto *w = static_cast<const QWidget *>(obj);
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

// Sees each mouse event of the application before its widget does. Qt hands
// a release that a widget leaves unhandled on to the widget's parents, each
// time through this filter again; only its first receiver, the widget it was
// pressed on, is the one clicked.
class ClickWatch : public QObject
{
public:
    ClickWatch(QWidget *window, std::function<void(QWidget *)> clicked)
        : QObject(window), window_(window), clicked_(std::move(clicked))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        const auto type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        // The window system's own window object sees the event first.
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w)
            return false;
        if (type != QEvent::MouseButtonRelease) {
            releaseSeen_ = false;
            return false;
        }
        if (releaseSeen_)
            return false;
        releaseSeen_ = true;
        const auto *me = static_cast<QMouseEvent *>(e);
        if (w->window() == window_ && me->button() == Qt::LeftButton &&
            w->rect().contains(me->position().toPoint()))
            clicked_(w);
        return false;
    }

private:
    QWidget *window_;
    std::function<void(QWidget *)> clicked_;
    // Whether this press's release has reached its first widget.
    bool releaseSeen_ = false;
};

class MoveWatch : public QObject
{
public:
    MoveWatch(QWidget *window, std::function<void(QWidget *)> moved)
        : QObject(window), window_(window), moved_(std::move(moved))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::MouseMove)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (w && w->window() == window_)
            moved_(w);
        return false;
    }

private:
    QWidget *window_;
    std::function<void(QWidget *)> moved_;
};

} // namespace

void watchMoves(QWidget *window, std::function<void(QWidget *)> moved)
{
    new MoveWatch(window, std::move(moved));
}

void watchClicks(QWidget *window, std::function<void(QWidget *)> clicked)
{
    new ClickWatch(window, std::move(clicked));
}

void onMouseAt(QWidget *w, MouseEvent evento, std::function<void(QPoint, Qt::MouseButton)> fn)
{
    if (evento == MouseEvent::Moved)
        w->setMouseTracking(true);
    // A label or a bare panel with handlers keeps its mouse events to itself,
    // as a control does: a press must not also reach the bar behind it (the
    // title bar's drag and double click behind a tab or a view icon), nor a
    // move with a button held the area behind it whose move resets the hover
    // colour.
    if (qobject_cast<QLabel *>(w) ||
        (w->metaObject() == &QWidget::staticMetaObject && !isViewport(w)))
        w->setAttribute(Qt::WA_NoMousePropagation);
    w->installEventFilter(new MouseFilter(w, evento, std::move(fn)));
}

void onMouse(QWidget *w, MouseEvent evento, std::function<void()> fn)
{
    onMouseAt(w, evento, [fn = std::move(fn)](QPoint, Qt::MouseButton) { fn(); });
}
