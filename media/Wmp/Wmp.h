#pragma once

#include "media/Wmp/PlayerThread.h"
#include "platform/System/Engines.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// The embedded media player: one film at a time on a black picture area,
// without buttons of its own. Loading a file starts playback by itself, and
// the picture starts stretched to the control's size.
//
// The player paints the film's pictures itself instead of hosting a video
// widget: that one lives in a native window, which on X11 covers the
// pop-ups laid over the page and takes the mouse and keys away from us.
//
// The playback engine is loaded when a film is first opened; until then the
// player is an idle black area that keeps its volume and mute settings. When
// the engine library cannot be loaded, opening a film raises mediaError.
//
// The player never waits for its engine: the engine is loaded, made and
// asked on the player's own thread (PlayerThread), which carries out the
// commands in the order they were given, and the player shows what that
// thread tells it: the film's pictures, position, length and whether it
// plays. What a command changes reads so at once (a film set plays from 0,
// a paused film does not play, a seek stands at its place), until the
// player's thread has caught up and tells it as it is.

// Why the loaded film cannot be opened or played, for the message the user
// sees: the installation, or the engine's verdict on the file.
struct PlayerFailure
{
    enum class Cause {
        EngineMissing, // the engine library is not in the installation
        EngineDamaged, // it is there, but cannot be loaded or is not ours
        // The system lacks GStreamer elements the engine is made of.
        ElementsMissing,
        Refused,   // the engine cannot open or play the file
        Stopped,   // the engine failed after the film had opened
        NoDecoder, // the system has no decoder for (part of) the film's format
        // The film's header reads, but its pictures or sound cannot be
        // decoded: the file is damaged.
        Damaged,
    };
    Cause cause = Cause::Refused;
    // The engine library's file (engine causes), "" (missing elements) or
    // the film's (the others).
    QString file;
    // The loader's, the engine's or the decoder's own words; empty when it
    // gave none. The missing elements' names, or what the film's format
    // lacks ("JPEG decoder").
    QString reason;
};

class Wmp : public QWidget
{
    Q_OBJECT

public:
    explicit Wmp(QWidget *parent = nullptr);
    ~Wmp() override;

    // The loaded file's path; "" while nothing is loaded. Setting a path
    // loads that file and plays it; setting "" stops and unloads.
    QString URL() const { return url_; }
    void setURL(const QString &path);

    void play();
    void pause();
    void stop();

    // Playing position in seconds. A position set before the film can seek
    // is kept and applied as soon as it can; it is held within the film.
    double currentPosition() const;
    void setCurrentPosition(double seconds);

    // The loaded film's length in seconds (0 while unknown) and as text.
    double duration() const;
    QString durationString() const;

    // 0 (silent) to 100 (full), kept as the whole number last set.
    int volume() const { return volume_; }
    void setVolume(int volume);
    bool mute() const;
    void setMute(bool mute);

    // True: the picture fills the control, keeping its proportions; False:
    // the picture keeps its own size, centred (scaled down when larger).
    bool stretchToFit() const { return stretchToFit_; }
    void setStretchToFit(bool stretch);

    // The picture alone over the whole screen; Esc or a double click leaves.
    bool fullScreen() const { return fullScreenWindow_ != nullptr; }
    void setFullScreen(bool fullScreen);
    // The full-screen window while it is open, else null.
    QWidget *fullScreenWindow() const { return fullScreenWindow_.get(); }

    bool isPlaying() const { return shown_.playing; }
    // Whether the playback engine has been loaded (a film was opened).
    bool hasEngine() const { return shown_.hasEngine; }
    // Where the engine comes from: the library in the program's "lib"
    // folder unless set (tests act out a missing or failing engine). The
    // loader runs on the player's thread.
    using EngineLoader = PlayerThread::EngineLoader;
    void setEngineLoader(EngineLoader loader);
    // The film's latest picture (null before the first one).
    const QImage &currentFrame() const;
    // Where the picture goes in an area of `area` pixels.
    QRect pictureRect(const QSize &area) const;

    // Chooses Qt Multimedia's GStreamer backend unless the environment
    // already names one, so that playback does not depend on which backends
    // happen to be installed. Takes effect before the first player exists.
    static bool chooseBackend();

Q_SIGNALS:
    void Click();
    void MouseMove();
    // A double click on the picture in its place on the page.
    void DoubleClick();
    // The loaded film's length became known or changed, in milliseconds.
    void durationChanged(qint64 ms);
    // The film played to its end.
    void endOfMedia();
    // The loaded file cannot be opened or played, or stopped with an error.
    void mediaError(const PlayerFailure &failure);
    void volumeChanged(int volume);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PlayerThread *player();
    PlayerThread::Reports reports();
    void showState(const PlayerThread::State &state);
    void showPicture(quint64 film, std::shared_ptr<const PlayerEngine::Picture> picture);
    void onFailure(const PlayerFailure &failure);

    EngineLoader loader_;
    // Started on the first film; null before.
    std::unique_ptr<PlayerThread> player_;
    // What the player shows: the player's thread's state, or what the
    // commands sent since make of it.
    PlayerThread::State shown_;
    // The number of the film set last; what the player's thread tells of
    // another film is not shown.
    quint64 film_ = 0;
    // Why the engine could not be loaded; kept, as no later film can play.
    std::optional<PlayerFailure> engineFailure_;
    // Only the latest picture is kept; it is turned into an image when it is
    // painted, so pictures that arrive faster than the screen shows them
    // cost nothing and a hidden page converts none.
    std::shared_ptr<const PlayerEngine::Picture> picture_;
    mutable QImage image_;
    mutable bool imageStale_ = false;
    std::unique_ptr<QWidget> fullScreenWindow_;
    QString url_;
    int volume_ = 50;
    bool muted_ = false;
    bool stretchToFit_ = true;
    bool pressed_ = false;
    bool errorReported_ = false;
    // The loaded film opened (its length or a picture came): a failure from
    // now on stopped a film that played, rather than refusing it.
    bool opened_ = false;
};
