#pragma once

#include <QObject>
#include <QPoint>

namespace platform {
class FlexGridView;
}

// Lets the user widen or narrow a column of a grid view by dragging the
// right edge of its heading, when the grid allows column resizing
// (AllowUserResizing 1 or 3). The grid view draws and selects but has no
// resizing of its own; the new width goes into the grid's ColWidth, so it is
// saved and restored with the other column widths.
class ColumnResizer : public QObject
{
public:
    // Watches `view`; owned by it.
    explicit ColumnResizer(platform::FlexGridView *view);

    // The column whose heading's right edge is within reach of `pos` (a
    // viewport point), or -1.
    int columnEdgeAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool allowsColumns() const;
    void setWidthFrom(int x);

    platform::FlexGridView *view_;
    // The watched widget, compared by address only: the viewport outlives
    // the view's own part while the view is destroyed, and still sends
    // events then (QEvent::Destroy among them).
    const QObject *viewport_;
    int column_ = -1; // the column being dragged
    int left_ = 0;    // its left edge in the viewport, at the press
    bool cursorSet_ = false;
};
