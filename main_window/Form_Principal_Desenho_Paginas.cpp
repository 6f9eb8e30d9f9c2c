// The layout pass, page by page: library list area, icon view, gallery,
// video page and video club (the editor page is laid out by the record
// editor, main_window/RecordEditor/, the Preferences and About pages by
// themselves).
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

#include <cmath>

namespace {

} // namespace

void Form_Principal::layOutList(int W, int H)
{
    const QSize capa = Form_Skin::instance().size("Image_Sem_Capa");
    Frame_Capa->setPanelSize(capa);
    const int largura_barra = 200;
    const int altura_barra = H - titleBar_->height() - Barra_Menu->height() -
                             Barra_Botoes->height() - Frame_Capa->height() - 10 - 20 - 20;
    Barra_Lateral->place(
        QRect(11, Barra_Menu->y() + Barra_Menu->height() + 20, largura_barra, altura_barra));
    Frame_Centro->place(QRect(Barra_Lateral->x() + Barra_Lateral->width() + 10, Barra_Lateral->y(),
                              W - Barra_Lateral->width() - 10 - 10 - 10,
                              Barra_Lateral->height() + 10 + Frame_Capa->height()));
    Frame_Capa->move(Barra_Lateral->x(), Barra_Lateral->y() + Barra_Lateral->height() + 10);
}

void Form_Principal::layOutIcons(int W)
{
    Frame_Icons->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                       Frame_Centro->cells().Rows() >= 1);
}

void Form_Principal::layOutGallery(int W)
{
    Frame_Galeria->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                         Frame_Centro->cells().Rows() >= 1);
}

void Form_Principal::layOutVideo(int W)
{
    // The screen keeps the page over the whole window while it fills it, so
    // a pass run then (X11 delivers the resize of a maximise late) leaves the
    // mode in place.
    Video->placeVideoFrame(QRect(0, pagesTop(), W, pagesHeight()));
    Frame_Tema->raise();
}

void Form_Principal::layOutClub(int W)
{
    // The club page centres its panels and places its scroll bar and browser.
    Clube->setGeometry(0, pagesTop(), W, pagesHeight());
}
