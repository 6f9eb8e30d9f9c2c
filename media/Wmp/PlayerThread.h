#pragma once

#include "media/Wmp/PlayerEngine.h"
#include "platform/System/Engines.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

struct PlayerFailure;
class PlayerDriver;
struct PlayerChannel;

// The player's own thread (`player` in a profiler), where the playback
// engine is loaded, made, asked and let go: opening a film, stopping it,
// seeking and the engine's start change the state of a GStreamer pipeline,
// which Qt's player waits for (up to a second), and loading the engine
// library and starting GStreamer take longer still on a busy machine. The
// window only sends commands, which the thread carries out in the order
// they were sent, and is told what became of them.
//
// The engine's objects live on this thread and use its event loop: Qt's
// player watches its pipeline's bus from the GLib context of the thread it
// was made on, and its timers run there.
class PlayerThread
{
public:
    // What the player's thread last knew of the film.
    struct State
    {
        // The number of the last command carried out (see `sent`).
        quint64 done = 0;
        qint64 positionMs = 0;
        qint64 durationMs = 0;
        bool playing = false;
        bool hasEngine = false;
        bool operator==(const State &) const = default;
    };
    // What the player tells the window, on the window's thread (the thread
    // of the `window` object): its state, and what happened to the film of
    // a number the window gave `open`. Nothing more comes once the player
    // has gone.
    struct Reports
    {
        std::function<void(const State &state)> state;
        std::function<void(quint64 film, std::shared_ptr<const PlayerEngine::Picture> picture)>
            picture;
        std::function<void(quint64 film, qint64 ms)> duration;
        std::function<void(quint64 film)> ended;
        // The film cannot be played: a failure of the engine (Refused, with
        // the engine's words, for whatever it told), or of its loading.
        std::function<void(quint64 film, const PlayerFailure &failure)> failed;
    };
    using EngineLoader = std::function<platform::engines::Engine()>;

    // Starts the thread. `loader` (null: the engine library beside the
    // program) runs on it when the first film is opened; `volume` (0 to 1)
    // and `muted` go to every engine made.
    PlayerThread(QObject *window, Reports reports, EngineLoader loader, float volume, bool muted);
    // What was sent and not yet begun is dropped, the engine is abandoned,
    // and once the command under way (if any) returns, the engine is let go
    // and the thread ends; only that wait is the caller's, and it is bounded
    // (5 s on the program clock): an engine stuck for good is left behind.
    ~PlayerThread();
    PlayerThread(const PlayerThread &) = delete;
    PlayerThread &operator=(const PlayerThread &) = delete;

    // The commands. A film opened plays by itself.
    void open(quint64 film, const QString &path);
    void unload(quint64 film);
    void play();
    void pause();
    void stop();
    // A position the film cannot seek to yet is kept until it can.
    void seek(qint64 ms);
    void setVolume(float volume);
    void setMuted(bool muted);
    void setLoader(EngineLoader loader);

    // The number of the last command sent: the state the player reports is
    // the window's own once its `done` is this.
    quint64 sent() const { return sent_; }

private:
    void send(std::function<void(PlayerDriver &)> command);

    std::shared_ptr<PlayerChannel> channel_;
    std::unique_ptr<QThread> thread_;
    PlayerDriver *driver_;
    quint64 sent_ = 0;
};
