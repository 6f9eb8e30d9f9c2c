#pragma once

#include "main_window/Pages/TileFrame.h"

// The gallery's page (`Frame_Galeria`): its cover strip
// (`Frame_Lista_Galeria`) scrolls sideways over a horizontal scroll bar
// (`Scroll_Frame_Galeria`); the design's first cover is
// `Imagem_Cover_Art(0)`, the outline `Contorno_Cover_Art`.
class GalleryFrame : public TileFrame
{
    Q_OBJECT
public:
    explicit GalleryFrame(QWidget *parent);

    // The page at `area`; the strip is centred in its height, and the
    // scroll bar shows only when the strip is wider than the page.
    // `hasTiles` says the strip holds at least one cover, so the scroll
    // range follows its width.
    void place(const QRect &area, bool hasTiles);
    // The design's cover and caption places at start-up, the outline around
    // the cover, the strip scrolled to its start.
    void placeTemplates(const QSize &coverSize);
};
