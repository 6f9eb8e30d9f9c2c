/*
 * The window's small icons are drawn in code onto transparent pixmaps, each through a QPainter
 * that ends when its function returns. Every picture starts from Vazio, an empty transparent
 * pixmap of the given size. The badges share Emblema, which fills a circle and hands the painter,
 * already set to a white two-pixel pen, to a lambda that draws the sign. playerButtonPicture picks
 * both size and shape from one character, and any character it does not list gets the speaker.
 */
#include "main_window/WindowPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace Desenhos {

namespace {
QPixmap Vazio(int w, int h)
{
    QPixmap px(w, h);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    px.fill(Qt::transparent);
    return px;
}
} // namespace

QPixmap Lupa()
{
    QPixmap px = Vazio(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x66, 0x66, 0x66), 1.6));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    return px;
}

QPixmap playerButtonPicture(char tipo)
{
    // Play and pause get 36 pixels, 'm' gets 24, and every other character gets 28, including '<'
    // and '>'.
    const int lado = (tipo == 'p' || tipo == 'P') ? 36 : (tipo == 'm' ? 24 : 28);
    QPixmap px = Vazio(lado, lado);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1.5));
    p.setBrush(Qt::NoBrush);
    // c is the centre: at 36 pixels c = 18, so the play triangle spans x 14 to 25.
    const double c = lado / 2.0;
    if (tipo == 'p' || tipo == 'P')
        p.drawEllipse(QPointF(c, c), c - 1, c - 1);
    // From here on, shapes are filled and outlined in the same grey.
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    QPainterPath f;
    switch (tipo) {
    case 'p':
        f.moveTo(c - 4, c - 7);
        f.lineTo(c + 7, c);
        f.lineTo(c - 4, c + 7);
        f.closeSubpath();
        p.drawPath(f);
        break;
    case 'P':
        p.drawRect(QRectF(c - 6, c - 7, 4, 14));
        p.drawRect(QRectF(c + 2, c - 7, 4, 14));
        break;
    case '<':
        f.moveTo(c + 5, c - 6);
        f.lineTo(c - 3, c);
        f.lineTo(c + 5, c + 6);
        f.closeSubpath();
        p.drawPath(f);
        // The bar sits left of the triangle: at 28 pixels c = 14, the bar spans x 8 to 10 and the
        // triangle x 11 to 19.
        p.drawRect(QRectF(c - 6, c - 6, 2, 12));
        break;
    case '>':
        f.moveTo(c - 5, c - 6);
        f.lineTo(c + 3, c);
        f.lineTo(c - 5, c + 6);
        f.closeSubpath();
        p.drawPath(f);
        p.drawRect(QRectF(c + 4, c - 6, 2, 12));
        break;
    default: // speaker
        // The speaker uses fixed x coordinates from the left edge; only its y positions follow c.
        f.moveTo(4, c - 3);
        f.lineTo(8, c - 3);
        f.lineTo(13, c - 7);
        f.lineTo(13, c + 7);
        f.lineTo(8, c + 3);
        f.lineTo(4, c + 3);
        f.closeSubpath();
        p.drawPath(f);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: a start of -60 and a span of 120 give a 120-degree
        // arc opening to the right.
        p.drawArc(QRectF(12, c - 5, 6, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(12, c - 8, 10, 16), -60 * 16, 120 * 16);
        break;
    }
    return px;
}

namespace {
// A 16 x 16 round badge in `cor` with a white sign drawn by `sinal`.
QPixmap Emblema(const QColor &cor, const std::function<void(QPainter &)> &sinal)
{
    QPixmap px = Vazio(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    // The 15-pixel circle is set at 0.5 so its antialiased edge stays inside the 16-pixel pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2));
    sinal(p);
    return px;
}

} // namespace

QPixmap Informacao()
{
    return Emblema(QColor(0x33, 0x99, 0xFF), [](QPainter &p) {
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        // A point drawn with the two-pixel pen makes the dot above the stroke.
        p.drawPoint(QPointF(8, 4.2));
    });
}

QPixmap Erro()
{
    return Emblema(QColor(0xD9, 0x30, 0x25), [](QPainter &p) {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(5, 11), QPointF(11, 5));
    });
}

QPixmap Tema()
{
    // The four skins' accents as four dots.
    QPixmap px = Vazio(14, 14);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Same colours, in the same order, as the accents in window_colours.
    const QColor acentos[4] = {QColor(0xED, 0x14, 0x49), QColor(0x00, 0xB0, 0xDF),
                               QColor(0x5B, 0xDD, 0x15), QColor(0xFF, 0x80, 0x00)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(acentos[i]);
        // i % 2 picks the column and i / 2 the row, so the dots fill a 2 by 2 grid: i = 3 sits at
        // (7.5, 7.5).
        p.drawEllipse(QRectF(0.5 + (i % 2) * 7, 0.5 + (i / 2) * 7, 6, 6));
    }
    return px;
}

QPixmap Actualizar()
{
    // An arrow down onto a tray: a download.
    QPixmap px = Vazio(14, 14);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7, 1.5), QPointF(7, 9));
    p.drawPolyline(QPolygonF({QPointF(3.5, 5.8), QPointF(7, 9.3), QPointF(10.5, 5.8)}));
    p.drawPolyline(QPolygonF(
        {QPointF(1.5, 9.5), QPointF(1.5, 12.5), QPointF(12.5, 12.5), QPointF(12.5, 9.5)}));
    return px;
}

QPixmap Pega()
{
    QPixmap px = Vazio(7, 7);
    QPainter p(&px);
    p.setPen(QColor(0x99, 0x99, 0x99));
    for (int i = 0; i < 3; ++i)
        p.drawLine(6 - 2 * i, 6, 6, 6 - 2 * i);
    return px;
}

} // namespace Desenhos
