#pragma once

#include "platform/Text/PlainText.h"

#include <QPoint>

// The resize grip at the lower right of the player bar. It follows a drag
// with the left button and says how far the pointer has gone; the window
// resizes itself. While the window is maximised the grip takes no drag.
class ResizeGrip : public platform::PlainLabel
{
    Q_OBJECT
public:
    explicit ResizeGrip(QWidget *parent);

    // Whether the window is maximised (no drag, the arrow pointer).
    void setLocked(bool locked);
    // In the lower right corner of the parent, 2 pixels in.
    void place();

Q_SIGNALS:
    // A drag began: the window takes note of its size.
    void resizeStarted();
    // The pointer is `distance` away from where the drag began.
    void resizeDragged(QPoint distance);
    // The button was released: after a drag (`dragged`) or without one.
    void resizeEnded(bool dragged);

private:
    bool locked_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
};
