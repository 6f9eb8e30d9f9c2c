// One-time layout at start-up: the tile templates of the icon and gallery
// views and the club browser's toolbar buttons. A resize moves none of it.
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"

namespace {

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
    Loja_Carregada = false;

    // Icon tile template.
    Frame_Icons->placeTemplates(Form_Skin::instance().size("Icon_Sem_Capa"));

    // Gallery tile template.
    const QSize capa = Form_Skin::instance().size("Imagem_Cover_Art");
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

    // The club browser's two buttons take the place of the library's first
    // toolbar buttons.
    Botao_Stream[0]->move(Botao_Adicionar_Pasta->pos());
    Botao_Stream[1]->move(Botao_Stream[0]->x() + Botao_Stream[0]->width() + 10,
                          Botao_Adicionar_Pasta->y());
}
