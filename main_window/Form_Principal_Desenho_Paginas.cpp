// The layout pass, page by page: library list area, icon view, gallery,
// video page and video club (the editor page is laid out by the record
// editor, main_window/RecordEditor/, the Preferences and About pages by
// themselves).
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Video/VideoScreen.h"

#include <cmath>

namespace {

} // namespace

void Form_Principal::layOutList(int W, int H)
{
    // The library page covers the window; its parts keep the window's
    // coordinates.
    libraryPage_->setGeometry(rect());
    CategoryBar &barra = *libraryPage_->categoryBar();
    CoverPanel &capa = *libraryPage_->coverPanel();
    capa.setPanelSize(Form_Skin::instance().size("Image_Sem_Capa"));
    const int largura_barra = 200;
    const int altura_barra = H - titleBar_->height() - Barra_Menu->height() -
                             Barra_Botoes->height() - capa.height() - 10 - 20 - 20;
    barra.place(
        QRect(11, Barra_Menu->y() + Barra_Menu->height() + 20, largura_barra, altura_barra));
    libraryPage_->filmList()->place(QRect(barra.x() + barra.width() + 10, barra.y(),
                                          W - barra.width() - 10 - 10 - 10,
                                          barra.height() + 10 + capa.height()));
    capa.move(barra.x(), barra.y() + barra.height() + 10);
}

void Form_Principal::layOutIcons(int W)
{
    libraryPage_->iconsFrame()->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                                      libraryPage_->filmList()->cells().Rows() >= 1);
    for (int i = 0; i < 2; ++i) {
        Label_Lista_Vazia[i]->move(
            (libraryPage_->iconsFrame()->width() - Label_Lista_Vazia[i]->width()) / 2, 100);
        Label_Clique_Aqui[i]->move(
            (libraryPage_->iconsFrame()->width() - Label_Clique_Aqui[i]->width()) / 2,
            Label_Lista_Vazia[i]->y() + Label_Lista_Vazia[i]->height() + 4);
    }
}

void Form_Principal::layOutGallery(int W)
{
    libraryPage_->galleryFrame()->place(QRect(1, pagesTop(), W - 2, pagesHeight()),
                                        libraryPage_->filmList()->cells().Rows() >= 1);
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
    Frame_Loja->setGeometry(0, pagesTop(), W, pagesHeight());
}
