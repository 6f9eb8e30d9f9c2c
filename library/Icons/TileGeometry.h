#pragma once

#include <QRect>
#include <QSize>

// Where the tiles of the icon view and the gallery stand, by index. Every
// tile of a view has the template's size, so a position is a formula of its
// index and nothing has to be stored per film: the views stay as fast with
// 32,767 films as with ten.
//
// Strip sizes are never capped: the old runtime's limit of 16,380 pixels
// hid every film past it, while a widget here may be millions of pixels
// tall and only its visible part is ever painted.
namespace library {

// The icon view: rows that wrap at the page's width, a caption under each
// tile. `pageWidth` is the inner width of the icon page, scroll bar included
// (the wrap test has always used it).
struct IconGeometry
{
    QSize tile{100, 100};
    int captionHeight = 14;

    // Row pitch R: tile, 10 of gap, 3 above the caption, the caption.
    int rowHeight() const { return tile.height() + 10 + 3 + captionHeight; }
    // Tiles in a row: a tile joins the row while two more tile widths (with
    // their gaps) past the previous tile's Left still fall short of the
    // page's width; the first tile of a row always stands.
    int columns(int pageWidth) const;
    int rows(int count, int pageWidth) const;
    QRect tileRect(int index, int pageWidth) const;
    QRect captionRect(int index, int pageWidth) const;
    // The strip's height after a fill (R x rows + 50) and after a re-flow of
    // existing tiles (R x (rows - 1) + 150).
    int stripHeightAfterFill(int count, int pageWidth) const;
    int stripHeightAfterReflow(int count, int pageWidth) const;
    // The first and last index whose tile row meets the band [top, bottom]
    // of the strip; last < first when none does.
    void indexesInBand(int top, int bottom, int count, int pageWidth, int &first, int &last) const;
};

// The gallery: one row of large tiles, captions at one height under them.
struct GalleryGeometry
{
    QSize tile{300, 400};
    QPoint firstTile{20, 0};
    // Caption 0: its Top and width; every caption copies them.
    int captionTop = 410;
    int captionWidth = 250;
    int captionHeight = 14;
    int gap = 20;

    int pitch() const { return tile.width() + gap; }
    QRect tileRect(int index) const;
    QRect captionRect(int index) const;
    // (tile width + gap) x count + 20.
    int stripWidth(int count) const;
    void indexesInBand(int left, int right, int count, int &first, int &last) const;
};

} // namespace library
