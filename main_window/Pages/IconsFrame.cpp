#include "main_window/Pages/IconsFrame.h"

#include "main_window/MouseHooks.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include <QScrollBar>

using namespace widget_making;

IconsFrame::IconsFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Icons"));
    setBackgroundColor(this, window_colours::kWindowBack);
    Frame_Lista_Icons = makePanel(this, "Frame_Lista_Icons", window_colours::kWindowBack);
    Scroll_Lista_Icons = named(new QScrollBar(Qt::Vertical, this), "Scroll_Lista_Icons");
    Scroll_Lista_Icons->resize(20, Scroll_Lista_Icons->height());
    Scroll_Lista_Icons->hide();
    Janela_Icon_0 = makePicture(Frame_Lista_Icons, "Janela_Icon(0)", skinPicture("Icon_Sem_Capa"));
    Janela_Icon_0->setScaledContents(true);
    Label_Icon_0 = makeCaption(Frame_Lista_Icons, "Label_Icon(0)");
    for (QWidget *&w : Contorno_Icon)
        w = makePanel(Frame_Lista_Icons, "Contorno_Icon", window_colours::kPinkAccent);
    Label_Lista_Vazia = makeCaption(this, "Label_Lista_Vazia", QColor(0x80, 0x80, 0x80), 14);
    Label_Lista_Vazia->setObjectName(QStringLiteral("Label_Lista_Vazia(0)"));
    Label_Clique_Aqui = makeCaption(this, "Label_Clique_Aqui", QColor(0x99, 0x99, 0x99));
    Label_Clique_Aqui->setObjectName(QStringLiteral("Label_Clique_Aqui(0)"));
    // The tile templates stay hidden until the view fills them with films.
    Janela_Icon_0->hide();
    Label_Icon_0->hide();
    for (QWidget *w : Contorno_Icon)
        w->hide();
    for (QWidget *w :
         {static_cast<QWidget *>(this), Frame_Lista_Icons, static_cast<QWidget *>(Label_Icon_0)})
        onMouse(w, MouseEvent::Clicked, [this] { Q_EMIT clicked(); });
    hide();
}

void IconsFrame::place(const QRect &area, bool hasTiles)
{
    setGeometry(area);
    Scroll_Lista_Icons->setGeometry(width() - Scroll_Lista_Icons->width(), 0,
                                    Scroll_Lista_Icons->width(), height());
    Frame_Lista_Icons->setGeometry(0, 0, width() - Scroll_Lista_Icons->width(),
                                   Frame_Lista_Icons->height());
    // A strip smaller than the page needs no scrolling.
    if (hasTiles)
        Scroll_Lista_Icons->setMaximum(qMax(0, Frame_Lista_Icons->height() - height()));
    Scroll_Lista_Icons->setVisible(Frame_Lista_Icons->height() > height());
}

void IconsFrame::placeTemplates(const QSize &tileSize)
{
    Janela_Icon_0->setGeometry(10, 10, tileSize.width(), tileSize.height());
    Label_Icon_0->setGeometry(Janela_Icon_0->x(), Janela_Icon_0->y() + Janela_Icon_0->height() + 3,
                              Janela_Icon_0->width() - 20, Label_Icon_0->height());
    const QRect r = Janela_Icon_0->geometry();
    Contorno_Icon[0]->setGeometry(r.x(), r.y(), r.width(), 3);
    Contorno_Icon[1]->setGeometry(r.x(), r.y() + r.height(), r.width(), 3);
    Contorno_Icon[2]->setGeometry(r.x(), r.y(), 3, r.height());
    Contorno_Icon[3]->setGeometry(r.x() + r.width(), r.y(), 3, r.height());
}

void IconsFrame::setAccent(const QColor &colour)
{
    for (QWidget *w : Contorno_Icon)
        setBackgroundColor(w, colour);
}

library::TileViewControls IconsFrame::controls(QWidget *galleryEmpty,
                                               QWidget *galleryClickHere) const
{
    return {const_cast<IconsFrame *>(this),
            Frame_Lista_Icons,
            Scroll_Lista_Icons,
            Janela_Icon_0,
            Label_Icon_0,
            Contorno_Icon,
            {Label_Lista_Vazia, galleryEmpty},
            {Label_Clique_Aqui, galleryClickHere}};
}
