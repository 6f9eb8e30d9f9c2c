// The media engine library: the player's playback on Qt Multimedia. Built as
// a library of its own that the program loads when a film is first opened.
#include "media/Wmp/PlayerEngine.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

class QtPlayerEngine final : public PlayerEngine
{
public:
    explicit QtPlayerEngine(Events events) : events_(std::move(events))
    {
        player_.setAudioOutput(&audio_);
        player_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_,
                         [this](const QVideoFrame &frame) {
                             if (!frame.isValid())
                                 return;
                             frame_ = frame;
                             if (events_.frameArrived)
                                 events_.frameArrived();
                         });
        QObject::connect(&player_, &QMediaPlayer::seekableChanged, &player_, [this](bool seekable) {
            if (events_.seekableChanged)
                events_.seekableChanged(seekable);
        });
        QObject::connect(&player_, &QMediaPlayer::durationChanged, &player_, [this](qint64 ms) {
            if (events_.durationChanged)
                events_.durationChanged(ms);
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && events_.endOfMedia)
                                 events_.endOfMedia();
                             else if (status == QMediaPlayer::InvalidMedia && events_.failed)
                                 events_.failed(player_.errorString());
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString &text) {
                             if (error != QMediaPlayer::NoError && events_.failed)
                                 events_.failed(text);
                         });
    }

    ~QtPlayerEngine() override { player_.stop(); }

    void setSource(const QString &path) override
    {
        // fromLocalFile keeps '#' and '?' as part of the file name.
        player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    qint64 position() const override { return player_.position(); }
    void setPosition(qint64 ms) override { player_.setPosition(ms); }
    qint64 duration() const override { return player_.duration(); }
    bool isSeekable() const override { return player_.isSeekable(); }
    bool isPlaying() const override
    {
        return player_.playbackState() == QMediaPlayer::PlayingState;
    }
    void setVolume(float volume) override { audio_.setVolume(volume); }
    bool isMuted() const override { return audio_.isMuted(); }
    void setMuted(bool muted) override { audio_.setMuted(muted); }
    QSize frameSize() const override { return frame_.isValid() ? frame_.size() : QSize(); }
    QImage frameImage() const override { return frame_.toImage(); }
    void dropFrame() override { frame_ = QVideoFrame(); }

private:
    Events events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    QVideoFrame frame_;
};

} // namespace

extern "C" Q_DECL_EXPORT PlayerEngine *quorlen_create_player(PlayerEngine::Events events)
{
    return new QtPlayerEngine(std::move(events));
}
