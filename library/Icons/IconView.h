#pragma once

#include "library/Icons/CoverCache.h"
#include "library/Icons/TileGeometry.h"
#include "library/Icons/TileStrip.h"
#include "library/Icons/TileViewControls.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {
class FlexGrid;
}

namespace library {

// The icon view's controls; its strip, Frame_Lista_Icons, moves up as the
// view scrolls.
using IconViewControls = TileViewControls;

// The painted tiles of the icon view: rows that wrap at the page's width.
class IconStrip : public TileStrip
{
public:
    IconStrip(CoverCache &covers, QWidget *parent) : TileStrip(covers, parent) {}
    void setGeometryRules(const IconGeometry &geometry, int pageWidth);
    const IconGeometry &geometry() const { return geometry_; }
    int pageWidth() const { return pageWidth_; }

    QRect tileRect(int index) const override { return geometry_.tileRect(index, pageWidth_); }
    QRect captionRect(int index) const override { return geometry_.captionRect(index, pageWidth_); }
    void indexesIn(const QRect &area, int &first, int &last) const override;

private:
    IconGeometry geometry_;
    int pageWidth_ = 0;
};

// The icon view: fills the strip from the view grid, re-flows it when the
// window's width changes, places the outline on the selected tile and keeps
// the scroll bar in step with the strip.
class IconView : public QObject
{
    Q_OBJECT

public:
    IconView(const IconViewControls &controls, platform::FlexGrid &grid, QObject *parent = nullptr);

    // Rebuilds every tile from the view grid (tile i shows row i + 1).
    void Preenche_Lista_Icons();
    // Moves the tiles into the page's current width; covers are not read
    // again.
    void Reposicionar_Icons();
    // Puts the outline on tile i; nothing for a negative i.
    void Posicionar_Contorno_Icons(int i);
    // Removes every tile (the view's part of the main window's clean-up).
    void removeTiles();
    // The tiles whose film has no cover path, rebuilt by each fill and
    // emptied with the tiles, so that it never names a tile that is gone.
    const QList<int> &Lista_Capas_Sem_Imagem() const { return withoutCover_; }

    IconStrip *tiles() const { return tiles_; }
    CoverCache &covers() { return covers_; }
    const IconViewControls &controls() const { return c_; }

private:
    // The skin's no-cover picture as the tiles' placeholder (once: every
    // skin has the same).
    void refreshPlaceholder();
    void readTemplate();
    void setStripHeight(int height);
    void updateScrollBar();
    void followScrollBar(int value);

    IconViewControls c_;
    platform::FlexGrid &grid_;
    CoverCache covers_;
    IconStrip *tiles_ = nullptr;
    QList<int> withoutCover_;
};

} // namespace library
