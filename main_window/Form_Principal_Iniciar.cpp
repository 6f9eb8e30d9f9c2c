// One-time layout at start-up: the tile templates of the icon and gallery
// views and the inside of the video club's panels. A resize moves none of it.
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"

namespace {

const Form_Skin &Loja()
{
    return Form_Skin::instance();
}

// Slide children are measured in points in the design; on screen they are
// pixels at 96 per inch.
int Pontos(double pontos)
{
    return qRound(pontos * 96.0 / 72.0);
}

void Contornos(const std::array<QWidget *, 4> &barras, QRect r)
{
    barras[0]->setGeometry(r.x(), r.y(), r.width(), 3);
    barras[1]->setGeometry(r.x(), r.y() + r.height(), r.width(), 3);
    barras[2]->setGeometry(r.x(), r.y(), 3, r.height());
    barras[3]->setGeometry(r.x() + r.width(), r.y(), 3, r.height());
}

} // namespace

void Form_Principal::Iniciando_Programa()
{
    Em_Reproducao = false;
    Cabecalho_Loja_Selecionado = 0;
    Pagina_Actual = 0;
    Loja_Carregada = false;

    // Icon tile template.
    const QSize icone = Loja().size("Icon_Sem_Capa");
    Janela_Icon_0->setGeometry(10, 10, icone.width(), icone.height());
    Label_Icon_0->setGeometry(Janela_Icon_0->x(), Janela_Icon_0->y() + Janela_Icon_0->height() + 3,
                              Janela_Icon_0->width() - 20, Label_Icon_0->height());
    Contornos(Contorno_Icon, Janela_Icon_0->geometry());

    // Gallery tile template.
    const QSize capa = Loja().size("Imagem_Cover_Art");
    Frame_Lista_Galeria->setGeometry(0, Frame_Lista_Galeria->y(), capa.width(),
                                     Frame_Lista_Galeria->height());
    Imagem_Cover_Art_0->setGeometry(20, 0, capa.width(), capa.height());
    Label_Cover_Art_0->setText(QString());
    Label_Cover_Art_0->setGeometry(Imagem_Cover_Art_0->x(),
                                   Imagem_Cover_Art_0->y() + Imagem_Cover_Art_0->height() + 10,
                                   Imagem_Cover_Art_0->width() - 50, Label_Cover_Art_0->height());
    Contornos(Contorno_Cover_Art, QRect(Imagem_Cover_Art_0->x(), 0, capa.width(), capa.height()));
    Espaco_Galeria = 20;
    Scroll_Frame_Galeria->setValue(0);

    // Club area and its three pages.
    Frame_Categorias->setGeometry(Frame_Categorias->x(), 0, Frame_Categorias->width(), 1100);
    for (auto [pagina, forma] :
         {std::pair{Frame_Home, Shape_Frame_Home},
          std::pair{Frame_Categoria_Selecionada, Shape_Frame_Categoria_Selecionada},
          std::pair{Frame_Filme_Selecionado, Shape_Frame_Filme_Selecionado}}) {
        pagina->resize(pagina->width(), Frame_Categorias->height() - 50);
        forma->setGeometry(0, 0, pagina->width(), pagina->height());
    }
    const int faixa_w = Separador_Home->width();
    Separador_Home->move(0, 18);
    Label_Home->move(faixa_w + 10, 24);
    Separador_Categoria_Selecionada->move(0, 18);
    Label_Categoria_Selecionada->move(faixa_w + 10, 24);
    Separador_Filme_Selecionado->move(0, Separador_Categoria_Selecionada->y());
    Label_Filme_Selecionado->move(faixa_w + 10, Label_Categoria_Selecionada->y());
    // The headings are 23 pixels high in their font, whatever their text.
    for (QLabel *l : {Label_Home, Label_Categoria_Selecionada, Label_Filme_Selecionado})
        l->resize(l->width(), 23);

    // Featured page: the carousel.
    const int altura_slide = Loja().height("Picture_Categoria_Selecionada");
    Frame_Intro_Slide->setGeometry(Label_Home->x(), Label_Home->y() + Label_Home->height() + 24,
                                   Frame_Home->width() - 2 * Label_Home->x(), altura_slide);
    for (int i = 0; i < 5; ++i) {
        Frame_Slide[i]->setGeometry(0, 0, Frame_Intro_Slide->width(), Frame_Intro_Slide->height());
        Imagem_Slide[i]->setGeometry(0, 0, Frame_Slide[0]->width(), Frame_Slide[0]->height());
        const int topo = Frame_Slide[i]->height() - Pontos(24.75) - Pontos(15);
        Botao_Saiba_Mais[i]->setGeometry(Botao_Saiba_Mais[i]->x(), topo,
                                         Botao_Saiba_Mais[i]->width(),
                                         Label_Saiba_Mais[i]->height() + Pontos(12));
        Label_Saiba_Mais[i]->move(Label_Saiba_Mais[i]->x(), topo + Pontos(6));
        Label_Saiba_Mais[i]->raise();
    }
    Shape_Nome_Filme_Slide->setGeometry(
        Frame_Intro_Slide->x(), Frame_Intro_Slide->y() + Frame_Intro_Slide->height() + 2,
        Frame_Intro_Slide->width(), Shape_Nome_Filme_Slide->height());
    const QRect faixa = Shape_Nome_Filme_Slide->geometry();
    Seta_Anterior->move(faixa.x() + 4, faixa.y() + (faixa.height() - Seta_Anterior->height()) / 2);
    Seta_Seguinte->move(faixa.x() + faixa.width() - Seta_Seguinte->width() - 4, Seta_Anterior->y());
    Label_Nome_Filme_Slide->setGeometry(
        faixa.x(), faixa.y() + (faixa.height() - Label_Nome_Filme_Slide->height()) / 2,
        faixa.width(), Label_Nome_Filme_Slide->height());
    const int bola_w = Imagem_Bola[0]->width();
    const int topo_bolas = faixa.y() + faixa.height() + 20;
    Imagem_Bola[2]->move((Frame_Home->width() - Imagem_Bola[2]->width()) / 2, topo_bolas);
    Imagem_Bola[1]->move(Imagem_Bola[2]->x() - bola_w - 10, topo_bolas);
    Imagem_Bola[0]->move(Imagem_Bola[1]->x() - bola_w - 10, topo_bolas);
    Imagem_Bola[3]->move(Imagem_Bola[2]->x() + bola_w + 10, topo_bolas);
    Imagem_Bola[4]->move(Imagem_Bola[3]->x() + bola_w + 10, topo_bolas);
    Imagem_Bola_Over->move(Imagem_Bola[0]->pos());
    Imagem_Bola_Over->raise();

    // Category result page: six tiles in two rows of three.
    const QSize tile = Loja().size("Picture_Resultado_Pesquisa");
    const int largura = Frame_Categoria_Selecionada->width();
    const int topo0 = Label_Categoria_Selecionada->y() + Label_Categoria_Selecionada->height() + 24;
    const int esquerda0 = Label_Categoria_Selecionada->x();
    const int direita =
        largura - tile.width() - (Separador_Categoria_Selecionada->x() + faixa_w + 10);
    const int centro = (largura - tile.width()) / 2;
    const int topo1 = topo0 + tile.height() + 70;
    const QPoint lugares[6] = {{esquerda0, topo0}, {centro, topo0}, {direita, topo0},
                               {esquerda0, topo1}, {centro, topo1}, {direita, topo1}};
    const QPixmap fundo = Loja().picture("Picture_Resultado_Pesquisa");
    for (int i = 0; i < 6; ++i) {
        Shape_Resultado_Pesquisa[i]->setGeometry(QRect(lugares[i], tile));
        Picture_Resultado_Pesquisa[i]->setGeometry(lugares[i].x() + 3, lugares[i].y() + 3,
                                                   tile.width() - 6, tile.height() - 6);
        Picture_Resultado_Pesquisa[i]->setPixmap(fundo);
        Label_Resultado_Pesquisa[i]->setGeometry(
            lugares[i].x(), tile.height() + lugares[i].y() + 10,
            Picture_Resultado_Pesquisa[i]->width(), Label_Resultado_Pesquisa[i]->height());
    }
    const int lado = Loja().height("Botao_Pagina");
    Botao_Pagina_0->setGeometry(
        Label_Resultado_Pesquisa[3]->x(),
        Label_Resultado_Pesquisa[3]->y() + Label_Resultado_Pesquisa[3]->height() + 50, lado, lado);
    Label_Pagina_0->setGeometry(Botao_Pagina_0->x(),
                                Botao_Pagina_0->y() + (lado - Label_Pagina_0->height()) / 2, lado,
                                Label_Pagina_0->height());
    for (QLabel *l : Label_Nenhum_Filme)
        l->move(Shape_Resultado_Pesquisa[0]->pos());

    // Film details page.
    QWidget *P = Picture_Filme_Selecionado;
    P->setGeometry(Label_Filme_Selecionado->x(),
                   Label_Filme_Selecionado->y() + Label_Filme_Selecionado->height() + 24,
                   Frame_Filme_Selecionado->width() - 2 * Label_Filme_Selecionado->x(),
                   altura_slide);
    Shape_Picture_Filme_Selecionado->setGeometry(0, 0, P->width(), P->height());
    const QSize calendario = Loja().size("Imagem_Calendario");
    Imagem_Calendario->setGeometry(P->width() - calendario.width() - 10, 0, calendario.width(),
                                   calendario.height());
    Shape_Calendario->setGeometry(0, 0, calendario.width(), calendario.height());
    Shape_Top_Calendario->setGeometry(0, 0, calendario.width(), Shape_Top_Calendario->height());
    int topo_calendario = 0;
    for (QLabel *l : Label_Calendario) {
        l->setGeometry(0, topo_calendario, calendario.width(), l->height());
        topo_calendario += l->height();
    }
    Text_Filme_Selecionado->setGeometry(P->x(), P->y() + P->height() + 16, P->width(),
                                        Text_Filme_Selecionado->height());
    Label_Voltar->move(P->x() + P->width() - Label_Voltar->width(),
                       Label_Filme_Selecionado->y() +
                           (Label_Filme_Selecionado->height() - Label_Voltar->height()) / 2);
    Botao_Assistir_Online->setGeometry(
        Text_Filme_Selecionado->x(),
        Text_Filme_Selecionado->y() + Text_Filme_Selecionado->height() + 10,
        10 + Image_Assistir_Online->width() + 10 + Label_Assistir_Online->width() + 10,
        Botao_Assistir_Online->height());
    const QRect placa = Botao_Assistir_Online->geometry();
    Image_Assistir_Online->move(placa.x() + 10,
                                placa.y() + (placa.height() - Image_Assistir_Online->height()) / 2);
    Label_Assistir_Online->move(Image_Assistir_Online->x() + Image_Assistir_Online->width() + 10,
                                placa.y() + (placa.height() - Label_Assistir_Online->height()) / 2);
    Botao_Like->setGeometry(placa.x() + placa.width() + 10, placa.y(),
                            10 + Image_Like->width() + 10 + Label_Like->width() + 10,
                            Botao_Like->height());
    Image_Like->move(Botao_Like->x() + 10, Image_Assistir_Online->y());
    Label_Like->move(Image_Like->x() + Image_Like->width() + 10, Label_Assistir_Online->y());
    for (QLabel *w : {Image_Assistir_Online, Label_Assistir_Online, Image_Like, Label_Like})
        w->raise();

    // The web view fills the club page; its two buttons take the place of
    // the library's first toolbar buttons.
    WebBrowser1->setGeometry(0, 0, Frame_Loja->width(), Frame_Loja->height());
    Botao_Stream[0]->move(Botao_Adicionar_Pasta->pos());
    Botao_Stream[1]->move(Botao_Stream[0]->x() + Botao_Stream[0]->width() + 10,
                          Botao_Adicionar_Pasta->y());

    Definir_Cor_Texto(Label_Cabecalho_Loja[0], Cor_Tema());
}
