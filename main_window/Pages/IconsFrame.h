#pragma once

#include "main_window/Pages/TileFrame.h"

// The icon view's page (`Frame_Icons`): its tile strip (`Frame_Lista_Icons`)
// scrolls under a vertical scroll bar (`Scroll_Lista_Icons`); the design's
// first tile is `Janela_Icon(0)`, the outline `Contorno_Icon`.
class IconsFrame : public TileFrame
{
    Q_OBJECT
public:
    explicit IconsFrame(QWidget *parent);

    // The page at `area`; the strip takes the width the scroll bar leaves,
    // and the scroll bar shows only when the strip is taller than the page.
    // `hasTiles` says the strip holds at least one row of tiles, so the
    // scroll range follows its height.
    void place(const QRect &area, bool hasTiles);
    // The design's tile and caption places at start-up, the outline around
    // the tile.
    void placeTemplates(const QSize &tileSize);
};
