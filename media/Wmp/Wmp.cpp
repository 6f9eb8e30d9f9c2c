#include "media/Wmp/Wmp.h"

#include "media/Video/Module_Video.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVideoFrame>

#include <algorithm>
#include <cmath>

namespace {

void Pintar_Quadro(QPainter &p, const QRect &area, const QImage &quadro, const QRect &destino)
{
    p.fillRect(area, Qt::black);
    if (quadro.isNull() || destino.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, quadro);
}

// The player's own full-screen window: the picture alone; Esc or a double
// click closes it.
class Janela_Tela_Cheia : public QWidget
{
public:
    explicit Janela_Tela_Cheia(Wmp &wmp) : wmp_(wmp)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::BlankCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Pintar_Quadro(p, rect(), wmp_.currentFrame(), wmp_.pictureRect(size()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            Sair();
        else
            QWidget::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { Sair(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        unsetCursor(); // show the pointer again once the mouse moves
        QWidget::mouseMoveEvent(event);
    }

private:
    void Sair() { wmp_.setFullScreen(false); }

    Wmp &wmp_;
};

} // namespace

bool Wmp::Escolher_Backend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    return true;
}

Wmp::Wmp(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    player_.setAudioOutput(&audio_);
    player_.setVideoSink(&sink_);
    audio_.setVolume(volume_ / 100.0f);

    connect(&sink_, &QVideoSink::videoFrameChanged, this, &Wmp::onFrame);
    connect(&player_, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (seekable)
            applyPendingSeek();
    });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &Wmp::onStatusChanged);
    connect(&player_, &QMediaPlayer::errorOccurred, this, &Wmp::onError);
}

Wmp::~Wmp()
{
    player_.stop();
}

void Wmp::setURL(const QString &path)
{
    pendingSeekMs_.reset();
    errorReported_ = false;
    url_ = path;
    frame_ = QVideoFrame();
    image_ = QImage();
    imageStale_ = false;
    update();
    if (path.isEmpty()) {
        player_.stop();
        player_.setSource(QUrl());
        return;
    }
    // fromLocalFile keeps '#' and '?' as part of the file name.
    player_.setSource(QUrl::fromLocalFile(path));
    player_.play();
}

void Wmp::play()
{
    if (!url_.isEmpty())
        player_.play();
}

void Wmp::pause()
{
    player_.pause();
}

void Wmp::stop()
{
    pendingSeekMs_.reset();
    player_.stop();
}

double Wmp::currentPosition() const
{
    if (pendingSeekMs_)
        return *pendingSeekMs_ / 1000.0;
    return player_.position() / 1000.0;
}

void Wmp::setCurrentPosition(double seconds)
{
    if (url_.isEmpty() || !std::isfinite(seconds))
        return;
    const double antes = currentPosition();
    qint64 ms = std::llround(std::max(0.0, seconds) * 1000.0);
    if (player_.duration() > 0)
        ms = std::min(ms, player_.duration());
    pendingSeekMs_ = ms;
    if (player_.isSeekable())
        applyPendingSeek();
    Q_EMIT PositionChange(antes, ms / 1000.0);
}

void Wmp::applyPendingSeek()
{
    if (!pendingSeekMs_)
        return;
    qint64 ms = *pendingSeekMs_;
    pendingSeekMs_.reset();
    if (player_.duration() > 0)
        ms = std::min(ms, player_.duration());
    player_.setPosition(ms);
}

double Wmp::duration() const
{
    return url_.isEmpty() ? 0.0 : player_.duration() / 1000.0;
}

QString Wmp::durationString() const
{
    return Module_Video::Texto_Duracao(duration());
}

void Wmp::setVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    if (volume == volume_)
        return;
    volume_ = volume;
    audio_.setVolume(volume_ / 100.0f);
    Q_EMIT volumeChanged(volume_);
}

bool Wmp::mute() const
{
    return audio_.isMuted();
}

void Wmp::setMute(bool mute)
{
    audio_.setMuted(mute);
}

void Wmp::setStretchToFit(bool stretch)
{
    stretchToFit_ = stretch;
    update();
    if (fullScreenWindow_)
        fullScreenWindow_->update();
}

void Wmp::setFullScreen(bool fullScreen)
{
    if (fullScreen == this->fullScreen())
        return;
    // With no film open there is nothing to show: full screen would only
    // black out the whole screen, so the player refuses it, as it refuses
    // any request that needs a film.
    if (fullScreen && url_.isEmpty())
        return;
    if (fullScreen) {
        fullScreenWindow_ = std::make_unique<Janela_Tela_Cheia>(*this);
        QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen)
            fullScreenWindow_->setGeometry(screen->geometry());
        fullScreenWindow_->showFullScreen();
        fullScreenWindow_->activateWindow();
        fullScreenWindow_->setFocus(Qt::OtherFocusReason);
    } else {
        // Closed from its own key or mouse handler: the event loop deletes it.
        fullScreenWindow_->hide();
        fullScreenWindow_.release()->deleteLater();
    }
    Q_EMIT fullScreenChanged(fullScreen);
}

bool Wmp::isPlaying() const
{
    return player_.playbackState() == QMediaPlayer::PlayingState;
}

// Stretched: the picture fills the area, keeping its proportions; else it
// keeps the film's own size, centred, and shrinks only when the area is
// smaller.
QRect Wmp::pictureRect(const QSize &area) const
{
    const QSize natural = frame_.size();
    if (!frame_.isValid() || natural.isEmpty() || area.isEmpty())
        return {};
    const QSize bound = stretchToFit_ ? area : natural.boundedTo(area);
    const QSize shown = natural.scaled(bound, Qt::KeepAspectRatio);
    return {QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2),
            shown};
}

void Wmp::onFrame(const QVideoFrame &frame)
{
    if (url_.isEmpty() || !frame.isValid())
        return;
    frame_ = frame;
    imageStale_ = true;
    update();
    if (fullScreenWindow_)
        fullScreenWindow_->update();
}

const QImage &Wmp::currentFrame() const
{
    if (imageStale_) {
        imageStale_ = false;
        QImage image = frame_.toImage();
        if (!image.isNull())
            image_ = std::move(image);
    }
    return image_;
}

void Wmp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Pintar_Quadro(p, rect(), currentFrame(), pictureRect(size()));
}

void Wmp::onStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        Q_EMIT endOfMedia();
    else if (status == QMediaPlayer::InvalidMedia && !errorReported_ && !url_.isEmpty()) {
        errorReported_ = true;
        Q_EMIT mediaError(QStringLiteral("invalid media"));
    }
}

void Wmp::onError(QMediaPlayer::Error error, const QString &text)
{
    if (error == QMediaPlayer::NoError || url_.isEmpty() || errorReported_)
        return;
    errorReported_ = true;
    Q_EMIT mediaError(text);
}

void Wmp::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void Wmp::mouseReleaseEvent(QMouseEvent *event)
{
    if (pressed_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
}

void Wmp::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT MouseMove();
    QWidget::mouseMoveEvent(event);
}

void Wmp::mouseDoubleClickEvent(QMouseEvent *event)
{
    pressed_ = false; // the release that ends a double click is no click
    Q_EMIT DoubleClick();
    QWidget::mouseDoubleClickEvent(event);
}
