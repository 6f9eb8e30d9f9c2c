/*
 * Computes where tiles and captions go, how large the strip must be and which indexes a visible
 * band can touch, for two layouts. The icon layout wraps rows at the page width with 10-pixel
 * margins, and the gallery layout is one row spaced by pitch(). Sizes are computed in 64 bits and
 * clamped to [0, INT32_MAX], so a large count cannot overflow.
 */
#include "library/Icons/TileGeometry.h"

#include <algorithm>
#include <cstdint>

namespace library {

namespace {

constexpr int kMargin = 10;

int clampToInt(std::int64_t v)
{
    // Negative results are clamped to 0 as well.
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}

} // namespace

int IconGeometry::columns(int pageWidth) const
{
    // Tile c (c >= 1) stays on the row when 2 x (W + 10) + its predecessor's
    // Left < pageWidth, that is when (c + 1) x (W + 10) + 10 < pageWidth.
    const int step = tile.width() + kMargin;
    if (step <= 0)
        return 1;
    // For example, a tile 100 wide gives a step of 110, and a page 450 wide gives (450 - 11) / 110
    // = 3 columns; a 4th would need (3 + 1) x 110 + 10 = 450, which is not < 450.
    const int fit = (pageWidth - kMargin - 1) / step;
    return std::max(1, fit);
}

int IconGeometry::rows(int count, int pageWidth) const
{
    if (count <= 0)
        return 0;
    const int cols = columns(pageWidth);
    // Rounds up, so 7 tiles in 3 columns need 3 rows.
    return (count + cols - 1) / cols;
}

QRect IconGeometry::tileRect(int index, int pageWidth) const
{
    const int cols = columns(pageWidth);
    const int row = index / cols;
    const int col = index % cols;
    return {kMargin + col * (tile.width() + kMargin), kMargin + row * rowHeight(), tile.width(),
            tile.height()};
}

QRect IconGeometry::captionRect(int index, int pageWidth) const
{
    const QRect t = tileRect(index, pageWidth);
    // The caption starts 3 pixels below the tile and is 20 pixels narrower than it.
    return {t.left(), t.top() + tile.height() + 3, tile.width() - 20, captionHeight};
}

int IconGeometry::stripHeightAfterFill(int count, int pageWidth) const
{
    return clampToInt(std::int64_t(rowHeight()) * rows(count, pageWidth) + 50);
}

int IconGeometry::stripHeightAfterReflow(int count, int pageWidth) const
{
    return clampToInt(std::int64_t(rowHeight()) * (rows(count, pageWidth) - 1) + 150);
}

void IconGeometry::indexesInBand(int top, int bottom, int count, int pageWidth, int &first,
                                 int &last) const
{
    first = 0;
    last = -1;
    const int R = rowHeight();
    if (count <= 0 || R <= 0 || bottom < top)
        return;
    const int cols = columns(pageWidth);
    // A row's tiles and captions take [10 + r x R, 10 + r x R + R - 10).
    const int firstRow = std::max(0, (top - kMargin - (R - 1)) / R);
    const int lastRow = std::max(0, (bottom - kMargin) / R);
    // When the band lies past the last tile, first becomes count and last stays below it, so the
    // range is empty.
    first = std::min(count, firstRow * cols);
    last = std::min(count - 1, (lastRow + 1) * cols - 1);
}

QRect GalleryGeometry::tileRect(int index) const
{
    return {firstTile.x() + index * pitch(), firstTile.y(), tile.width(), tile.height()};
}

QRect GalleryGeometry::captionRect(int index) const
{
    return {firstTile.x() + index * pitch(), captionTop, captionWidth, captionHeight};
}

int GalleryGeometry::stripWidth(int count) const
{
    // The 20 pixels are added after the last tile.
    return clampToInt(std::int64_t(pitch()) * std::max(count, 0) + 20);
}

void GalleryGeometry::indexesInBand(int left, int right, int count, int &first, int &last) const
{
    first = 0;
    last = -1;
    const int p = pitch();
    if (count <= 0 || p <= 0 || right < left)
        return;
    const int width = std::max(tile.width(), captionWidth);
    // Subtracting the wider of the tile and the caption also takes in a tile that starts left of
    // the band. For example, with x 10, width 300, pitch 320 and left 640, the first index is 330
    // / 320 = 1.
    first = std::clamp((left - firstTile.x() - width) / p, 0, count);
    last = std::clamp((right - firstTile.x()) / p, -1, count - 1);
}

} // namespace library
