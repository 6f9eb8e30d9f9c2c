/*
 * Implements the seek bar: a grey track widget with two accent-coloured child boxes, the knob and
 * the played part. Both boxes are transparent to the mouse, so the bar alone decides from the
 * press position whether the knob is being dragged or the track was pressed. Position arithmetic
 * goes to Module_Video helpers fed with Geometria(); the bar moves its children and emits
 * seekRequested with a fraction, either on knob release or on a track press. The knob and played
 * part stay hidden until showKnob(true); while they are hidden, a press still ends in Click but
 * requests no seek. Any other child widget added to the bar is pushed behind them and made
 * transparent to the mouse.
 */
#include "media/Video/Barra_Progresso.h"

#include <QMouseEvent>
#include <QPalette>

namespace {

QWidget *Caixa(QWidget *parent, const QColor &cor)
{
    // The box is parented to the bar, so the bar deletes it.
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    // The bar itself takes every press, so that a press on the knob and one
    // on the bar can be told apart by position.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

} // namespace

Barra_Progresso::Barra_Progresso(QWidget *parent)
    : QWidget(parent), slide_(Caixa(this, QColor(0xE9, 0x1E, 0x63))),
      progresso_(Caixa(this, QColor(0xE9, 0x1E, 0x63)))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(106, 106, 106));
    setPalette(p);
    setFixedHeight(Altura);
    setCursor(Qt::PointingHandCursor);
    slide_->setGeometry(0, 0, Largura_Slide, Altura);
    slide_->raise(); // the knob lies in front of the played part
    // The played part starts 1 px wide at the left edge.
    progresso_->setGeometry(0, 0, 1, Altura);
    // Both boxes stay hidden until showKnob(true).
    slide_->hide();
    progresso_->hide();
}

// The helpers get a track that starts at 0 and is as long as the bar, plus the knob's current
// width, which is Largura_Slide as set in the constructor.
Module_Video::BarGeometry Barra_Progresso::Geometria() const
{
    // The track is stretched over the whole bar.
    return {0, width(), slide_->width()};
}

void Barra_Progresso::setKnobLeft(int left)
{
    slide_->move(left, 0);
}

void Barra_Progresso::setProgress(int left, int width)
{
    // A negative width is clamped to zero.
    progresso_->setGeometry(left, 0, std::max(0, width), Altura);
}

void Barra_Progresso::showKnob(bool visible)
{
    slide_->setVisible(visible);
    progresso_->setVisible(visible);
}

void Barra_Progresso::setThemeColor(const QColor &cor)
{
    // Only the knob and the played part are recoloured; the grey track keeps its colour.
    for (QWidget *w : {slide_, progresso_}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, cor);
        w->setPalette(p);
    }
}

void Barra_Progresso::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both boxes keep their widths and follow the bar's height.
    slide_->resize(slide_->width(), height());
    progresso_->resize(progresso_->width(), height());
}

// A picture that the window lays on the bar (a track template) goes behind
// the knob and the played part and lets the mouse through to the bar.
bool Barra_Progresso::event(QEvent *event)
{
    // ChildPolished arrives once a child has been added and polished. The knob and the played part
    // are exempt, since they must stay in front.
    if (event->type() == QEvent::ChildPolished) {
        auto *filho = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (filho && filho != slide_ && filho != progresso_) {
            filho->setAttribute(Qt::WA_TransparentForMouseEvents);
            filho->lower();
        }
    }
    return QWidget::event(event);
}

void Barra_Progresso::mousePressEvent(QMouseEvent *event)
{
    // Non-left presses are ignored and later produce no Click.
    if (event->button() != Qt::LeftButton)
        return;
    // This flag gates the release, so a release without a matching left press here emits nothing.
    pressionado_ = true;
    const QPointF p = event->position();
    // A press on the visible knob starts a drag with the offset inside the knob. For example, with
    // the knob at x 40 and a press at 43, the offset is 3. Any other press is a jump to the bar's
    // x.
    if (slide_->isVisible() && slide_->geometry().contains(p.toPoint()))
        Slide_MouseDown(p.x() - slide_->x());
    else
        Barra_Progresso_MouseDown(p.x());
}

void Barra_Progresso::mouseMoveEvent(QMouseEvent *event)
{
    // Without mouse tracking, moves arrive only while a button is held; they count only during a
    // knob drag.
    if (arrastar_)
        Slide_MouseMove(event->position().x() - slide_->x());
}

void Barra_Progresso::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressionado_)
        return;
    pressionado_ = false;
    // A knob drag emits its seek before Click; a track press has already emitted its seek at press
    // time.
    if (arrastar_)
        Slide_MouseUp();
    Q_EMIT Click();
}

void Barra_Progresso::Slide_MouseDown(double x)
{
    arrastar_ = true;
    // The grab offset is stored once and reused by every move of this drag.
    inicioArrastoX_ = Module_Video::roundTo16(x);
}

void Barra_Progresso::Slide_MouseMove(double x)
{
    // The new left comes from the geometry, the current left, the pointer offset and the grab
    // offset; the played part then grows to the knob's left edge.
    const int n = Module_Video::dragPosition(Geometria(), knobLeft(), x, inicioArrastoX_);
    setKnobLeft(n);
    progresso_->resize(knobLeft(), height());
}

void Barra_Progresso::Slide_MouseUp()
{
    arrastar_ = false;
    // The fraction is computed from where the knob was left, so the player hears of a drag only
    // here.
    const float f = Module_Video::seekFraction(Geometria(), knobLeft());
    Q_EMIT seekRequested(f);
    progresso_->resize(knobLeft(), height());
}

void Barra_Progresso::Barra_Progresso_MouseDown(double x)
{
    // With the knob hidden, a press only leads to Click at release.
    if (!slide_->isVisible())
        return;
    setKnobLeft(Module_Video::clickPosition(Geometria(), x));
    progresso_->resize(std::max(0, knobLeft()), height());
    // Clearing the drag flag makes the following release skip the knob-up path.
    arrastar_ = false;
    Q_EMIT seekRequested(Module_Video::seekFraction(Geometria(), knobLeft()));
    progresso_->resize(std::max(0, knobLeft()), height());
}
