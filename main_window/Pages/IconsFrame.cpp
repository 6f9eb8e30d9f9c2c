/*
 * Lays out the icon view's page for its TileFrame base: the constructor hands over the design's
 * widget names, `place` fits the page, scroll bar and strip into an area, and `placeTemplates`
 * sets the design tile, caption and outline.
 */
#include "main_window/Pages/IconsFrame.h"

#include <QLabel>
#include <QScrollBar>

IconsFrame::IconsFrame(QWidget *parent)
    : TileFrame(parent, {"Frame_Icons", "Frame_Lista_Icons", "Scroll_Lista_Icons", Qt::Vertical,
                         "Janela_Icon(0)", "Icon_Sem_Capa", "Label_Icon(0)", "Contorno_Icon", 0})
{
}

void IconsFrame::place(const QRect &area, bool hasTiles)
{
    setGeometry(area);
    QScrollBar *scroll = scrollBar();
    QWidget *tiles = strip();
    scroll->setGeometry(width() - scroll->width(), 0, scroll->width(), height());
    tiles->setGeometry(0, 0, width() - scroll->width(), tiles->height());
    // A strip smaller than the page needs no scrolling.
    if (hasTiles)
        scroll->setMaximum(qMax(0, tiles->height() - height()));
    // Shown whenever the strip is taller than the page, even without tiles; e.g. strip 900 and
    // page 600 give range 300 and a visible bar.
    scroll->setVisible(tiles->height() > height());
    placeEmptyTexts();
}

void IconsFrame::placeTemplates(const QSize &tileSize)
{
    QLabel *tile = tileTemplate();
    QLabel *caption = captionTemplate();
    tile->setGeometry(10, 10, tileSize.width(), tileSize.height());
    // The caption sits 3 below the tile and 20 narrower; e.g. a 100x150 tile at (10,10) puts it at
    // (10,163), width 80.
    caption->setGeometry(tile->x(), tile->y() + tile->height() + 3, tile->width() - 20,
                         caption->height());
    placeOutline(tile->geometry());
}
