/*
 * Provides the club's small widgets and the pictures it draws for itself: a label that emits
 * clicked() on a left release inside it, a picture box built on that label which keeps an image no
 * larger than its device-pixel size and stretches it over its whole rect when painting, two
 * palette helpers for text and fill colour, and painters for page dots, arrows, a heart and a play
 * circle. PictureBox reads its size at the moment setImage is called, so an image given to a box
 * that is not laid out yet is kept at full size.
 */
#include "media/Club/ClubWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace club {

ClickLabel::ClickLabel(QWidget *parent) : platform::PlainLabel(parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first. Qt sends the release to the widget that took the press, so a
    // press dragged off the label and released outside emits nothing.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
        Q_EMIT clicked();
}

PictureBox::PictureBox(QWidget *parent) : ClickLabel(parent) {}

QSize PictureBox::pixelSize() const
{
    // For example, a 100 x 50 box at a ratio of 1.5 gives 150 x 75, with toSize rounding any
    // fraction.
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void PictureBox::setImage(const QImage &image)
{
    const QSize shown = pixelSize();
    // Either dimension is enough: a 200 x 40 image in a 150 x 75 box counts as larger and becomes
    // exactly 150 x 75, since the aspect ratio is ignored. Smaller images are kept as they are and
    // stretched only at paint time.
    const bool larger = image.width() > shown.width() || image.height() > shown.height();
    // An empty size means the box has no area yet, so the image is kept unscaled rather than
    // scaled to nothing.
    image_ = larger && !shown.isEmpty()
                 ? image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 : image;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    // The label's own text or pixmap is painted first, so the picture covers it.
    ClickLabel::paintEvent(event);
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is drawn into the logical rect. Because it was stored at device pixels, a
    // full-size image maps one to one on high-DPI screens.
    painter.drawImage(rect(), image_);
}

void setTextColour(QWidget *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    // Setting the disabled group too keeps the colour when the label is disabled.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setFillColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill, a child widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
}

namespace pictures {

namespace {

QPixmap blank(int w, int h)
{
    QPixmap pixmap(w, h);
    // A new QPixmap has undefined contents, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap dot(bool current, const QColor &accent)
{
    QPixmap pixmap = blank(17, 17);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(current ? accent : QColor(0xC8, 0xC8, 0xC8));
    // A 14-wide circle offset by 1.5 sits centred in the 17 x 17 pixmap with a margin for
    // antialiasing.
    painter.drawEllipse(QRectF(1.5, 1.5, 14, 14));
    return pixmap;
}

QPixmap arrow(bool next)
{
    QPixmap pixmap = blank(20, 20);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    // The next arrow is a chevron with its tip at x 13; the previous arrow mirrors it with the tip
    // at x 7. Both span y 4 to 16.
    if (next) {
        path.moveTo(7, 4);
        path.lineTo(13, 10);
        path.lineTo(7, 16);
    } else {
        path.moveTo(13, 4);
        path.lineTo(7, 10);
        path.lineTo(13, 16);
    }
    painter.drawPath(path);
    return pixmap;
}

QPixmap like()
{
    QPixmap pixmap = blank(18, 18);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A heart: two circles over a point.
    QPainterPath heart;
    heart.moveTo(9, 16);
    // Two mirrored curves run from the bottom point at (9,16) up to the notch at (9,5) and back
    // down.
    heart.cubicTo(-2, 8, 3, 0, 9, 5);
    heart.cubicTo(15, 0, 20, 8, 9, 16);
    painter.drawPath(heart);
    return pixmap;
}

QPixmap watch()
{
    QPixmap pixmap = blank(18, 18);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A right-pointing triangle sits inside the ring.
    painter.drawPolygon(QPolygonF({QPointF(7, 5), QPointF(13, 9), QPointF(7, 13)}));
    return pixmap;
}

} // namespace pictures

} // namespace club
