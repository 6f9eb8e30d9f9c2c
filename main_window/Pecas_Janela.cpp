/*
 * Provides the window's shared drawing and event helpers: a mouse-transparent painted rectangle, a
 * check box whose clicks give only two states, palette and caption helpers, mouse hooks and
 * pictures drawn in code. Ligar_Rato attaches mouse handlers to a widget as event filters, and a
 * per-widget filter installed first stops labels and bare panels from passing the events on to
 * their parents. The Desenhos functions paint each picture on a transparent pixmap.
 */
#include "main_window/Pecas_Janela.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// ---------------------------------------------------------------- Forma

Forma::Forma(QWidget *parent, QColor borda, QColor preenchimento)
    : QWidget(parent), borda_(borda), preenchimento_(preenchimento)
{
    // Mouse events pass through the shape to the widgets under it, so an outline never steals a
    // click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Forma::Definir_Cores(QColor borda, QColor preenchimento)
{
    borda_ = borda;
    preenchimento_ = preenchimento;
    update();
}

void Forma::paintEvent(QPaintEvent *)
{
    // An invalid colour skips its step, so a shape can be fill only, border only or neither.
    QPainter p(this);
    if (preenchimento_.isValid())
        p.fillRect(rect(), preenchimento_);
    if (borda_.isValid()) {
        p.setPen(borda_);
        // The rectangle is shrunk by one pixel so the one-pixel border lies fully inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// ---------------------------------------------------------------- check box

void Caixa_Dois_Estados::nextCheckState()
{
    // A click from the dimmed partial state goes to unchecked, as from checked; only unchecked
    // leads to checked.
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

// ---------------------------------------------------------------- colours

void Definir_Cor_Fundo(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, cor);
    w->setPalette(pal);
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

QColor Cor_Fundo(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

void Definir_Cor_Texto(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    // Both roles are set because labels paint with WindowText and text boxes with Text.
    pal.setColor(QPalette::WindowText, cor);
    pal.setColor(QPalette::Text, cor);
    w->setPalette(pal);
}

QColor Cor_Texto(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

void Definir_Texto(QLabel *label, const QString &texto)
{
    label->setText(texto);
    label->adjustSize();
    // An empty caption takes no room: formulas chained on its width close up.
    if (texto.isEmpty())
        label->resize(0, label->height());
}

// ---------------------------------------------------------------- events

namespace {

class Filtro_Rato : public QObject
{
public:
    // The filter is a child of the widget, so it is deleted along with it.
    Filtro_Rato(QWidget *w, Evento evento, std::function<void(QPoint, Qt::MouseButton)> fn)
        : QObject(w), evento_(evento), fn_(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(obj);
        const auto tipo = e->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease &&
            tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseMove)
            return false;
        auto *me = static_cast<QMouseEvent *>(e);
        switch (evento_) {
        case Evento::Clique:
            // A click counts only as a left-button release inside the widget, so pressing and then
            // dragging out before releasing fires nothing.
            if (tipo == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
                w->rect().contains(me->position().toPoint()))
                fn_(me->position().toPoint(), me->button());
            break;
        case Evento::Duplo_Clique:
            // The other kinds fire for any button; for a move, button() is Qt::NoButton.
            if (tipo == QEvent::MouseButtonDblClick)
                fn_(me->position().toPoint(), me->button());
            break;
        case Evento::Premir:
            if (tipo == QEvent::MouseButtonPress)
                fn_(me->position().toPoint(), me->button());
            break;
        case Evento::Mover:
            if (tipo == QEvent::MouseMove)
                fn_(me->position().toPoint(), me->button());
            break;
        case Evento::Largar:
            if (tipo == QEvent::MouseButtonRelease)
                fn_(me->position().toPoint(), me->button());
            break;
        }
        // The event always goes on, so the widget and the other filters still see it.
        return false;
    }

private:
    Evento evento_;
    std::function<void(QPoint, Qt::MouseButton)> fn_;
};

// The viewport of a text box or list is a bare QWidget too, but its mouse
// events belong to the box around it (caret, selection, copy).
bool E_Viewport(const QObject *obj)
{
    const auto *w = static_cast<const QWidget *>(obj);
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

// A label or a bare panel with handlers keeps its mouse events to itself, as
// a control does: a click must not also reach the panel behind it, whose
// click closes the pop-ups this one may just have opened, nor a move the
// panel whose move resets the hover colour this one has just set. Installed before
// the handlers, so it runs after them.
class Consumidor : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        const auto tipo = e->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease &&
            tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseMove)
            return false;
        // Labels always keep their mouse events, handlers or not.
        if (qobject_cast<QLabel *>(obj))
            return true;
        // The exact meta-object check matches a plain QWidget only; subclasses such as buttons and
        // text boxes fail it and pass their events on.
        return obj->metaObject() == &QWidget::staticMetaObject && !E_Viewport(obj);
    }
};

} // namespace

void Ligar_Rato(QWidget *w, Evento evento, std::function<void(QPoint, Qt::MouseButton)> fn)
{
    // Without tracking, moves would only arrive while a button is held.
    if (evento == Evento::Mover)
        w->setMouseTracking(true);
    // The property keeps it to one consumer per widget however many handlers are added; being
    // installed first, Qt calls it after the later filters.
    if (!w->property("quorlen_ligado").toBool()) {
        w->setProperty("quorlen_ligado", true);
        w->installEventFilter(new Consumidor(w));
    }
    w->installEventFilter(new Filtro_Rato(w, evento, std::move(fn)));
}

void Ligar(QWidget *w, Evento evento, std::function<void()> fn)
{
    // Drops the position and button for handlers that need neither.
    Ligar_Rato(w, evento, [fn = std::move(fn)](QPoint, Qt::MouseButton) { fn(); });
}

// ---------------------------------------------------------------- pictures

namespace Desenhos {

namespace {
QPixmap Vazio(int w, int h)
{
    QPixmap px(w, h);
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

QPixmap Botao_Leitor(char tipo)
{
    // The play 'p' and pause 'P' buttons are 36 px, 'm' is 24 px and anything else 28 px; for
    // example '<' gives 28 px with its centre c at 14.
    const int lado = (tipo == 'p' || tipo == 'P') ? 36 : (tipo == 'm' ? 24 : 28);
    QPixmap px = Vazio(lado, lado);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1.5));
    p.setBrush(Qt::NoBrush);
    const double c = lado / 2.0;
    if (tipo == 'p' || tipo == 'P')
        p.drawEllipse(QPointF(c, c), c - 1, c - 1);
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
    // Every other character, 'm' included, gets the speaker.
    default: // speaker
        f.moveTo(4, c - 3);
        f.lineTo(8, c - 3);
        f.lineTo(13, c - 7);
        f.lineTo(13, c + 7);
        f.lineTo(8, c + 3);
        f.lineTo(4, c + 3);
        f.closeSubpath();
        p.drawPath(f);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: each arc runs from -60 to +60 degrees, opening to
        // the right of the speaker.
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
    // The circle is inset half a pixel so its antialiased edge stays inside the 16 px pixmap.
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
        // With the 2 px pen the point shows as a round dot above the line.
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

QPixmap Logotipo()
{
    QPixmap px = Vazio(200, 200);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(20, 20, 160, 160));
    QPainterPath f;
    f.moveTo(80, 60);
    f.lineTo(140, 100);
    f.lineTo(80, 140);
    f.closeSubpath();
    p.fillPath(f, QColor(0x55, 0x55, 0x55));
    return px;
}

QPixmap Tema()
{
    // The four skins' accents as four dots.
    QPixmap px = Vazio(14, 14);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor acentos[4] = {QColor(0xED, 0x14, 0x49), QColor(0x00, 0xB0, 0xDF),
                               QColor(0x5B, 0xDD, 0x15), QColor(0xFF, 0x80, 0x00)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(acentos[i]);
        // i % 2 gives the column and i / 2 the row of a 2 by 2 grid: i = 3 puts the last dot at
        // 7.5, 7.5.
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
