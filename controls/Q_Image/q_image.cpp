/*
 * Provides a picture button that swaps among three pixmaps according to the pointer state and
 * raises mouse, click and double-click signals. Every state change goes through setEstado to
 * Desenhar_Estado. That method picks the state's picture, fixes the widget to its size and
 * composes it over the background colour into surface_, which paintEvent only blits. Each handler
 * emits its signal before touching members and checks a QPointer afterwards, because a connected
 * slot may delete the widget. leftPressedInside_ ties a left press to its release, so Click fires
 * only for a left click pressed and released inside.
 */
#include "controls/Q_Image/q_image.h"

#include "controls/Common/mouse_args.h"
#include "platform/Window/Colors.h"

#include <QPainter>
#include <QPointer>

namespace controls {

namespace {
// Shown wherever the current state has no picture, and under any transparent parts of a picture.
constexpr platform::BgrColor BackColor = 0x191919;
}

Q_Image::Q_Image(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawing once here means surface_ is valid before the first paint.
    Desenhar_Estado();
}

void Q_Image::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    Desenhar_Estado();
}

void Q_Image::setPictureHover(const QPixmap &picture)
{
    pictureHover_ = picture;
    Desenhar_Estado();
}

void Q_Image::setPictureDown(const QPixmap &picture)
{
    pictureDown_ = picture;
    Desenhar_Estado();
}

void Q_Image::ReadProperties(const PropertyBag &bag)
{
    // A missing key, or a value that is not a pixmap, gives a null QPixmap, which means that state
    // has no picture.
    picture_ = bag.read(QStringLiteral("Picture")).value<QPixmap>();
    pictureHover_ = bag.read(QStringLiteral("PictureHover")).value<QPixmap>();
    pictureDown_ = bag.read(QStringLiteral("PictureDown")).value<QPixmap>();
}

void Q_Image::WriteProperties(PropertyBag &bag) const
{
    const auto write = [&bag](const char *key, const QPixmap &picture) {
        // A null picture is removed rather than written, so reading the bag back yields a null
        // picture again.
        if (picture.isNull())
            bag.remove(QString::fromLatin1(key));
        else
            bag.write(QString::fromLatin1(key), picture);
    };
    write("Picture", picture_);
    write("PictureHover", pictureHover_);
    write("PictureDown", pictureDown_);
}

const QPixmap &Q_Image::currentPicture() const
{
    // Any state other than Hover or Pressed shows the normal picture.
    switch (estado_) {
    case Hover:
        return pictureHover_;
    case Pressed:
        return pictureDown_;
    default:
        return picture_;
    }
}

void Q_Image::setEstado(int estado)
{
    estado_ = estado;
    Desenhar_Estado();
}

// Shows the picture of the current state and takes its size. A state without
// a picture keeps the size the control has and shows the background.
void Q_Image::Desenhar_Estado()
{
    const QPixmap &picture = currentPicture();
    // Without a picture the current size is kept, so moving to a state that has no picture never
    // shrinks the control.
    const QSize size = picture.isNull() ? this->size() : picture.size();
    // setFixedSize can lead to resizeEvent and so back into this method. The second pass finds the
    // sizes equal and only redraws.
    if (size != this->size())
        setFixedSize(size);
    // expandedTo keeps the image at least 1x1 while the widget still has no size.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor::fromRgb(platform::toQRgb(BackColor)));
    if (!picture.isNull()) {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, picture);
    }
    surface_ = image;
    update();
}

void Q_Image::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void Q_Image::resizeEvent(QResizeEvent *)
{
    Desenhar_Estado();
}

void Q_Image::mousePressEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, false, TwipsPerPixel);
    QPointer<Q_Image> self(this);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
    // The slot may have destroyed the control, so no member is touched after that.
    if (!self)
        return;
    // Only the left button shows the pressed picture and arms Click for the release.
    if (event->button() == Qt::LeftButton) {
        leftPressedInside_ = true;
        setEstado(Pressed);
    }
}

void Q_Image::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: the first click raised Click
    // already, so this one raises DblClick instead.
    const MouseArgs a = mouseArgs(event, false, TwipsPerPixel);
    QPointer<Q_Image> self(this);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    // leftPressedInside_ is not set here, so the release that ends a double click raises no Click.
    if (event->button() == Qt::LeftButton)
        setEstado(Pressed);
    Q_EMIT DblClick();
}

void Q_Image::mouseMoveEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, true, TwipsPerPixel);
    QPointer<Q_Image> self(this);
    Q_EMIT MouseMove(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    const Qt::MouseButtons buttons = event->buttons();
    // Moves with any other button combination held leave the state unchanged.
    if (buttons != Qt::NoButton && buttons != Qt::LeftButton)
        return;
    // Leaving while dragging clears the hover flag, so moving back in with no button held raises
    // MouseEnter again.
    if (!rect().contains(event->position().toPoint())) {
        ratoSobre_ = false;
        setEstado(Normal);
        return;
    }
    if (buttons == Qt::LeftButton) {
        ratoSobre_ = false;
        setEstado(Pressed);
    } else if (!ratoSobre_) {
        ratoSobre_ = true;
        Q_EMIT MouseEnter();
        if (self)
            setEstado(Hover);
    }
}

void Q_Image::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, false, TwipsPerPixel);
    // inside is measured before MouseUp, so changes the slot makes to the control do not affect
    // this release.
    const bool inside = rect().contains(event->position().toPoint());
    QPointer<Q_Image> self(this);
    Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    // The state is settled before Click, whose handler may end the window.
    setEstado(inside ? Hover : Normal);
    const bool click = event->button() == Qt::LeftButton && leftPressedInside_ && inside;
    // Only a left release disarms Click, so releasing another button while the left is held keeps
    // the click pending.
    if (event->button() == Qt::LeftButton)
        leftPressedInside_ = false;
    if (click)
        Q_EMIT Click(); // may close and delete the window: nothing after this
}

void Q_Image::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Entering with a button held, or while already marked as hovered, raises no MouseEnter and
    // keeps the state.
    if (ratoSobre_ || event->buttons() != Qt::NoButton)
        return;
    ratoSobre_ = true;
    QPointer<Q_Image> self(this);
    Q_EMIT MouseEnter();
    if (self)
        setEstado(Hover);
}

void Q_Image::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Every leave clears the hover flag and returns to the normal picture, even in the middle of a
    // press.
    ratoSobre_ = false;
    QPointer<Q_Image> self(this);
    Q_EMIT MouseLeave();
    if (self)
        setEstado(Normal);
}

} // namespace controls
