// The layout pass: every bar, page, view and pop-up placed in pixels from the
// client size and the skin store's picture sizes. This file holds the pass
// and the regions that frame every page; the pages are in
// Form_Principal_Desenho_Paginas.cpp.
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/Pages/SearchBox.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

namespace {

// The smallest client size at which every box of the pass has a size of zero
// or more: below it the category list and the film list would invert.
constexpr int Altura_Minima_Desenho = 442;
constexpr int Largura_Minima_Desenho = 230;
// Where the window goes when it is too small to lay out (959 by 574 pixels).
constexpr int Largura_Recurso = 959;
constexpr int Altura_Recurso = 574;

} // namespace

int Form_Principal::pagesTop() const
{
    return Barra_Menu->y() + Barra_Menu->height();
}

int Form_Principal::pagesHeight() const
{
    return height() - titleBar_->height() - Barra_Menu->height() - Barra_Botoes->height();
}

void Form_Principal::Desenhar_Formulario()
{
    const int W = width();
    const int H = height();
    if (H < Altura_Minima_Desenho || W < Largura_Minima_Desenho) {
        // Too small to lay out: take the fallback size, whose resize runs the
        // pass again.
        resize(Largura_Recurso, Altura_Recurso);
        return;
    }
    if (layingOut_)
        return;
    layingOut_ = true;
    layOutTitleBar(W);
    Linha_Lateral_Esquerda->setGeometry(0, 0, 1, H);
    Linha_Lateral_Direita->setGeometry(W - 1, 0, 1, H);
    Barra_Menu->place(titleBar_->y() + titleBar_->height(), W);
    layOutPlayerBar(W, H);
    // The library page spans the window's full width: its list view's
    // margins are counted from the window's edge, the side lines included.
    libraryPage_->place(QRect(0, pagesTop(), W, pagesHeight()),
                        Form_Skin::instance().size("Image_Sem_Capa"));
    Barra_Menu->placeGroups();
    layOutTabs();
    resizeGrip_->place();
    layOutVideo(W);
    preferencesPage_->place(QRect(1, pagesTop(), W - 2, pagesHeight()));
    layOutClub(W);
    Posicionar_Frames();
    aboutPage_->place(QRect(1, pagesTop(), W - 2, pagesHeight()));
    Frame_Tema->place(Barra_Menu->themeButtonGeometry());
    layingOut_ = false;
}

void Form_Principal::layOutTitleBar(int W)
{
    titleBar_->place(W);
    // The search box is centred in the room below the window's buttons.
    const QSize pesquisa = Form_Skin::instance().size("Text_Pesquisa");
    const int botoes = titleBar_->buttonsBottom();
    Barra_Pesquisa->place(QRect(titleBar_->width() - pesquisa.width() - 6,
                                botoes + (titleBar_->height() - botoes - pesquisa.height()) / 2,
                                pesquisa.width(), pesquisa.height()));
    titleBar_->placeViewIcons(Barra_Pesquisa->x(), 16, Barra_Pesquisa->y());
}

void Form_Principal::layOutTabs()
{
    titleBar_->placeTabs(titleBar_->viewIconsLeft() - 4);
}

void Form_Principal::layOutPlayerBar(int W, int H)
{
    const int altura = Form_Skin::instance().height("Fundo_Barra_Botoes");
    Barra_Botoes->setGeometry(0, H - altura, W, altura);
    const int controlos = Video->layOutSeekBar(Barra_Botoes->size());
    Barra_Botoes->placeTransport(controlos);
    Clube->placeStatusLine(controlos);
    Barra_Botoes->placeRating(controlos);
    // The volume pop-up centred over the speaker button, standing on the bar.
    Video->placeVolumeBar(Barra_Botoes->muteGeometry().translated(Barra_Botoes->x(), 0),
                          Barra_Botoes->y());
}
