#include "media/Wmp/Wmp.h"

#include "media/Video/Module_Video.h"
#include "media/Wmp/PlayerEngine.h"
#include "platform/System/Engines.h"
#include "platform/System/ProgramClock.h"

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
    // Stopped while the player is whole: the engine's last events call back.
    engine_.reset();
}

void Wmp::setEngineLoader(EngineLoader loader)
{
    loader_ = std::move(loader);
}

PlayerEngine *Wmp::engine()
{
    if (engine_ || engineFailure_)
        return engine_.get();
    chooseBackend();
    const platform::engines::Engine found =
        loader_ ? loader_()
                : platform::engines::resolve(platform::engines::kPlayerLibrary,
                                             platform::engines::kPlayerEntry);
    if (!found) {
        using Problem = platform::engines::Engine::Problem;
        engineFailure_ =
            PlayerFailure{found.problem == Problem::Missing ? PlayerFailure::Cause::EngineMissing
                                                            : PlayerFailure::Cause::EngineDamaged,
                          found.file, found.reason};
        qWarning("The media engine cannot be loaded: %s %s", qPrintable(found.file),
                 qPrintable(found.reason));
        return nullptr;
    }
    const auto create = reinterpret_cast<CreatePlayerEngine>(found.entry);
    PlayerEngine::Events events;
    // The events of an engine retired after a failure are not ours any more.
    const auto live = std::make_shared<bool>(true);
    engineLive_ = live;
    events.frameArrived = [this, live] {
        if (!*live)
            return;
        opened_ = true;
        onFrame();
    };
    events.seekableChanged = [this, live](bool seekable) {
        if (*live && seekable)
            applyPendingSeek();
    };
    events.durationChanged = [this, live](qint64 ms) {
        if (!*live)
            return;
        if (ms > 0)
            opened_ = true;
        Q_EMIT durationChanged(ms);
    };
    events.endOfMedia = [this, live] {
        if (*live)
            Q_EMIT endOfMedia();
    };
    events.failed = [this, live](const QString &why) {
        if (*live)
            engineFailed({opened_ ? PlayerFailure::Cause::Stopped : PlayerFailure::Cause::Refused,
                          url_, why});
    };
    events.undecodable = [this, live](const QString &lacking) {
        if (*live)
            engineFailed({PlayerFailure::Cause::NoDecoder, url_, lacking});
    };
    events.damaged = [this, live](const QString &why) {
        if (*live)
            engineFailed({PlayerFailure::Cause::Damaged, url_, why});
    };
    // The engine's looks at a film are bounded on the program's clock, as
    // every time-out is.
    events.clockMs = [] { return platform::program_clock::nowMs(); };
    QStringList missing;
    engine_.reset(create(std::move(events), &missing));
    if (!engine_) {
        // The system will not gain them while the program runs.
        engineFailure_ = PlayerFailure{PlayerFailure::Cause::ElementsMissing, QString(),
                                       missing.join(QStringLiteral(", "))};
        qWarning("The media elements the player needs are missing: %s",
                 qPrintable(engineFailure_->reason));
        return nullptr;
    }
    engine_->setVolume(volume_ / 100.0f);
    engine_->setMuted(muted_);
    return engine_.get();
}

void Wmp::setURL(const QString &path)
{
    pendingSeekMs_.reset();
    errorReported_ = false;
    opened_ = false;
    url_ = path;
    image_ = QImage();
    imageStale_ = false;
    update();
    if (path.isEmpty()) {
        if (engine_) {
            engine_->dropFrame();
            engine_->stop();
            engine_->setSource(QString());
        }
        return;
    }
    PlayerEngine *e = engine();
    if (!e) {
        // Reported from the event loop, as the engine reports its failures.
        QTimer::singleShot(0, this, [this] { onFailure(*engineFailure_); });
        return;
    }
    e->dropFrame();
    e->setSource(path);
    e->play();
}

void Wmp::play()
{
    if (!url_.isEmpty() && engine_)
        engine_->play();
}

void Wmp::pause()
{
    if (engine_)
        engine_->pause();
}

void Wmp::stop()
{
    pendingSeekMs_.reset();
    if (engine_)
        engine_->stop();
}

double Wmp::currentPosition() const
{
    if (pendingSeekMs_)
        return *pendingSeekMs_ / 1000.0;
    return engine_ ? engine_->position() / 1000.0 : 0.0;
}

void Wmp::setCurrentPosition(double seconds)
{
    if (url_.isEmpty() || !engine_ || !std::isfinite(seconds))
        return;
    const double antes = currentPosition();
    qint64 ms = std::llround(std::max(0.0, seconds) * 1000.0);
    if (engine_->duration() > 0)
        ms = std::min(ms, engine_->duration());
    pendingSeekMs_ = ms;
    if (engine_->isSeekable())
        applyPendingSeek();
    Q_EMIT PositionChange(antes, ms / 1000.0);
}

void Wmp::applyPendingSeek()
{
    if (!pendingSeekMs_ || !engine_)
        return;
    qint64 ms = *pendingSeekMs_;
    pendingSeekMs_.reset();
    if (engine_->duration() > 0)
        ms = std::min(ms, engine_->duration());
    engine_->setPosition(ms);
}

double Wmp::duration() const
{
    return url_.isEmpty() || !engine_ ? 0.0 : engine_->duration() / 1000.0;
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
    if (engine_)
        engine_->setVolume(volume_ / 100.0f);
    Q_EMIT volumeChanged(volume_);
}

bool Wmp::mute() const
{
    return muted_;
}

void Wmp::setMute(bool mute)
{
    muted_ = mute;
    if (engine_)
        engine_->setMuted(mute);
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
    Q_EMIT fullScreenChanged(fullScreen);
}

bool Wmp::isPlaying() const
{
    return engine_ && engine_->isPlaying();
}

// Stretched: the picture fills the area, keeping its proportions; else it
// keeps the film's own size, centred, and shrinks only when the area is
// smaller.
QRect Wmp::pictureRect(const QSize &area) const
{
    const QSize natural = engine_ ? engine_->frameSize() : QSize();
    if (natural.isEmpty() || area.isEmpty())
        return {};
    const QSize bound = stretchToFit_ ? area : natural.boundedTo(area);
    const QSize shown = natural.scaled(bound, Qt::KeepAspectRatio);
    return {QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2),
            shown};
}

void Wmp::onFrame()
{
    if (url_.isEmpty()) {
        engine_->dropFrame();
        return;
    }
    imageStale_ = true;
    update();
    if (fullScreenWindow_)
        fullScreenWindow_->update();
}

const QImage &Wmp::currentFrame() const
{
    if (imageStale_) {
        imageStale_ = false;
        QImage image = engine_ ? engine_->frameImage() : QImage();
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

namespace {

// An engine that failed, owned until it is let go (and with the player at
// the latest).
class RetiredEngine final : public QObject
{
public:
    RetiredEngine(std::unique_ptr<PlayerEngine> engine, QObject *parent)
        : QObject(parent), engine_(std::move(engine))
    {
    }

private:
    std::unique_ptr<PlayerEngine> engine_;
};

} // namespace

// A player that failed is not asked to stop or unload: Qt's player waits
// up to a second for a pipeline in error to change state, on the window
// thread. It is let go instead (which costs a millisecond), and the next
// film gets a new one.
void Wmp::engineFailed(const PlayerFailure &failure)
{
    if (engine_) {
        *engineLive_ = false;
        // Let go when the event loop is back where the failure came from:
        // the failure is told from within the engine's own signal, and a
        // message box's loop may run before that signal returns.
        (new RetiredEngine(std::move(engine_), this))->deleteLater();
    }
    onFailure(failure);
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
