#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVideoWidget;

// The embedded media player: one film at a time on a black picture area,
// without buttons of its own. Loading a file starts playback by itself, and
// the picture starts stretched to the control's size.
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
    bool fullScreen() const;
    void setFullScreen(bool fullScreen);

    bool isPlaying() const;
    QMediaPlayer &player() { return player_; }
    QVideoWidget *videoWidget() const { return video_; }

Q_SIGNALS:
    void Click();
    void MouseMove();
    // A double click on the picture while it is in its place on the page.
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
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeVideo();
    void applyPendingSeek();
    void onStatusChanged(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString &text);

    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoWidget *video_ = nullptr; // child of this widget (or a window while full screen)
    QString url_;
    int volume_ = 50;
    bool stretchToFit_ = true;
    bool pressed_ = false;
    bool errorReported_ = false;
    std::optional<qint64> pendingSeekMs_;
};
