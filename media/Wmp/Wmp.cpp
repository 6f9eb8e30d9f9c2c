#include "media/Wmp/Wmp.h"

#include "media/Video/Module_Video.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

Wmp::Wmp(QWidget *parent) : QWidget(parent), video_(new QVideoWidget(this))
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMouseTracking(true);

    video_->setAspectRatioMode(Qt::KeepAspectRatio);
    video_->setMouseTracking(true);
    video_->installEventFilter(this);
    player_.setAudioOutput(&audio_);
    player_.setVideoOutput(video_);
    audio_.setVolume(volume_ / 100.0f);

    connect(&player_, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (seekable)
            applyPendingSeek();
    });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &Wmp::onStatusChanged);
    connect(&player_, &QMediaPlayer::errorOccurred, this, &Wmp::onError);
    // Queued: the sink raises this while holding the lock that videoSize() takes.
    connect(video_->videoSink(), &QVideoSink::videoSizeChanged, this, &Wmp::placeVideo,
            Qt::QueuedConnection);
    connect(video_, &QVideoWidget::fullScreenChanged, this, [this](bool on) {
        if (!on)
            placeVideo();
        Q_EMIT fullScreenChanged(on);
    });
}

Wmp::~Wmp()
{
    // Leave full screen first so the picture's window goes with us.
    if (video_->isFullScreen())
        video_->setFullScreen(false);
    player_.stop();
}

void Wmp::setURL(const QString &path)
{
    pendingSeekMs_.reset();
    errorReported_ = false;
    url_ = path;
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
    placeVideo();
}

bool Wmp::fullScreen() const
{
    return video_->isFullScreen();
}

void Wmp::setFullScreen(bool fullScreen)
{
    if (fullScreen == video_->isFullScreen())
        return;
    video_->setFullScreen(fullScreen);
    if (fullScreen) {
        video_->activateWindow();
        video_->setFocus(Qt::OtherFocusReason);
    }
}

bool Wmp::isPlaying() const
{
    return player_.playbackState() == QMediaPlayer::PlayingState;
}

void Wmp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeVideo();
}

// The picture fills the control when stretched; otherwise it keeps the
// film's own size, centred, and shrinks only when the control is smaller.
void Wmp::placeVideo()
{
    if (video_->isFullScreen())
        return;
    const QSize natural = video_->videoSink()->videoSize();
    if (stretchToFit_ || !natural.isValid() || natural.isEmpty()) {
        video_->setGeometry(rect());
        return;
    }
    const QSize shown = natural.boundedTo(size()).expandedTo(QSize(1, 1));
    const QSize kept = natural.scaled(shown, Qt::KeepAspectRatio);
    video_->setGeometry(
        QRect(QPoint((width() - kept.width()) / 2, (height() - kept.height()) / 2), kept));
}

void Wmp::onStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        Q_EMIT endOfMedia();
    else if (status == QMediaPlayer::InvalidMedia && !errorReported_) {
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
    Q_EMIT DoubleClick();
    QWidget::mouseDoubleClickEvent(event);
}

// The picture area passes its mouse to the control, and while it is a
// full-screen window of its own it also takes the ways out of it.
bool Wmp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != video_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (video_->isFullScreen() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            setFullScreen(false);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        pressed_ = false; // the release that ends a double click is no click
        if (video_->isFullScreen()) {
            setFullScreen(false);
            return true;
        }
        Q_EMIT DoubleClick();
        break;
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (pressed_ && mouse->button() == Qt::LeftButton && !video_->isFullScreen() &&
            video_->rect().contains(mouse->position().toPoint()))
            Q_EMIT Click();
        pressed_ = false;
        break;
    }
    case QEvent::MouseMove:
        if (!video_->isFullScreen())
            Q_EMIT MouseMove();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
