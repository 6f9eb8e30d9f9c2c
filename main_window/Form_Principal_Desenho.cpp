// The layout pass: every bar, page, view and pop-up placed in pixels from the
// client size and the skin store's picture sizes. This file holds the pass
// and the regions that frame every page; the pages are in
// Form_Principal_Desenho_Paginas.cpp.
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/PreferencesPage.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Video/Barra_Progresso.h"

#include <algorithm>
#include <vector>

namespace {

// The smallest client size at which every box of the pass has a size of zero
// or more: below it the category list and the film list would invert.
constexpr int Altura_Minima_Desenho = 442;
constexpr int Largura_Minima_Desenho = 230;
// Where the window goes when it is too small to lay out (959 by 574 pixels).
constexpr int Largura_Recurso = 959;
constexpr int Altura_Recurso = 574;

// The toolbar's margins at both ends, and the gaps between its buttons.
constexpr int Margem_Barra_Menu = 8;
constexpr int Intervalo_Botoes = 10;

// The widest bound on each button's width with which `buttons` fit in
// `room` (gaps included): the widest captions give way first, and alike.
int widthBound(const std::vector<controls::Q_Shape *> &buttons, int room)
{
    std::vector<int> widths;
    for (controls::Q_Shape *b : buttons)
        widths.push_back(b->contentWidth());
    std::sort(widths.begin(), widths.end());
    room -= int(widths.size()) * Intervalo_Botoes;
    int used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int left = int(widths.size() - i);
        if (used + widths[i] * left > room)
            return std::max(0, (room - used) / left);
        used += widths[i];
    }
    return QWIDGETSIZE_MAX;
}

void boundWidths(const std::vector<controls::Q_Shape *> &buttons, int bound)
{
    for (controls::Q_Shape *b : buttons) {
        b->setMaximumWidth(std::max(bound, b->leastWidth()));
        b->Ajustar_Botao();
    }
}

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
    if (a_desenhar_)
        return;
    a_desenhar_ = true;
    layOutTitleBar(W);
    Linha_Lateral_Esquerda->setGeometry(0, 0, 1, H);
    Linha_Lateral_Direita->setGeometry(W - 1, 0, 1, H);
    layOutMenuBar(W);
    layOutToolBar(W, H);
    libraryPage_->placeList(QRect(0, pagesTop(), W, pagesHeight()),
                            Form_Skin::instance().size("Image_Sem_Capa"));
    layOutMenuBarGroups();
    layOutTabs();
    Posicionar_Frames();
    resizeGrip_->place();
    layOutVideo(W);
    preferencesPage_->place(QRect(1, pagesTop(), W - 2, pagesHeight()));
    layOutClub(W);
    Posicionar_Frames();
    libraryPage_->editor()->layOut(QRect(1, pagesTop(), W - 2, pagesHeight()));
    layOutVolumeBar();
    aboutPage_->place(QRect(1, pagesTop(), W - 2, pagesHeight()));
    layOutTheme();
    layOutIcons(W);
    layOutGallery(W);
    libraryPage_->Reposicionar_Icons();
    a_desenhar_ = false;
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
    Icon_Visao[2]->move(Barra_Pesquisa->x() - Icon_Visao[2]->width() - 16, Barra_Pesquisa->y());
    Icon_Visao[1]->move(Icon_Visao[2]->x() - Icon_Visao[1]->width(), Barra_Pesquisa->y());
    Icon_Visao[0]->move(Icon_Visao[1]->x() - Icon_Visao[0]->width(), Barra_Pesquisa->y());
}

void Form_Principal::layOutTabs()
{
    titleBar_->placeTabs(Icon_Visao[0]->x() - 4);
}

void Form_Principal::layOutMenuBar(int W)
{
    Barra_Menu->setGeometry(1, titleBar_->y() + titleBar_->height(), W - 2,
                            Form_Skin::instance().height("Fundo_Barra_Menu"));
    Linha_Barra_Menu->setGeometry(0, Barra_Menu->height() - 1, Barra_Menu->width(), 1);
}

// Each page's buttons stand from the left, the skin and update buttons at
// the right on every page. When long captions would run one group under the
// other, the widest buttons give way (their captions elided, the whole text
// in their tips): first so that the right group fits beside every page's
// group, then each page's group in what is left.
void Form_Principal::layOutMenuBarGroups()
{
    using Buttons = std::vector<controls::Q_Shape *>;
    const int altura = Barra_Menu->height() - 16;
    const int topo = (Barra_Menu->height() - altura) / 2;
    const int room = Barra_Menu->width() - 2 * Margem_Barra_Menu + Intervalo_Botoes;
    const Buttons grupos[] = {
        {Botao_Adicionar_Pasta, Botao_Novo, Botao_Editar, Botao_Eliminar},
        {Botao_Ampliar, Botao_Ajustar},
        {Botao_Aplicar},
        {Botao_Ok, Botao_Cancelar},
        {Botao_Web},
        // Never shown: they give way to the others, never the others to them.
        {Botao_Solicitar, Botao_Recentes, Botao_Favoritos},
        // The web view's two buttons stand where the library's first buttons do.
        {Botao_Stream[0], Botao_Stream[1]},
    };
    Buttons direita{Botao_Tema};
    // The update button takes room only while the version check shows it.
    if (!Botao_Actualizar->isHidden())
        direita.push_back(Botao_Actualizar);
    int limite = QWIDGETSIZE_MAX;
    for (const Buttons &grupo : grupos) {
        if (grupo.front() == Botao_Solicitar || grupo.front() == Botao_Stream[0])
            continue;
        Buttons juntos = grupo;
        juntos.insert(juntos.end(), direita.begin(), direita.end());
        limite = std::min(limite, widthBound(juntos, room));
    }
    boundWidths(direita, limite);
    Botao_Actualizar->setMaximumWidth(Botao_Tema->maximumWidth());
    Botao_Actualizar->Ajustar_Botao();
    int livre = room;
    for (controls::Q_Shape *b : direita)
        livre -= b->width() + Intervalo_Botoes;
    for (const Buttons &grupo : grupos) {
        boundWidths(grupo, widthBound(grupo, livre));
        int esquerda = Margem_Barra_Menu;
        for (controls::Q_Shape *b : grupo) {
            b->setGeometry(esquerda, topo, b->width(), altura);
            esquerda = b->x() + b->width() + Intervalo_Botoes;
        }
    }
    Botao_Tema->setGeometry(Barra_Menu->width() - Botao_Tema->width() - Margem_Barra_Menu, topo,
                            Botao_Tema->width(), altura);
    Botao_Actualizar->setGeometry(Botao_Tema->x() - Botao_Actualizar->width() - Intervalo_Botoes,
                                  topo, Botao_Actualizar->width(), altura);
}

void Form_Principal::layOutTheme()
{
    Frame_Tema->setGeometry(Barra_Menu->x() + Botao_Tema->x(),
                            Barra_Menu->y() + Botao_Tema->y() + Botao_Tema->height() - 2,
                            Botao_Tema->width(), Frame_Tema->height());
    Shape_Frame_Tema->setGeometry(0, -1, Frame_Tema->width(), Frame_Tema->height() + 1);
    Linha_Frame_Tema->setGeometry(8, 2, qMax(0, Frame_Tema->width() - 16 - 8), 1);
    Pic_Frame_Tema[0]->move(8, 23);
    for (int i = 1; i < 4; ++i)
        Pic_Frame_Tema[i]->move(8,
                                Pic_Frame_Tema[i - 1]->y() + Pic_Frame_Tema[i - 1]->height() + 10);
    for (int i = 0; i < 4; ++i)
        Label_Frame_Tema[i]->move(
            Pic_Frame_Tema[i]->x() + Pic_Frame_Tema[i]->width() + 6,
            Pic_Frame_Tema[i]->y() +
                (Pic_Frame_Tema[i]->height() - Label_Frame_Tema[i]->height()) / 2);
}

void Form_Principal::layOutToolBar(int W, int H)
{
    const int altura = Form_Skin::instance().height("Fundo_Barra_Botoes");
    Barra_Botoes->setGeometry(0, H - altura, W, altura);
    Barra_Progresso->setGeometry(0, 0, Barra_Botoes->width(), ::Barra_Progresso::Altura);
    auto centrar = [&](QWidget *w) {
        return Barra_Progresso->y() + Barra_Progresso->height() +
               (Barra_Botoes->height() - Barra_Progresso->height() - w->height()) / 2;
    };
    const int controlos = Barra_Progresso->y() + Barra_Progresso->height();
    Barra_Botoes->placeTransport(controlos);
    Tempo_Estimado->move(26, centrar(Tempo_Estimado));
    Label_Duracao->move(Tempo_Estimado->x() + Tempo_Estimado->width(), Tempo_Estimado->y());
    Label_Video_Stream->move(26, centrar(Label_Video_Stream));
    Barra_Botoes->placeRating(controlos);
}

void Form_Principal::layOutVolumeBar()
{
    // Centred over the speaker button, standing on the player bar; the
    // pop-up lays out its own inside.
    const QRect mudo = Barra_Botoes->muteGeometry();
    Barra_Volume->move(mudo.x() + (mudo.width() - Barra_Volume->width()) / 2,
                       Barra_Botoes->y() - Barra_Volume->height());
}
