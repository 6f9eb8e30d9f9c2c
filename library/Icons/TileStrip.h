#pragma once

#include "library/Icons/CoverCache.h"
#include "platform/Grid/FlexGrid.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace library {

// The tiles of a film view painted by one widget: tile i shows row i + 1 of
// the view grid, its cover (from column 8) stretched over the tile or the
// placeholder while there is none or it is not decoded yet, and its name
// (column 1) as the caption. Only tiles in the visible part are painted and
// only their covers are decoded, so the cost of a paint does not grow with
// the catalogue. Subclasses say where tile i stands.
//
// The widget fills the strip it is put in and takes the strip's clicks,
// double clicks, Enter, wheel, tooltips and drops, reporting them by tile.
class TileStrip : public QWidget
{
    Q_OBJECT

public:
    TileStrip(CoverCache &covers, QWidget *parent);

    void setGrid(const platform::FlexGrid *grid) { grid_ = grid; }
    // Number of tiles shown (0 shows none).
    void setCount(int count);
    int count() const { return count_; }
    void setPlaceholder(const QPixmap &picture);
    void setCaptionStyle(const QFont &font, QColor colour);

    virtual QRect tileRect(int index) const = 0;
    virtual QRect captionRect(int index) const = 0;
    // The tile under a point of the strip, or -1.
    int tileAt(QPoint pos) const;
    QString captionText(int index) const;
    // The tip a tile shows for its caption.
    QString tipText(const QString &caption) const;
    // Indexes of the tiles meeting `area` (strip coordinates).
    virtual void indexesIn(const QRect &area, int &first, int &last) const = 0;
    // The part of the strip that can be seen now.
    QRect visibleArea() const;
    // The view's cache the strip paints its covers from.
    CoverCache &covers() { return covers_; }

Q_SIGNALS:
    void tileClicked(int index);
    void tileDoubleClicked(int index);
    void enterPressed();
    void backgroundClicked();
    // A wheel turn over the strip, in notches (positive away from the user).
    void wheelTurned(double notches);
    // Files dropped on tile `index`, or on the strip's background (-1).
    void filesDropped(const QStringList &files, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Keeps the widget the size of the strip it is in.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CoverCache &covers_;
    QPointer<const platform::FlexGrid> grid_;
    int count_ = 0;
    QPixmap placeholder_;
    QFont captionFont_;
    QColor captionColour_ = Qt::black;
};

} // namespace library
