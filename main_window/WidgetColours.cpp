/*
 * Colours are set and read through the widget palette: the Window role for backgrounds, WindowText
 * and Text for foregrounds, and Highlight for grid accents. Each reader queries the role its
 * setter wrote, so a value set is the value read back.
 */
#include "main_window/WidgetColours.h"

#include "main_window/GridControl.h"
#include "platform/Window/Colors.h"

void setBackgroundColor(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, cor);
    w->setPalette(pal);
    // Without auto-fill a plain widget does not paint its Window colour behind itself.
    w->setAutoFillBackground(true);
}

QColor backgroundColor(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

void setTextColor(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, cor);
    // Text is set as well because editable controls draw their text with that role.
    pal.setColor(QPalette::Text, cor);
    w->setPalette(pal);
}

QColor textColor(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

void setLabelText(QLabel *label, const QString &texto)
{
    label->setText(texto);
    label->adjustSize();
    // An empty caption takes no room: formulas chained on its width close up.
    if (texto.isEmpty())
        label->resize(0, label->height());
}

void setGridAccent(GridControl *g, const QColor &cor)
{
    // The grid's cells keep their own selection colour apart from the palette, so both are set.
    g->cells().setBackColorSel(platform::fromQColor(cor));
    QPalette pal = g->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive})
        pal.setColor(grupo, QPalette::Highlight, cor);
    g->setPalette(pal);
    g->update();
}
