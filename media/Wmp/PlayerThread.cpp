#include "media/Wmp/PlayerThread.h"

#include "media/Wmp/Wmp.h"
#include "platform/System/ProgramClock.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// How often the state (the position, mostly) is told while a film is open:
// the window reads it on its one-second ticks.
constexpr int kStateEveryMs = 40;
// How long the player's end waits, on the program clock, for the step under
// way; Qt's own waits end within a second. An engine that has not returned by
// then is stuck, and the program ends without it. The wait looks at the
// clock every kEndLookMs.
constexpr qint64 kEndBoundMs = 5000;
constexpr int kEndLookMs = 20;

} // namespace

// What the window and the player's thread share: the commands on their way,
// the way back to the window, and the engine in use (for `abandon`).
struct PlayerChannel : std::enable_shared_from_this<PlayerChannel>
{
    using Command = std::function<void(PlayerDriver &)>;

    // Hands `report` to the window's thread: at once when called there,
    // else through its event loop. Nothing once the player has gone.
    void toWindow(std::function<void(PlayerThread::Reports &)> report)
    {
        std::unique_lock lock(windowMutex);
        if (!window)
            return;
        if (QThread::currentThread() == window->thread()) {
            lock.unlock();
            report(reports);
            return;
        }
        QMetaObject::invokeMethod(
            window,
            [self = shared_from_this(), report = std::move(report)] { report(self->reports); },
            Qt::QueuedConnection);
    }

    // Queues `command` behind every command sent before it; `number` is the
    // window's number for it (0: the player's own). Nothing once closed.
    void toPlayer(Command command, quint64 number = 0)
    {
        const std::lock_guard lock(commandsMutex);
        if (closed)
            return;
        commands.emplace_back(number, std::move(command));
        if (!drainAsked) {
            drainAsked = true;
            wakeDriver();
        }
    }

    // The next command, or none (and then the next one sent asks again).
    std::optional<std::pair<quint64, Command>> next()
    {
        const std::lock_guard lock(commandsMutex);
        if (closed || commands.empty()) {
            drainAsked = false;
            return std::nullopt;
        }
        auto command = std::move(commands.front());
        commands.pop_front();
        return command;
    }

    bool isClosed()
    {
        const std::lock_guard lock(commandsMutex);
        return closed;
    }

    // Asks the driver to carry out the commands queued.
    void wakeDriver();

    // Set before the thread starts, and lives until it has ended.
    PlayerDriver *driver = nullptr;

    std::mutex windowMutex;
    QObject *window = nullptr; // null once the player has gone
    PlayerThread::Reports reports;

    std::mutex commandsMutex;
    std::deque<std::pair<quint64, Command>> commands;
    bool drainAsked = false;
    bool closed = false;

    std::mutex engineMutex;
    PlayerEngine *engine = nullptr; // the engine in use, for abandon
    bool abandoned = false;

    // The film the player has open, and the engine whose events count
    // (0: none), read by the engine's events from whichever thread.
    std::atomic<quint64> film{0};
    std::atomic<quint64> engineNumber{0};
};

// The player's side: lives on the player's thread and does what the
// commands say to the engine, which it owns.
class PlayerDriver : public QObject
{
public:
    PlayerDriver(std::shared_ptr<PlayerChannel> channel, PlayerThread::EngineLoader loader,
                 float volume, bool muted)
        : channel_(std::move(channel)), loader_(std::move(loader)), volume_(volume), muted_(muted),
          poll_(new QTimer(this))
    {
        poll_->setInterval(kStateEveryMs);
        QObject::connect(poll_, &QTimer::timeout, this, [this] { publish(); });
    }
    // On the player's thread, as it ends.
    ~PlayerDriver() override { letGo(); }

    void drain()
    {
        while (auto command = channel_->next()) {
            command->second(*this);
            if (command->first)
                done_ = command->first;
        }
        publish();
    }

    void open(quint64 film, const QString &path)
    {
        channel_->film = film;
        pendingSeekMs_.reset();
        PlayerEngine *e = engine();
        if (!e) {
            const PlayerFailure failure = *failure_;
            channel_->toWindow([film, failure](auto &r) { r.failed(film, failure); });
            return;
        }
        // Nothing more is asked of an engine abandoned meanwhile.
        if (channel_->isClosed())
            return;
        e->setSource(path);
        if (channel_->isClosed())
            return;
        e->play();
        poll_->start();
    }
    void unload(quint64 film)
    {
        channel_->film = film;
        pendingSeekMs_.reset();
        poll_->stop();
        if (engine_) {
            engine_->stop();
            engine_->setSource(QString());
        }
    }
    void play()
    {
        if (engine_)
            engine_->play();
    }
    void pause()
    {
        if (engine_)
            engine_->pause();
    }
    void stop()
    {
        pendingSeekMs_.reset();
        if (engine_)
            engine_->stop();
    }
    void seek(qint64 ms)
    {
        pendingSeekMs_ = ms;
        if (engine_ && engine_->isSeekable())
            applyPendingSeek();
    }
    void setVolume(float volume)
    {
        volume_ = volume;
        if (engine_)
            engine_->setVolume(volume);
    }
    void setMuted(bool muted)
    {
        muted_ = muted;
        if (engine_)
            engine_->setMuted(muted);
    }
    void setLoader(PlayerThread::EngineLoader loader) { loader_ = std::move(loader); }

    // An engine that failed is never asked to stop or unload (Qt's player
    // waits up to a second for a pipeline in error to change state): it is
    // let go, and the next film gets a new one.
    void retire(quint64 number)
    {
        if (!engine_ || channel_->engineNumber != number)
            return;
        letGo();
        pendingSeekMs_.reset();
    }

    void finish()
    {
        letGo();
        QThread::currentThread()->quit();
    }

private:
    // The engine, made on the first film; null when it cannot be had (see
    // failure_).
    PlayerEngine *engine()
    {
        if (engine_ || failure_)
            return engine_.get();
        const platform::engines::Engine found =
            loader_ ? loader_()
                    : platform::engines::resolve(platform::engines::kPlayerLibrary,
                                                 platform::engines::kPlayerEntry);
        if (!found) {
            using Problem = platform::engines::Engine::Problem;
            failure_ = PlayerFailure{found.problem == Problem::Missing
                                         ? PlayerFailure::Cause::EngineMissing
                                         : PlayerFailure::Cause::EngineDamaged,
                                     found.file, found.reason};
            qWarning("The media engine cannot be loaded: %s %s", qPrintable(found.file),
                     qPrintable(found.reason));
            return nullptr;
        }
        const auto create = reinterpret_cast<CreatePlayerEngine>(found.entry);
        const quint64 number = ++engines_;
        channel_->engineNumber = number;
        QStringList missing;
        std::unique_ptr<PlayerEngine> made(create(events(number), &missing));
        if (!made) {
            // The system will not gain them while the program runs.
            failure_ = PlayerFailure{PlayerFailure::Cause::ElementsMissing, QString(),
                                     missing.join(QStringLiteral(", "))};
            qWarning("The media elements the player needs are missing: %s",
                     qPrintable(failure_->reason));
            return nullptr;
        }
        {
            const std::lock_guard lock(channel_->engineMutex);
            channel_->engine = made.get();
            if (channel_->abandoned)
                made->abandon();
        }
        made->setVolume(volume_);
        made->setMuted(muted_);
        engine_ = std::move(made);
        return engine_.get();
    }

    // The engine's events, for the engine numbered `number`: those of an
    // engine let go count no more.
    PlayerEngine::Events events(quint64 number)
    {
        const std::shared_ptr<PlayerChannel> channel = channel_;
        const auto current = [channel, number] { return channel->engineNumber == number; };
        PlayerEngine::Events events;
        events.frameArrived = [channel, current](std::shared_ptr<const PlayerEngine::Picture> p) {
            if (!current())
                return;
            const quint64 film = channel->film;
            channel->toWindow([film, p = std::move(p)](auto &r) { r.picture(film, p); });
        };
        events.seekableChanged = [this, current](bool seekable) {
            if (current() && seekable)
                applyPendingSeek();
        };
        events.durationChanged = [this, channel, current](qint64 ms) {
            if (!current())
                return;
            const quint64 film = channel->film;
            channel->toWindow([film, ms](auto &r) { r.duration(film, ms); });
            publish();
        };
        events.endOfMedia = [this, channel, current] {
            if (!current())
                return;
            publish();
            const quint64 film = channel->film;
            channel->toWindow([film](auto &r) { r.ended(film); });
        };
        // A failure may be told from any thread; the engine is let go on
        // its own, behind what was sent before.
        const auto failed = [channel, number, current](PlayerFailure failure) {
            if (!current())
                return;
            channel->toPlayer([number](PlayerDriver &driver) { driver.retire(number); });
            const quint64 film = channel->film;
            channel->toWindow([film, failure](auto &r) { r.failed(film, failure); });
        };
        events.failed = [failed](const QString &why) {
            failed({PlayerFailure::Cause::Refused, QString(), why});
        };
        events.undecodable = [failed](const QString &lacking) {
            failed({PlayerFailure::Cause::NoDecoder, QString(), lacking});
        };
        events.damaged = [failed](const QString &why) {
            failed({PlayerFailure::Cause::Damaged, QString(), why});
        };
        // The engine's looks at a film are bounded on the program's clock, as
        // every time-out is.
        events.clockMs = [] { return platform::program_clock::nowMs(); };
        return events;
    }

    void applyPendingSeek()
    {
        if (!pendingSeekMs_ || !engine_)
            return;
        qint64 ms = *std::exchange(pendingSeekMs_, std::nullopt);
        if (engine_->duration() > 0)
            ms = std::min(ms, engine_->duration());
        engine_->setPosition(ms);
    }

    // Tells the window the state, when it changed.
    void publish()
    {
        PlayerThread::State state;
        state.done = done_;
        if (engine_) {
            state.positionMs = pendingSeekMs_ ? *pendingSeekMs_ : engine_->position();
            state.durationMs = engine_->duration();
            state.playing = engine_->isPlaying();
            state.hasEngine = true;
        }
        if (published_ == state)
            return;
        published_ = state;
        channel_->toWindow([state](auto &r) { r.state(state); });
    }

    void letGo()
    {
        poll_->stop();
        channel_->engineNumber = 0;
        {
            const std::lock_guard lock(channel_->engineMutex);
            channel_->engine = nullptr;
        }
        engine_.reset();
    }

    std::shared_ptr<PlayerChannel> channel_;
    PlayerThread::EngineLoader loader_;
    std::unique_ptr<PlayerEngine> engine_;
    // Why no engine can be had; kept, as no later film can play.
    std::optional<PlayerFailure> failure_;
    quint64 engines_ = 0;
    float volume_;
    bool muted_;
    std::optional<qint64> pendingSeekMs_;
    quint64 done_ = 0;
    std::optional<PlayerThread::State> published_;
    QTimer *poll_;
};

void PlayerChannel::wakeDriver()
{
    QMetaObject::invokeMethod(
        driver, [driver = driver] { driver->drain(); }, Qt::QueuedConnection);
}

PlayerThread::PlayerThread(QObject *window, Reports reports, EngineLoader loader, float volume,
                           bool muted)
    : channel_(std::make_shared<PlayerChannel>()), thread_(std::make_unique<QThread>()),
      driver_(new PlayerDriver(channel_, std::move(loader), volume, muted))
{
    channel_->window = window;
    channel_->reports = std::move(reports);
    channel_->driver = driver_;
    thread_->setObjectName(QStringLiteral("player"));
    driver_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, driver_, &QObject::deleteLater);
    thread_->start();
}

PlayerThread::~PlayerThread()
{
    // The bound counts from the end's start: whatever the engine does once
    // it is told to give up comes after it.
    const platform::Deadline bound(kEndBoundMs);
    {
        const std::lock_guard lock(channel_->commandsMutex);
        channel_->closed = true;
        channel_->commands.clear();
    }
    {
        const std::lock_guard lock(channel_->windowMutex);
        channel_->window = nullptr;
    }
    {
        const std::lock_guard lock(channel_->engineMutex);
        channel_->abandoned = true;
        if (channel_->engine)
            channel_->engine->abandon();
    }
    QMetaObject::invokeMethod(
        driver_, [driver = driver_] { driver->finish(); }, Qt::QueuedConnection);
    while (!thread_->wait(QDeadlineTimer(kEndLookMs))) {
        if (bound.hasExpired()) {
            // Stuck for good (a deadlock inside the media framework): the
            // program ends without it. The thread, its driver and engine
            // are kept, where the leak checker sees them, not freed under
            // a thread that may still touch them.
            static auto *const leftBehind = new std::vector<std::unique_ptr<QThread>>;
            qWarning("The player did not end: its engine is stuck; left behind");
            leftBehind->push_back(std::move(thread_));
            return;
        }
    }
}

void PlayerThread::send(std::function<void(PlayerDriver &)> command)
{
    channel_->toPlayer(std::move(command), ++sent_);
}

void PlayerThread::open(quint64 film, const QString &path)
{
    send([film, path](PlayerDriver &d) { d.open(film, path); });
}

void PlayerThread::unload(quint64 film)
{
    send([film](PlayerDriver &d) { d.unload(film); });
}

void PlayerThread::play()
{
    send([](PlayerDriver &d) { d.play(); });
}

void PlayerThread::pause()
{
    send([](PlayerDriver &d) { d.pause(); });
}

void PlayerThread::stop()
{
    send([](PlayerDriver &d) { d.stop(); });
}

void PlayerThread::seek(qint64 ms)
{
    send([ms](PlayerDriver &d) { d.seek(ms); });
}

void PlayerThread::setVolume(float volume)
{
    send([volume](PlayerDriver &d) { d.setVolume(volume); });
}

void PlayerThread::setMuted(bool muted)
{
    send([muted](PlayerDriver &d) { d.setMuted(muted); });
}

void PlayerThread::setLoader(EngineLoader loader)
{
    send([loader = std::move(loader)](PlayerDriver &d) { d.setLoader(loader); });
}
