#pragma once

#include "library/Icons/TileViewControls.h"

#include <QWidget>
#include <array>

class QLabel;
class QScrollBar;

// The icon view's page (`Frame_Icons`): the tile strip that scrolls under
// its vertical scroll bar, the design's first tile and caption, the pink
// outline of the chosen tile and the empty-view texts. The window places it;
// the library's icon view fills and moves what it owns.
class IconsFrame : public QWidget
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
    void setAccent(const QColor &colour);
    // The controls the icon view works with; the gallery's empty-view
    // texts come from the window.
    library::TileViewControls controls(QWidget *galleryEmpty, QWidget *galleryClickHere) const;
    // The empty-view texts, which the window words and centres.
    QLabel *emptyLabel() const { return Label_Lista_Vazia; }
    QLabel *clickHereLabel() const { return Label_Clique_Aqui; }

Q_SIGNALS:
    // A click on the page's background, the strip or the caption template.
    void clicked();

private:
    QWidget *Frame_Lista_Icons = nullptr;
    QScrollBar *Scroll_Lista_Icons = nullptr;
    QLabel *Janela_Icon_0 = nullptr;
    QLabel *Label_Icon_0 = nullptr;
    std::array<QWidget *, 4> Contorno_Icon{};
    QLabel *Label_Lista_Vazia = nullptr;
    QLabel *Label_Clique_Aqui = nullptr;
};
