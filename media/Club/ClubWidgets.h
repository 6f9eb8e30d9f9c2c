#pragma once

#include "platform/Text/PlainText.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace club {

// The hourglass pointer for the life of a handler, on every path out.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A label that reports a left click; the club's links, captions and pictures
// all take clicks.
class ClickLabel : public platform::PlainLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A picture box that shows its picture stretched over the whole box, or
// nothing when it has none. It keeps the picture at the size it shows it: a
// larger one is shrunk as it comes in.
class PictureBox : public ClickLabel
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);
    // The box's size in device pixels: the size its picture is kept at.
    QSize pixelSize() const;
    void setImage(const QImage &image);
    void clearImage() { setImage({}); }
    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// Pictures the club draws for itself, in the accent colour of the skin where
// the skin colours them.
namespace pictures {
QPixmap dot(bool current, const QColor &accent); // 17 x 17
QPixmap arrow(bool next);                        // 20 x 20, white on the name bar
QPixmap like();                                  // 18 x 18, white
QPixmap watch();                                 // 18 x 18, white
} // namespace pictures

// Text colour of a label, through its palette (tests and the skin change
// read it back from there).
void setTextColour(QWidget *label, const QColor &colour);
// Background colour of a filled widget.
void setFillColour(QWidget *widget, const QColor &colour);

// The default grey of page buttons that are not in view.
inline QColor darkGrey()
{
    return QColor(0x40, 0x40, 0x40);
}

} // namespace club
