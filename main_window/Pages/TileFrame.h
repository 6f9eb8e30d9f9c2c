#pragma once

#include "library/Icons/TileViewControls.h"

#include <QWidget>
#include <array>

class QLabel;
class QScrollBar;

// What the icon view's and the gallery's pages share: a tile strip that
// scrolls under its scroll bar, the design's first tile and caption (kept
// hidden; every tile is painted), the outline of the chosen tile and the
// empty-view texts. The window places the page; the library's tile view
// fills and moves what it owns.
class TileFrame : public QWidget
{
    Q_OBJECT
public:
    // The empty-view texts in the current language, centred again.
    void setEmptyTexts(const QString &empty, const QString &clickHere);
    void setAccent(const QColor &colour);
    // The controls the view works with. Both views' empty-view texts show
    // and hide together, so `other` (the other view's page) gives its own.
    library::TileViewControls controls(const TileFrame &other) const;

protected:
    // The design names of one view's page; `index` numbers its empty-view
    // texts (0 the icon view, 1 the gallery).
    struct Design
    {
        const char *page;
        const char *strip;
        const char *scroll;
        Qt::Orientation scrollDirection;
        const char *tile;
        const char *tilePicture;
        const char *caption;
        const char *outline;
        int index;
    };
    TileFrame(QWidget *parent, const Design &design);

    // The empty-view texts centred across the page, near its top.
    void placeEmptyTexts();
    // The four outline bars around `tile` (top, bottom, left, right).
    void placeOutline(const QRect &tile);

    QWidget *strip() const { return strip_; }
    QScrollBar *scrollBar() const { return scroll_; }
    QLabel *tileTemplate() const { return tile_; }
    QLabel *captionTemplate() const { return caption_; }

private:
    QWidget *strip_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QLabel *tile_ = nullptr;
    QLabel *caption_ = nullptr;
    std::array<QWidget *, 4> outline_{};
    QLabel *empty_ = nullptr;
    QLabel *clickHere_ = nullptr;
    int index_ = 0;
};
