#pragma once

#include "platform/Window/Colors.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace control_tests {

using platform::BgrColor;

constexpr BgrColor rgb(int r, int g, int b)
{
    return platform::bgr(r, g, b);
}

inline BgrColor pixelAt(const QImage &image, int x, int y)
{
    return platform::fromQRgb(image.pixel(x, y));
}

// A picture of one colour, for the picture properties.
inline QPixmap solid(int w, int h, QColor colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// The pointer enters or leaves the widget (what the window system reports).
inline void enter(QWidget *w, QPoint at = {2, 2})
{
    QEnterEvent event(at, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
}

inline void leave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

inline void focusIn(QWidget *w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

inline void focusOut(QWidget *w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// A double click as the window system reports it: press, release, the
// second press as a double-click event, release.
inline void doubleClick(QWidget *w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &second);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Saves a picture under control_pictures/ beside the test program, scaled up
// so single pixels can be seen.
inline void savePicture(const QString &name, const QImage &image, int zoom = 4)
{
    const QString dir = QApplication::applicationDirPath() + QStringLiteral("/control_pictures");
    QDir().mkpath(dir);
    image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace control_tests
