/*
 * Builds and drives the volume pop-up: a dark 33 x 137 panel with a centred white number and, 5 px
 * below it, a 17 x 89 track. The track holds an accent-coloured level strip, a grey strip at the
 * top whose height the owner sets, and a light rounded knob. The strips and the knob ignore the
 * mouse, so an event filter on the track routes every press, move and release into the knob
 * handlers by testing the pointer against the knob's rect. The handlers only move the knob and
 * raise Verificar; the owner reads volumeKnobTop and applies it. The panel swallows clicks on
 * itself and starts hidden.
 */
#include "media/Video/Barra_Volume.h"

#include "media/Video/Module_Video.h"
#include "platform/Text/PlainText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

void paintBackground(QWidget *w, const QColor &cor)
{
    // Without auto-fill, a child widget does not paint its Window colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

// The knob: a rounded light bar across the track.
class VolumeKnob : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Inset by half a pixel so the antialiased edge stays inside the widget, with a corner radius
    // of 3.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0xF2, 0xF2));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
};

} // namespace

Barra_Volume::Barra_Volume(QWidget *parent)
    : QWidget(parent), label_(new platform::PlainLabel(this)), pista_(new QWidget(this)),
      percentagem_(new QWidget(pista_)), fundo_(new QWidget(pista_)), slide_(new VolumeKnob(pista_))
{
    paintBackground(this, QColor(25, 25, 25));
    resize(Tamanho);

    label_->setAlignment(Qt::AlignCenter);
    QPalette lp = label_->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(lp);
    QFont f = label_->font();
    f.setPixelSize(10);
    label_->setFont(f);
    // The height comes from sizeHint after the 10 px font is set, so the font must be applied
    // before this line.
    label_->setGeometry(0, 5, Tamanho.width(), label_->sizeHint().height());

    // Centres the track horizontally, (33 − 17) / 2 = 8, and places it 5 px below the label.
    pista_->setGeometry((Tamanho.width() - Tamanho_Pista.width()) / 2,
                        label_->y() + label_->height() + 5, Tamanho_Pista.width(),
                        Tamanho_Pista.height());
    // Mouse tracking lets moves without a button reach the filter, which drives the hover path.
    pista_->setMouseTracking(true);
    pista_->setCursor(Qt::PointingHandCursor);
    pista_->installEventFilter(this);

    // (17 − 7) / 2 = 5, so both strips are centred in the track.
    const int left = (Tamanho_Pista.width() - Largura_Fundo) / 2;
    paintBackground(percentagem_, QColor(0xE9, 0x1E, 0x63));
    percentagem_->setGeometry(left, 0, Largura_Fundo, Tamanho_Pista.height());
    paintBackground(fundo_, QColor(128, 128, 128));
    // The grey strip starts at zero height and, created after the level strip, paints over its top
    // part.
    fundo_->setGeometry(left, 0, Largura_Fundo, 0);
    slide_->setGeometry(QRect(QPoint(0, 0), Tamanho_Slide));
    // These children let events through, so every press, move and release lands on the track and
    // its filter.
    for (QWidget *w : {static_cast<QWidget *>(percentagem_), fundo_, slide_})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    slide_->raise();
    hide();
}

void Barra_Volume::setVolumeKnobTop(int top)
{
    slide_->move(0, top);
}

void Barra_Volume::setBackgroundHeight(int altura)
{
    // Negative heights are clamped to zero; the width never changes.
    fundo_->resize(Largura_Fundo, std::max(0, altura));
}

void Barra_Volume::setThemeColor(const QColor &cor)
{
    // Only the level strip takes the theme colour.
    paintBackground(percentagem_, cor);
}

// The track takes every mouse event so that a press on the knob (a drag)
// and one beside it (a jump) can be told apart by position.
bool Barra_Volume::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != pista_)
        return QWidget::eventFilter(watched, event);
    // Non-mouse events on the track fall through to the default handling.
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        // For example, with the knob top at y 40, a press at y 42 starts a drag with offset 2. A
        // press anywhere else jumps the knob to the pointer.
        if (slide_->geometry().contains(mouse->position().toPoint()))
            Slide_Som_MouseDown(mouse->position().y() - slide_->y());
        else
            Picture_Slide_Som_MouseDown(mouse->position().y());
        // Returning true consumes the event, so neither the track nor the panel handles it.
        return true;
    case QEvent::MouseMove:
        // Moves count during a drag or while hovering the knob; a hover without a drag only raises
        // Verificar.
        if (arrastar_ || slide_->geometry().contains(mouse->position().toPoint()))
            Slide_Som_MouseMove(mouse->position().y() - slide_->y());
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && arrastar_)
            Slide_Som_MouseUp();
        // A release is consumed even when no drag was under way.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Barra_Volume::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps the click from propagating to the parent.
    event->accept();
}

void Barra_Volume::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void Barra_Volume::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void Barra_Volume::Slide_Som_MouseDown(double y)
{
    arrastar_ = true;
    // The grab offset is stored once and reused by every move of this drag.
    inicioArrastoY_ = Module_Video::roundTo16(y);
}

void Barra_Volume::Slide_Som_MouseMove(double y)
{
    if (arrastar_) {
        // New top = current top + pointer offset − grab offset. For example, 40 + 7 − 2 = 45
        // before rounding; the result is then held between 0 and 89 − 6 = 83.
        int n = Module_Video::roundTo16(volumeKnobTop() + y - inicioArrastoY_);
        if (n < 0)
            n = 0;
        const int fundoMaximo = pista_->height() - slide_->height();
        if (fundoMaximo < n)
            n = fundoMaximo;
        setVolumeKnobTop(n);
    }
    // Hovering the knob re-applies its position too.
    Q_EMIT Verificar();
}

void Barra_Volume::Slide_Som_MouseUp()
{
    arrastar_ = false;
    Q_EMIT Verificar();
}

void Barra_Volume::Picture_Slide_Som_MouseDown(double y)
{
    // The jump sets the top from the rounded pointer y without starting a drag, so later moves
    // only hover.
    setVolumeKnobTop(Module_Video::roundTo16(y));
    Q_EMIT Verificar();
}
