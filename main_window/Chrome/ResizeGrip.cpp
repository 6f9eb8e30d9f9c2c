/*
 * Turns left-button drags on the grip into signals carrying the pointer's distance from the press,
 * measured in screen coordinates with QCursor::pos so the offset stays right while the window
 * grows under the pointer. The lock is checked only at the press, so a drag already under way goes
 * on until release. Release always emits resizeEnded, saying whether a drag had started.
 */
#include "main_window/Chrome/ResizeGrip.h"

#include "main_window/MouseHooks.h"
#include "main_window/WindowPictures.h"

#include <QCursor>

ResizeGrip::ResizeGrip(QWidget *parent) : platform::PlainLabel(parent)
{
    setObjectName(QStringLiteral("Botao_Redimensionar"));
    const QPixmap picture = Desenhos::Pega();
    setPixmap(picture);
    // A null picture leaves the label at its default size.
    if (!picture.isNull())
        resize(picture.size());

    onMouseAt(this, MouseEvent::Pressed, [this](QPoint, Qt::MouseButton button) {
        if (button != Qt::LeftButton || locked_)
            return;
        dragging_ = true;
        dragStart_ = QCursor::pos();
        Q_EMIT resizeStarted();
    });
    onMouse(this, MouseEvent::Moved, [this] {
        setCursor(locked_ ? Qt::ArrowCursor : Qt::SizeFDiagCursor);
        if (dragging_)
            Q_EMIT resizeDragged(QCursor::pos() - dragStart_);
    });
    onMouse(this, MouseEvent::Released, [this] {
        const bool dragged = dragging_;
        dragging_ = false;
        Q_EMIT resizeEnded(dragged);
    });
}

void ResizeGrip::setLocked(bool locked)
{
    locked_ = locked;
}

void ResizeGrip::place()
{
    QWidget *bar = parentWidget();
    move(bar->width() - width() - 2, bar->height() - height() - 2);
}
