/*
 * Repaints only scroll bars, as a proxy over the desktop's style. useForApplication wraps a fresh
 * copy of the current style and installs it application-wide. drawComplexControl then paints the
 * trough, arrows and thumb in fixed colours, taking each part's place from subControlRect, so
 * geometry and hit testing stay the base style's.
 */
#include "platform/Window/ScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>

namespace platform {

namespace {

// The trough shows on both sides of the thumb across the bar.
constexpr int kThumbInset = 3;

QColor thumbColour(const QStyleOptionSlider &bar)
{
    // A colour other than the resting one applies only when the thumb is the active part, so
    // hovering an arrow leaves the thumb at rest. Sunken is tested first because a held thumb is
    // usually under the pointer as well.
    const bool onThumb = bar.activeSubControls & QStyle::SC_ScrollBarSlider;
    if (onThumb && (bar.state & QStyle::State_Sunken))
        return QColor::fromRgb(ScrollBarStyle::kThumbPressed);
    if (onThumb && (bar.state & QStyle::State_MouseOver))
        return QColor::fromRgb(ScrollBarStyle::kThumbHover);
    return QColor::fromRgb(ScrollBarStyle::kThumb);
}

// A small solid triangle in the middle of `box`, pointing `towards` the
// bar's start (up or left) or its end (down or right).
void drawArrow(QPainter &painter, const QRect &box, Qt::Orientation orientation, bool towardsEnd)
{
    const QPointF centre = QRectF(box).center();
    // half is a quarter of the box's shorter side, at least 2. For a 16 by 16 box, half is 4: the
    // base is 8 wide, and the tip lies 2 either side of the centre, so the triangle is 4 high.
    const qreal half = std::max<qreal>(2, std::min(box.width(), box.height()) / 4.0);
    const qreal tip = towardsEnd ? half / 2 : -half / 2;
    QPainterPath path;
    if (orientation == Qt::Vertical) {
        path.moveTo(centre.x() - half, centre.y() - tip);
        path.lineTo(centre.x() + half, centre.y() - tip);
        path.lineTo(centre.x(), centre.y() + tip);
    } else {
        path.moveTo(centre.x() - tip, centre.y() - half);
        path.lineTo(centre.x() - tip, centre.y() + half);
        path.lineTo(centre.x() + tip, centre.y());
    }
    path.closeSubpath();
    painter.fillPath(path, QColor::fromRgb(ScrollBarStyle::kArrow));
}

} // namespace

void ScrollBarStyle::useForApplication()
{
    QStyle *current = QApplication::style();
    // Calling it again does nothing, rather than wrapping the proxy in another proxy.
    if (qobject_cast<ScrollBarStyle *>(current))
        return;
    // The desktop's style (or the one the user asked for) stays the base:
    // only the scroll bars change.
    QStyle *base = current ? QStyleFactory::create(current->name()) : nullptr;
    // QStyleFactory::create returns null for a name it cannot make; Fusion is built into Qt.
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    // QApplication takes ownership of the proxy, and the proxy takes ownership of base.
    QApplication::setStyle(new ScrollBarStyle(base));
}

ScrollBarStyle::ScrollBarStyle(QStyle *base) : QProxyStyle(base) {}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The save and restore keep the antialiasing, pen and brush set below out of whatever the
    // caller paints next.
    painter->save();
    painter->fillRect(bar->rect, QColor::fromRgb(kTrough));
    const Qt::Orientation orientation = bar->orientation;
    for (const SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect box = subControlRect(control, bar, arrow, widget);
        // An arrow is drawn only when the option asks for it and the base style gives it room; a
        // style without arrow buttons returns an empty rectangle.
        if ((bar->subControls & arrow) && !box.isEmpty())
            drawArrow(*painter, box, orientation, arrow == SC_ScrollBarAddLine);
    }
    QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    // The thumb is narrowed across the bar only: a vertical thumb 16 pixels wide becomes 10, and
    // its length stays the base style's.
    thumb = orientation == Qt::Vertical ? thumb.adjusted(kThumbInset, 0, -kThumbInset, 0)
                                        : thumb.adjusted(0, kThumbInset, 0, -kThumbInset);
    // Nothing to scroll: no thumb, the trough alone.
    if ((bar->subControls & SC_ScrollBarSlider) && bar->maximum > bar->minimum && thumb.isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(thumbColour(*bar));
        painter->drawRoundedRect(QRectF(thumb), 3, 3);
    }
    painter->restore();
}

} // namespace platform
