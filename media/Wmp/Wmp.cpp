#include "media/Wmp/Wmp.h"

#include "media/Video/Module_Video.h"
#include "media/Wmp/PlayerEngine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

void paintFrame(QPainter &p, const QRect &area, const QImage &quadro, const QRect &destino)
{
    p.fillRect(area, Qt::black);
    if (quadro.isNull() || destino.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destino, quadro);
}

// The player's own full-screen window: the picture alone; Esc or a double
// click closes it.
class FullScreenWindow : public QWidget
{
public:
    explicit FullScreenWindow(Wmp &wmp) : wmp_(wmp)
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
        paintFrame(p, rect(), wmp_.currentFrame(), wmp_.pictureRect(size()));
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

bool Wmp::chooseBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    return true;
}

Wmp::Wmp(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

Wmp::~Wmp()
{
    // The player's thread drops what it has not begun and lets the engine go
    // once the step under way returns; nothing of it reaches the player now.
    player_.reset();
}

void Wmp::setEngineLoader(EngineLoader loader)
{
    loader_ = loader;
    if (player_)
        player_->setLoader(std::move(loader));
}

PlayerThread *Wmp::player()
{
    if (!player_) {
        chooseBackend();
        player_ =
            std::make_unique<PlayerThread>(this, reports(), loader_, volume_ / 100.0f, muted_);
    }
    return player_.get();
}

// What the player's thread tells, on this thread. What it tells of a film
// other than the one set last is old news.
PlayerThread::Reports Wmp::reports()
{
    PlayerThread::Reports r;
    r.state = [this](const PlayerThread::State &state) { showState(state); };
    r.picture = [this](quint64 film, std::shared_ptr<const PlayerEngine::Picture> picture) {
        showPicture(film, std::move(picture));
    };
    r.duration = [this](quint64 film, qint64 ms) {
        if (film != film_)
            return;
        if (ms > 0)
            opened_ = true;
        Q_EMIT durationChanged(ms);
    };
    r.ended = [this](quint64 film) {
        if (film == film_)
            Q_EMIT endOfMedia();
    };
    r.failed = [this](quint64 film, PlayerFailure failure) {
        if (film != film_)
            return;
        using Cause = PlayerFailure::Cause;
        switch (failure.cause) {
        case Cause::EngineMissing:
        case Cause::EngineDamaged:
        case Cause::ElementsMissing:
            // The installation or the system will not change while the
            // program runs: no later film can play either.
            engineFailure_ = failure;
            break;
        case Cause::Refused:
        case Cause::Stopped:
            failure.cause = opened_ ? Cause::Stopped : Cause::Refused;
            [[fallthrough]];
        case Cause::NoDecoder:
        case Cause::Damaged:
            // The engine that failed is let go; the next film gets another.
            failure.file = url_;
            shown_.playing = false;
            shown_.hasEngine = false;
            break;
        }
        onFailure(failure);
    };
    return r;
}

// The player's thread's state stands for the player once it has carried
// out every command sent; until then the commands' own effect does.
void Wmp::showState(const PlayerThread::State &state)
{
    if (player_ && state.done == player_->sent())
        shown_ = state;
}

void Wmp::setURL(const QString &path)
{
    ++film_;
    errorReported_ = false;
    opened_ = false;
    url_ = path;
    picture_.reset();
    image_ = QImage();
    imageStale_ = false;
    shown_.positionMs = 0;
    shown_.durationMs = 0;
    shown_.playing = !path.isEmpty() && !engineFailure_;
    update();
    if (path.isEmpty()) {
        if (player_)
            player_->unload(film_);
        return;
    }
    if (engineFailure_) {
        // Reported from the event loop, as the player reports its failures.
        QTimer::singleShot(0, this, [this, film = film_] {
            if (film == film_)
                onFailure(*engineFailure_);
        });
        return;
    }
    player()->open(film_, path);
}

void Wmp::play()
{
    if (url_.isEmpty() || !player_)
        return;
    player_->play();
    shown_.playing = !engineFailure_;
}

void Wmp::pause()
{
    if (!player_)
        return;
    player_->pause();
    shown_.playing = false;
}

void Wmp::stop()
{
    if (!player_)
        return;
    player_->stop();
    shown_.playing = false;
    shown_.positionMs = 0;
}

double Wmp::currentPosition() const
{
    return shown_.positionMs / 1000.0;
}

void Wmp::setCurrentPosition(double seconds)
{
    if (url_.isEmpty() || !player_ || engineFailure_ || !std::isfinite(seconds))
        return;
    qint64 ms = std::llround(std::max(0.0, seconds) * 1000.0);
    if (shown_.durationMs > 0)
        ms = std::min(ms, shown_.durationMs);
    player_->seek(ms);
    shown_.positionMs = ms;
}

double Wmp::duration() const
{
    return url_.isEmpty() ? 0.0 : shown_.durationMs / 1000.0;
}

QString Wmp::durationString() const
{
    return Module_Video::durationText(duration());
}

void Wmp::setVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    if (volume == volume_)
        return;
    volume_ = volume;
    if (player_)
        player_->setVolume(volume_ / 100.0f);
    Q_EMIT volumeChanged(volume_);
}

bool Wmp::mute() const
{
    return muted_;
}

void Wmp::setMute(bool mute)
{
    muted_ = mute;
    if (player_)
        player_->setMuted(mute);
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
        fullScreenWindow_ = std::make_unique<FullScreenWindow>(*this);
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
}

// Stretched: the picture fills the area, keeping its proportions; else it
// keeps the film's own size, centred, and shrinks only when the area is
// smaller.
QRect Wmp::pictureRect(const QSize &area) const
{
    const QSize natural = picture_ ? picture_->size() : QSize();
    if (natural.isEmpty() || area.isEmpty())
        return {};
    const QSize bound = stretchToFit_ ? area : natural.boundedTo(area);
    const QSize shown = natural.scaled(bound, Qt::KeepAspectRatio);
    return {QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2),
            shown};
}

void Wmp::showPicture(quint64 film, std::shared_ptr<const PlayerEngine::Picture> picture)
{
    if (film != film_ || url_.isEmpty())
        return;
    opened_ = true;
    picture_ = std::move(picture);
    imageStale_ = true;
    update();
    if (fullScreenWindow_)
        fullScreenWindow_->update();
}

const QImage &Wmp::currentFrame() const
{
    if (imageStale_) {
        imageStale_ = false;
        QImage image = picture_ ? picture_->toImage() : QImage();
        if (!image.isNull())
            image_ = std::move(image);
    }
    return image_;
}

void Wmp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFrame(p, rect(), currentFrame(), pictureRect(size()));
}

void Wmp::onFailure(const PlayerFailure &failure)
{
    // The engine may tell one failure several times (its error, then the
    // film's status): the first is the one with its reason.
    if (url_.isEmpty() || errorReported_)
        return;
    errorReported_ = true;
    Q_EMIT mediaError(failure);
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
