/*
 * Paints a rectangle that lets the mouse through; an invalid colour, the default, skips its fill
 * or border.
 */
#include "main_window/FilledShape.h"

#include <QPainter>

FilledShape::FilledShape(QWidget *parent, QColor borda, QColor preenchimento)
    : QWidget(parent), borda_(borda), preenchimento_(preenchimento)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilledShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (preenchimento_.isValid())
        p.fillRect(rect(), preenchimento_);
    if (borda_.isValid()) {
        p.setPen(borda_);
        // Shrunk by one so the one-pixel pen's right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
