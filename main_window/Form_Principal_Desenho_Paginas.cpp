// The layout pass, page by page: library list area, icon view, gallery,
// video page, video club and Preferences (the editor page is laid out by
// the record editor, main_window/RecordEditor/, the About page by itself).
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Video/VideoScreen.h"

#include <cmath>

namespace {

// A scroll range never goes below zero: a strip smaller than its view needs
// no scrolling.
int scrollMaximum(int conteudo, int vista)
{
    return qMax(0, conteudo - vista);
}

} // namespace

void Form_Principal::layOutList(int W, int H)
{
    const QSize capa = Form_Skin::instance().size("Image_Sem_Capa");
    Frame_Capa->resize(capa);
    const int largura_barra = 200;
    const int altura_barra = H - Barra_ControlBox->height() - Barra_Menu->height() -
                             Barra_Botoes->height() - Frame_Capa->height() - 10 - 20 - 20;
    Barra_Lateral->setGeometry(11, Barra_Menu->y() + Barra_Menu->height() + 20, largura_barra,
                               altura_barra);
    Shape_Lista->setGeometry(0, 0, Barra_Lateral->width(), Barra_Lateral->height());
    Lista_Categorias->setGeometry(2, 2, Barra_Lateral->width() - 4, Barra_Lateral->height() - 4);
    Frame_Centro->setGeometry(Barra_Lateral->x() + Barra_Lateral->width() + 10, Barra_Lateral->y(),
                              W - Barra_Lateral->width() - 10 - 10 - 10,
                              Barra_Lateral->height() + 10 + Frame_Capa->height());
    Shape_Centro->setGeometry(0, 0, Frame_Centro->width(), Frame_Centro->height());
    Lista_Filmes->setGeometry(2, 2, Frame_Centro->width() - 4, Frame_Centro->height() - 4);
    Frame_Capa->move(Barra_Lateral->x(), Barra_Lateral->y() + Barra_Lateral->height() + 10);
    Shape_Capa->setGeometry(0, 0, Frame_Capa->width(), Frame_Capa->height());
    Imagem_Capa->setGeometry(0, 0, Frame_Capa->width(), Frame_Capa->height());
}

void Form_Principal::layOutIcons(int W)
{
    Frame_Icons->setGeometry(1, pagesTop(), W - 2, pagesHeight());
    for (int i = 0; i < 2; ++i) {
        Label_Lista_Vazia[i]->move((Frame_Icons->width() - Label_Lista_Vazia[i]->width()) / 2, 100);
        Label_Clique_Aqui[i]->move((Frame_Icons->width() - Label_Clique_Aqui[i]->width()) / 2,
                                   Label_Lista_Vazia[i]->y() + Label_Lista_Vazia[i]->height() + 4);
    }
    Scroll_Lista_Icons->setGeometry(Frame_Icons->width() - Scroll_Lista_Icons->width(), 0,
                                    Scroll_Lista_Icons->width(), Frame_Icons->height());
    Frame_Lista_Icons->setGeometry(0, 0, Frame_Icons->width() - Scroll_Lista_Icons->width(),
                                   Frame_Lista_Icons->height());
    if (Lista_Filmes->cells().Rows() >= 1)
        Scroll_Lista_Icons->setMaximum(
            scrollMaximum(Frame_Lista_Icons->height(), Frame_Icons->height()));
    Scroll_Lista_Icons->setVisible(Frame_Lista_Icons->height() > Frame_Icons->height());
}

void Form_Principal::layOutGallery(int W)
{
    Frame_Galeria->setGeometry(1, pagesTop(), W - 2, pagesHeight());
    Scroll_Frame_Galeria->setGeometry(0, Frame_Galeria->height() - Scroll_Frame_Galeria->height(),
                                      Frame_Galeria->width(), Scroll_Frame_Galeria->height());
    const int altura =
        Label_Cover_Art_0->height() + Form_Skin::instance().height("Imagem_Cover_Art") + 20;
    Frame_Lista_Galeria->setGeometry(Frame_Lista_Galeria->x(),
                                     (Frame_Galeria->height() - altura) / 2,
                                     Frame_Lista_Galeria->width(), altura);
    if (Lista_Filmes->cells().Rows() >= 1)
        Scroll_Frame_Galeria->setMaximum(
            scrollMaximum(Frame_Lista_Galeria->width(), Frame_Galeria->width()));
    Scroll_Frame_Galeria->setVisible(Frame_Lista_Galeria->width() > Frame_Galeria->width());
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

void Form_Principal::layOutPreferences(int W)
{
    Frame_Preferencias->setGeometry(1, pagesTop(), W - 2, pagesHeight());
    Frame_Informacao->setGeometry(0, 0, Frame_Preferencias->width(),
                                  Form_Skin::instance().height("Botao_Normal"));
    Shape_Informacao->setGeometry(-1, -1, Frame_Informacao->width() + 2,
                                  Frame_Informacao->height() + 1);
    Image_Informacao->move(8, (Frame_Informacao->height() - Image_Informacao->height()) / 2);
    Label_Informacao->move(Image_Informacao->x() + Image_Informacao->width() + 6,
                           (Frame_Informacao->height() - Label_Informacao->height()) / 2);
    Close_Informacao->move(Frame_Informacao->width() - Close_Informacao->width() - 10,
                           (Frame_Informacao->height() - Close_Informacao->height()) / 2);
    widget_making::Desenhar_Caixa_de_Texto(Caixa_Lingua);
    widget_making::Desenhar_Caixa_de_Texto(Caixa_Localizacao_BD);

    const int esquerda = 30;
    Label_Frame_Preferencias->move(esquerda, 30);
    auto abaixo = [&](QWidget *w, QWidget *anterior, int espaco) {
        w->move(esquerda, anterior->y() + anterior->height() + espaco);
    };
    abaixo(Label_Idioma_Programa, Label_Frame_Preferencias, 20);
    abaixo(Caixa_Lingua.barra, Label_Idioma_Programa, 3);
    abaixo(Label_Localizacao_BD, Caixa_Lingua.barra, 20);
    abaixo(Caixa_Localizacao_BD.barra, Label_Localizacao_BD, 3);
    Botao_Copia_Seguranca->resize(Form_Skin::instance().size("Botao_Normal_2"));
    abaixo(Botao_Copia_Seguranca, Caixa_Localizacao_BD.barra, 6);
    Botao_Reset->setGeometry(Caixa_Localizacao_BD.barra->x() + Caixa_Localizacao_BD.barra->width() -
                                 Form_Skin::instance().width("Botao_Normal_2"),
                             Botao_Copia_Seguranca->y(),
                             Form_Skin::instance().width("Botao_Normal_2"),
                             Form_Skin::instance().height("Botao_Normal_2"));
    abaixo(Check_Actualizacoes, Botao_Copia_Seguranca, 30);
    Pic_Actualizacoes->setGeometry(
        QRect(Check_Actualizacoes->pos(), Form_Skin::instance().size("Check_Normal")));
    abaixo(Label_Posicionar_Barra, Check_Actualizacoes, 30);
    abaixo(Opcao_Esquerda, Label_Posicionar_Barra, 8);
    Pic_Esquerda->setGeometry(
        QRect(Opcao_Esquerda->pos(), Form_Skin::instance().size("Opcao_Normal")));
    abaixo(Opcao_Direita, Pic_Esquerda, 8);
    Pic_Direita->setGeometry(
        QRect(Opcao_Direita->pos(), Form_Skin::instance().size("Opcao_Normal")));
    // The pictures stand on the boxes' own (invisible) indicators.
    for (auto [caixa, imagem] :
         {std::pair<QWidget *, QLabel *>{Check_Actualizacoes, Pic_Actualizacoes},
          std::pair<QWidget *, QLabel *>{Opcao_Esquerda, Pic_Esquerda},
          std::pair<QWidget *, QLabel *>{Opcao_Direita, Pic_Direita}}) {
        imagem->move(imagem->x(), caixa->y() + (caixa->height() - imagem->height()) / 2);
    }

    const QRect barra = Caixa_Lingua.barra->geometry();
    Seta_Lingua->setGeometry(barra.width() - Form_Skin::instance().width("Seta_Combo") - 1 - 1, 1,
                             Form_Skin::instance().width("Seta_Combo"), barra.height() - 2);
    Lista_Linguas->setGeometry(barra.x(), barra.y() + barra.height(), barra.width(),
                               Lista_Linguas->height());
}
