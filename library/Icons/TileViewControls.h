#pragma once

#include <array>

class QScrollBar;
class QWidget;

namespace library {

class TileStrip;

// The controls of the main window that a tile view works with; the icon
// view and the gallery have the same set.
struct TileViewControls
{
    QWidget *page = nullptr;  // Frame_Icons or Frame_Galeria
    QWidget *strip = nullptr; // the tile strip: moves as the view scrolls
    QScrollBar *scroll = nullptr;
    // The design's first tile and caption (Janela_Icon(0) and Label_Icon(0),
    // Imagem_Cover_Art(0) and Label_Cover_Art(0)): their places and sizes
    // are read; they stay hidden, as every tile is painted.
    QWidget *tileTemplate = nullptr;
    QWidget *captionTemplate = nullptr;
    std::array<QWidget *, 4> outline{}; // top, bottom, left, right bars
    // The empty-view texts of both views (icon page first).
    std::array<QWidget *, 2> emptyLabels{};
    std::array<QWidget *, 2> clickHereLabels{};
};

// Shows the painted tiles in their strip, under the outline, and lets a
// wheel turn over them move the scroll bar by its single step a notch.
void attachTiles(TileStrip &tiles, const TileViewControls &controls);
// The view without films: the empty-view texts instead of the strip, its
// scroll bar and the outline.
void showEmptyView(const TileViewControls &controls);
// The view with films: the strip and its scroll bar instead of the
// empty-view texts; the design's templates stay hidden.
void showStrip(const TileViewControls &controls);
void setOutlineVisible(const TileViewControls &controls, bool visible);

} // namespace library
