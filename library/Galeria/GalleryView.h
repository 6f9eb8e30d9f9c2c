#pragma once

#include "library/Icons/CoverCache.h"
#include "library/Icons/TileGeometry.h"
#include "library/Icons/TileStrip.h"
#include "library/Icons/TileViewControls.h"

#include <QObject>

namespace platform {
class FlexGrid;
}

namespace library {

// The gallery's controls; its strip, Frame_Lista_Galeria, moves left as the
// view scrolls, and its templates give the first tile's place and size and
// the captions' top, width and colour.
using GalleryViewControls = TileViewControls;

// The painted tiles of the gallery: one row.
class GalleryStrip : public TileStrip
{
public:
    GalleryStrip(CoverCache &covers, QWidget *parent) : TileStrip(covers, parent) {}
    void setGeometryRules(const GalleryGeometry &geometry);
    const GalleryGeometry &geometry() const { return geometry_; }

    QRect tileRect(int index) const override { return geometry_.tileRect(index); }
    QRect captionRect(int index) const override { return geometry_.captionRect(index); }
    void indexesIn(const QRect &area, int &first, int &last) const override;

private:
    GalleryGeometry geometry_;
};

// The gallery view: fills its strip from the view grid, scrolls it sideways
// and places the outline on the selected tile.
class GalleryView : public QObject
{
    Q_OBJECT

public:
    GalleryView(const GalleryViewControls &controls, platform::FlexGrid &grid,
                QObject *parent = nullptr);

    // Rebuilds every tile; `gap` is the space between tiles.
    void Preenche_Lista_Galeria(int gap = 20);
    void Posicionar_Contorno_Galeria(int i);
    // Moves the strip to the scroll bar's value.
    void Deslocar_Galeria();
    void removeTiles();

    GalleryStrip *tiles() const { return tiles_; }
    CoverCache &covers() { return covers_; }
    const GalleryViewControls &controls() const { return c_; }

private:
    // The skin's cover-art picture as the tiles' placeholder (once: every
    // skin has the same).
    void refreshPlaceholder();

    GalleryViewControls c_;
    platform::FlexGrid &grid_;
    CoverCache covers_;
    GalleryStrip *tiles_ = nullptr;
};

} // namespace library
