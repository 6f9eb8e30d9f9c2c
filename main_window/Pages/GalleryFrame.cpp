/*
 * Lays out the gallery's horizontal cover strip on top of TileFrame, which receives the design's
 * widget names and the horizontal orientation. placeTemplates sets the template cover and caption
 * positions at start-up. place then centres the strip vertically on each resize and fits the
 * scroll bar's range to the strip's overflow.
 */
#include "main_window/Pages/GalleryFrame.h"

#include "foundation/Form_Skin/Form_Skin.h"

#include <QLabel>
#include <QScrollBar>

GalleryFrame::GalleryFrame(QWidget *parent)
    : TileFrame(parent, {"Frame_Galeria", "Frame_Lista_Galeria", "Scroll_Frame_Galeria",
                         Qt::Horizontal, "Imagem_Cover_Art(0)", "Imagem_Cover_Art",
                         "Label_Cover_Art(0)", "Contorno_Cover_Art", 1})
{
    // The caption template's height is fixed at 14 pixels, and place uses it when computing the
    // strip's height.
    captionTemplate()->resize(captionTemplate()->width(), 14);
}

void GalleryFrame::place(const QRect &area, bool hasTiles)
{
    setGeometry(area);
    QScrollBar *scroll = scrollBar();
    QWidget *covers = strip();
    scroll->setGeometry(0, height() - scroll->height(), width(), scroll->height());
    // Strip height is caption plus cover plus 20: 14 + 200 + 20 = 234, so on a 400-pixel page its
    // top is at (400 - 234) / 2 = 83.
    const int altura =
        captionTemplate()->height() + Form_Skin::instance().height("Imagem_Cover_Art") + 20;
    covers->setGeometry(covers->x(), (height() - altura) / 2, covers->width(), altura);
    // A strip narrower than the page needs no scrolling.
    if (hasTiles)
        scroll->setMaximum(qMax(0, covers->width() - width()));
    scroll->setVisible(covers->width() > width());
    placeEmptyTexts();
}

void GalleryFrame::placeTemplates(const QSize &capa)
{
    QWidget *covers = strip();
    QLabel *cover = tileTemplate();
    QLabel *caption = captionTemplate();
    covers->setGeometry(0, covers->y(), capa.width(), covers->height());
    cover->setGeometry(20, 0, capa.width(), capa.height());
    caption->setText(QString());
    // The caption sits 10 pixels below the cover and is 50 pixels narrower than it.
    caption->setGeometry(cover->x(), cover->y() + cover->height() + 10, cover->width() - 50,
                         caption->height());
    placeOutline(QRect(cover->x(), 0, capa.width(), capa.height()));
    scrollBar()->setValue(0);
}
