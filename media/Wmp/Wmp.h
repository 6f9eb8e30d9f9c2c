#pragma once

#include <QAudioOutput>
#include <QImage>
#include <QMediaPlayer>
#include <QString>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <memory>
#include <optional>

// The embedded media player: one film at a time on a black picture area,
// without buttons of its own. Loading a file starts playback by itself, and
// the picture starts stretched to the control's size.
//
// The player paints the film's pictures itself instead of hosting a video
// widget: that one lives in a native window, which on X11 covers the
// pop-ups laid over the page and takes the mouse and keys away from us.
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

    bool isPlaying() const;
    QMediaPlayer &player() { return player_; }
    // The film's latest picture (null before the first one).
    const QImage &currentFrame() const;
    // Where the picture goes in an area of `area` pixels.
    QRect pictureRect(const QSize &area) const;

    // Chooses Qt Multimedia's GStreamer backend unless the environment
    // already names one, so that playback does not depend on which backends
    // happen to be installed. Takes effect before the first player exists.
    static bool Escolher_Backend();

Q_SIGNALS:
    void Click();
    void MouseMove();
    // A double click on the picture in its place on the page.
    void DoubleClick();
    // Raised when a seek moves the position, with the old and new seconds.
    void PositionChange(double oldPosition, double newPosition);
    // The film played to its end.
    void endOfMedia();
    // The loaded file cannot be opened or played; `why` is for the log.
    void mediaError(const QString &why);
    void volumeChanged(int volume);
    void fullScreenChanged(bool fullScreen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyPendingSeek();
    void onFrame(const QVideoFrame &frame);
    void onStatusChanged(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString &text);

    bool backendEscolhido_ = Escolher_Backend(); // before the player below
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    // The latest frame is only kept; it is turned into an image when it is
    // painted, so frames that arrive faster than the screen shows them cost
    // nothing and a hidden page converts none.
    QVideoFrame frame_;
    mutable QImage image_;
    mutable bool imageStale_ = false;
    std::unique_ptr<QWidget> fullScreenWindow_;
    QString url_;
    int volume_ = 50;
    bool stretchToFit_ = true;
    bool pressed_ = false;
    bool errorReported_ = false;
    std::optional<qint64> pendingSeekMs_;
};
