#include "main_window/Pages/GalleryFrame.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/MouseHooks.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include <QScrollBar>

using namespace widget_making;

GalleryFrame::GalleryFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Galeria"));
    setBackgroundColor(this, window_colours::kWindowBack);
    Frame_Lista_Galeria = makePanel(this, "Frame_Lista_Galeria", window_colours::kWindowBack);
    Scroll_Frame_Galeria = named(new QScrollBar(Qt::Horizontal, this), "Scroll_Frame_Galeria");
    Scroll_Frame_Galeria->resize(Scroll_Frame_Galeria->width(), 20);
    Scroll_Frame_Galeria->hide();
    Imagem_Cover_Art_0 =
        makePicture(Frame_Lista_Galeria, "Imagem_Cover_Art(0)", skinPicture("Imagem_Cover_Art"));
    Imagem_Cover_Art_0->setScaledContents(true);
    Label_Cover_Art_0 = makeCaption(Frame_Lista_Galeria, "Label_Cover_Art(0)");
    Label_Cover_Art_0->resize(Label_Cover_Art_0->width(), 14);
    for (QWidget *&w : Contorno_Cover_Art)
        w = makePanel(Frame_Lista_Galeria, "Contorno_Cover_Art", window_colours::kPinkAccent);
    Label_Lista_Vazia = makeCaption(this, "Label_Lista_Vazia", QColor(0x80, 0x80, 0x80), 14);
    Label_Lista_Vazia->setObjectName(QStringLiteral("Label_Lista_Vazia(1)"));
    Label_Clique_Aqui = makeCaption(this, "Label_Clique_Aqui", QColor(0x99, 0x99, 0x99));
    Label_Clique_Aqui->setObjectName(QStringLiteral("Label_Clique_Aqui(1)"));
    // The tile templates stay hidden until the view fills them with films.
    Imagem_Cover_Art_0->hide();
    Label_Cover_Art_0->hide();
    for (QWidget *w : Contorno_Cover_Art)
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(this), Frame_Lista_Galeria,
                       static_cast<QWidget *>(Label_Cover_Art_0)})
        onMouse(w, MouseEvent::Clicked, [this] { Q_EMIT clicked(); });
    hide();
}

void GalleryFrame::place(const QRect &area, bool hasTiles)
{
    setGeometry(area);
    Scroll_Frame_Galeria->setGeometry(0, height() - Scroll_Frame_Galeria->height(), width(),
                                      Scroll_Frame_Galeria->height());
    const int altura =
        Label_Cover_Art_0->height() + Form_Skin::instance().height("Imagem_Cover_Art") + 20;
    Frame_Lista_Galeria->setGeometry(Frame_Lista_Galeria->x(), (height() - altura) / 2,
                                     Frame_Lista_Galeria->width(), altura);
    // A strip narrower than the page needs no scrolling.
    if (hasTiles)
        Scroll_Frame_Galeria->setMaximum(qMax(0, Frame_Lista_Galeria->width() - width()));
    Scroll_Frame_Galeria->setVisible(Frame_Lista_Galeria->width() > width());
}

void GalleryFrame::placeTemplates(const QSize &capa)
{
    Frame_Lista_Galeria->setGeometry(0, Frame_Lista_Galeria->y(), capa.width(),
                                     Frame_Lista_Galeria->height());
    Imagem_Cover_Art_0->setGeometry(20, 0, capa.width(), capa.height());
    Label_Cover_Art_0->setText(QString());
    Label_Cover_Art_0->setGeometry(Imagem_Cover_Art_0->x(),
                                   Imagem_Cover_Art_0->y() + Imagem_Cover_Art_0->height() + 10,
                                   Imagem_Cover_Art_0->width() - 50, Label_Cover_Art_0->height());
    const QRect r(Imagem_Cover_Art_0->x(), 0, capa.width(), capa.height());
    Contorno_Cover_Art[0]->setGeometry(r.x(), r.y(), r.width(), 3);
    Contorno_Cover_Art[1]->setGeometry(r.x(), r.y() + r.height(), r.width(), 3);
    Contorno_Cover_Art[2]->setGeometry(r.x(), r.y(), 3, r.height());
    Contorno_Cover_Art[3]->setGeometry(r.x() + r.width(), r.y(), 3, r.height());
    Scroll_Frame_Galeria->setValue(0);
}

void GalleryFrame::setAccent(const QColor &colour)
{
    for (QWidget *w : Contorno_Cover_Art)
        setBackgroundColor(w, colour);
}

library::TileViewControls GalleryFrame::controls(QWidget *iconsEmpty, QWidget *iconsClickHere) const
{
    return {const_cast<GalleryFrame *>(this),
            Frame_Lista_Galeria,
            Scroll_Frame_Galeria,
            Imagem_Cover_Art_0,
            Label_Cover_Art_0,
            Contorno_Cover_Art,
            {iconsEmpty, Label_Lista_Vazia},
            {iconsClickHere, Label_Clique_Aqui}};
}
