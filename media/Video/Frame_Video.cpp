/*
 * Provides the black video area and the fullscreen strip button. Frame_Video owns a Wmp child,
 * hidden at first and kept over the whole frame, and a 200 x 200 logo re-centred on each resize.
 * It turns a left press followed by a release inside into Click, a double click into DoubleClick
 * and each pointer move into MouseMove. Botao_FullScreen is a fixed-size strip with a hand cursor
 * whose background is set through setStripColor; it uses the same press-then-release-inside rule
 * for Click and also emits MouseMove.
 */
#include "media/Video/Frame_Video.h"

#include "media/Video/Imagens_Video.h"
#include "media/Wmp/Wmp.h"
#include "platform/Text/PlainText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

Frame_Video::Frame_Video(QWidget *parent)
    : QWidget(parent), wmp_(new Wmp(this)), logo_(new platform::PlainLabel(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Tracking makes MouseMove fire even with no button held.
    setMouseTracking(true);

    logo_->setPixmap(Imagens_Video::Imagem(QStringLiteral("logo")));
    logo_->resize(200, 200);
    // The logo lets clicks through to the frame.
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    wmp_->hide();
}

void Frame_Video::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    wmp_->setGeometry(rect());
    logo_->move((width() - logo_->width()) / 2, (height() - logo_->height()) / 2);
}

void Frame_Video::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the flag, so its release gives no Click.
    pressionado_ = event->button() == Qt::LeftButton;
}

void Frame_Video::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the frame after a press gives no Click; the flag is reset either way.
    if (pressionado_ && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    pressionado_ = false;
}

void Frame_Video::mouseDoubleClickEvent(QMouseEvent *)
{
    // The double-click event replaces the second press, so the flag stays clear and the pair gives
    // one Click, then DoubleClick.
    Q_EMIT DoubleClick();
}

void Frame_Video::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT MouseMove();
}

Botao_FullScreen::Botao_FullScreen(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    resize(Largura, Altura);
    setAutoFillBackground(true);
    setStripColor(restColor());
}

void Botao_FullScreen::setStripColor(const QColor &cor)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, cor);
    setPalette(p);
}

void Botao_FullScreen::mousePressEvent(QMouseEvent *event)
{
    pressionado_ = event->button() == Qt::LeftButton;
}

void Botao_FullScreen::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clique = pressionado_ && rect().contains(event->position().toPoint());
    // The flag is cleared before emitting, so a slot sees the button already at rest.
    pressionado_ = false;
    if (clique)
        Q_EMIT Click();
}

void Botao_FullScreen::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT MouseMove();
}
