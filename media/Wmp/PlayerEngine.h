#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The playback engine behind the player (Wmp): Qt Multimedia's player with
// its sound output and picture sink. It lives in a library of its own that
// the player loads when a film is first opened (see platform/System/Engines.h), so
// that a start-up that plays nothing never loads the media libraries.
//
// The engine is made, asked and let go on the player's own thread, never on
// the window's: opening and stopping a film change its pipeline's state, and
// Qt's player waits for that. Its events come on that thread too; only
// `abandon` is called from another.
class PlayerEngine
{
public:
    // A picture of the film, as the engine hands it over: shared, not
    // copied, and turned into an image only where it is painted (on the
    // window's thread), so pictures that come faster than the screen shows
    // them, or while the page is hidden, cost no conversion.
    class Picture
    {
    public:
        virtual ~Picture() = default;
        virtual QSize size() const = 0;
        virtual QImage toImage() const = 0;
    };

    struct Events
    {
        // A new picture of the film.
        std::function<void(std::shared_ptr<const Picture> picture)> frameArrived;
        std::function<void(bool seekable)> seekableChanged;
        std::function<void(qint64 ms)> durationChanged;
        std::function<void()> endOfMedia;
        // The film cannot be opened or played: the engine's own words,
        // shown to the user ("" when it gave none).
        std::function<void(const QString &why)> failed;
        // The system has no decoder (or demuxer) for some of the film's
        // streams: what it lacks, as GStreamer describes it ("JPEG
        // decoder"). The engine stops rather than play half the film (a
        // silent film, or sound over a black picture).
        std::function<void(const QString &lacking)> undecodable;
        // The film's header reads, but its pictures or sound cannot be
        // decoded (a damaged stream), or it ended without playing anything
        // or well before its length (a file cut short): the decoder's or
        // demuxer's own words ("" when it gave none). The engine stops.
        std::function<void(const QString &why)> damaged;
        // Not an event: the clock (in ms) that bounds the engine's looks at
        // a film, the program's; left empty, the system's monotonic clock.
        std::function<qint64()> clockMs;
    };

    virtual ~PlayerEngine() = default;
    // Opens a local file ("" unloads).
    virtual void setSource(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 duration() const = 0;
    virtual bool isSeekable() const = 0;
    virtual bool isPlaying() const = 0;
    // 0 (silent) to 1 (full).
    virtual void setVolume(float volume) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // Called from the window's thread, perhaps while the engine is inside
    // one of the members above: the player is going (the program ends) and
    // wants nothing more of it, so what it waits for may end early. The
    // engine is let go on its own thread once that member returns.
    virtual void abandon() {}
};

// The library's entry point: a new engine, or null when the system lacks
// parts of the media framework that the engine cannot be made without; their
// names are then in `missing`.
using CreatePlayerEngine = PlayerEngine *(*)(PlayerEngine::Events events, QStringList *missing);
