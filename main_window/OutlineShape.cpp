/*
 * Paints an optional fill and a one-pixel border over the whole widget, and lets mouse events pass
 * through to what lies beneath.
 */
#include "main_window/OutlineShape.h"

#include <QPainter>

Forma::Forma(QWidget *parent, QColor borda, QColor preenchimento)
    : QWidget(parent), borda_(borda), preenchimento_(preenchimento)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Forma::setColors(QColor borda, QColor preenchimento)
{
    borda_ = borda;
    preenchimento_ = preenchimento;
    update();
}

void Forma::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (preenchimento_.isValid())
        p.fillRect(rect(), preenchimento_);
    if (borda_.isValid()) {
        p.setPen(borda_);
        // The rect is shrunk by one pixel right and down so the pen's outline stays inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
