#pragma once

#include "platform/Grid/FlexGrid.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>

namespace platform {

// Shows a FlexGrid on screen: fixed rows and columns that stay in place,
// column widths and row heights in twips, selection colours and grid lines.
// Only the visible cells are painted, so a grid of tens of thousands of rows
// costs no more than a small one. The user's mouse, keys and file drops are
// raised as the grid's events (Click, DblClick, KeyDown, MouseMove,
// OLEDragDrop...). It scrolls by whole rows and columns, keeping TopRow and
// LeftCol in step.
class FlexGridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Shows `grid`, or a grid of its own when none is given.
    explicit FlexGridView(FlexGrid *grid = nullptr, QWidget *parent = nullptr);
    ~FlexGridView() override;

    FlexGrid *grid() const { return grid_; }

    // Twips per pixel of the screen (15 at 96 dots per inch); a fixed value
    // may be set instead (0 goes back to the screen's).
    double twipsPerPixel() const;
    void setTwipsPerPixel(double twips);
    int toPixels(int twips) const;
    double toTwips(int pixels) const;

    // The colour of a grid colour value: RGB in blue-green-red order, or a
    // system colour from the program's system colour table.
    static QColor toColor(OleColor value);

    // Where a cell is drawn in the viewport (empty when it is not visible),
    // and the cell at a viewport point ({-1, -1} outside every cell).
    QRect cellRect(int row, int col) const;
    QPoint cellAt(const QPoint &pos) const;

    // Scrolls so that `row` is visible.
    void ensureRowVisible(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void connectGrid();
    void onLayoutChanged();
    void onCellsChanged(int r1, int c1, int r2, int c2);
    void onAppearanceChanged();
    void onRedrawChanged(bool redraw);
    void updateScrollBars();
    int rowHeightPx(int row) const;
    int colWidthPx(int col) const;
    std::vector<std::pair<int, int>> visibleRows() const; // (row, top)
    std::vector<std::pair<int, int>> visibleCols() const; // (col, left)
    int lastTopRow() const;
    int lastLeftCol() const;
    void paintCell(QPainter &p, int row, int col, const QRect &rect) const;
    void selectFromUser(int row, int col, bool extend);
    void moveByKey(int dRow, int dCol, bool extend);
    double xTwips(const QPointF &pos) const;
    double yTwips(const QPointF &pos) const;

    QPointer<FlexGrid> grid_;
    void paintGrid(QPainter &p);

    // Every paint goes through this picture of the viewport, so that turning
    // Redraw off keeps the last painted picture at no cost instead of
    // painting the whole grid once more to capture it.
    QImage painted_;
    QImage frozen_; // the picture shown while the grid's Redraw is off
    double twipsPerPixel_ = 0;
    bool syncingScroll_ = false;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool pressInside_ = false;
};

} // namespace platform
