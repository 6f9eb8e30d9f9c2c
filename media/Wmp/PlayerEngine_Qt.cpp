// The media engine library: the player's playback on Qt Multimedia. Built as
// a library of its own that the program loads when a film is first opened.
#include "media/Wmp/PlayerEngine.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Qt Multimedia's GStreamer backend makes its pipeline from these elements
// when the player, its sound output and its picture sink are made and a
// film is opened. It does not check that they exist: a missing one ends the
// process inside Qt (an element that is null is added to a bin). So they are
// looked up before anything of Qt Multimedia is made.
constexpr const char *kNeededElements[] = {
    // Opening a local film and choosing its demuxer and decoders.
    "uridecodebin", "decodebin", "typefind", "multiqueue", "filesrc",
    // The player's own pipeline: one selector and queue per kind of stream,
    // and the picture output's default sink and converter.
    "input-selector", "queue", "identity", "fakesink", "videoconvert",
    // The sound output.
    "audioconvert", "audioresample", "volume", "autoaudiosink"};

bool UsesGStreamer()
{
    return qEnvironmentVariable("QT_MEDIA_BACKEND", QStringLiteral("gstreamer")) ==
           QLatin1String("gstreamer");
}

// The needed elements that GStreamer does not have ("" when GStreamer itself
// cannot start: its own words then).
QStringList MissingElements()
{
    if (!UsesGStreamer())
        return {};
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        const QString why = QString::fromUtf8(error ? error->message : "GStreamer");
        g_clear_error(&error);
        return {why};
    }
    QStringList missing;
    for (const char *name : kNeededElements) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (factory)
            gst_object_unref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    return missing;
}

// What the system lacks to play the film `info` describes, as GStreamer's
// installer details put it ("gstreamer|1.0|app|JPEG decoder|decoder-...").
QStringList Lacking(GstDiscovererInfo *info)
{
    QStringList lacking;
    const gchar **details = gst_discoverer_info_get_missing_elements_installer_details(info);
    for (int i = 0; details && details[i]; ++i) {
        const QStringList fields = QString::fromUtf8(details[i]).split(QLatin1Char('|'));
        const QString what = fields.size() > 3 ? fields[3] : fields.join(QLatin1Char(' '));
        if (!lacking.contains(what))
            lacking << what;
    }
    return lacking;
}

// Bounds the look at one film; a film it cannot finish in time plays
// unchecked.
constexpr GstClockTime kDiscoveryTimeout = 10 * GST_SECOND;

// What the system lacks to play the film at `uri`; waits for GStreamer.
QStringList DiscoverLacking(const QByteArray &uri)
{
    GError *error = nullptr;
    GstDiscoverer *discoverer = gst_discoverer_new(kDiscoveryTimeout, &error);
    g_clear_error(&error);
    if (!discoverer)
        return {};
    // A film it cannot read at all still names what it lacked.
    GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    g_clear_error(&error);
    QStringList lacking;
    if (info) {
        lacking = Lacking(info);
        g_object_unref(info);
    }
    g_object_unref(discoverer);
    return lacking;
}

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
                             else if (status == QMediaPlayer::InvalidMedia)
                                 fail(player_.errorString());
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString &text) {
                             if (error != QMediaPlayer::NoError)
                                 fail(text);
                         });
        mailbox_->receiver = &player_;
    }

    ~QtPlayerEngine() override
    {
        {
            const std::lock_guard lock(mailbox_->mutex);
            mailbox_->receiver = nullptr;
        }
        player_.stop();
    }

    void setSource(const QString &path) override
    {
        // fromLocalFile keeps '#' and '?' as part of the file name.
        const QUrl url = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
        checkDecoders(url);
        player_.setSource(url);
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
    // GStreamer plays what it can of a film and only posts a message about a
    // stream it has no decoder for, which Qt does not pass on: a film without
    // its picture decoder plays as sound over a black picture. So each film
    // is also looked at by GStreamer's discoverer, beside the player, which
    // names what is missing. It runs on a thread of its own (it waits on the
    // film), which may outlive the engine: it hands its verdict over through
    // the mailbox, which the engine closes when it goes.
    void checkDecoders(const QUrl &url)
    {
        held_.reset();
        checkedUri_ = url.isEmpty() || !UsesGStreamer() ? QByteArray() : url.toEncoded();
        if (checkedUri_.isEmpty())
            return;
        try {
            std::thread([mailbox = mailbox_, uri = checkedUri_, engine = this] {
                const QStringList lacking = DiscoverLacking(uri);
                const std::lock_guard lock(mailbox->mutex);
                if (mailbox->receiver)
                    QMetaObject::invokeMethod(
                        mailbox->receiver,
                        [engine, uri, lacking] { engine->discovered(uri, lacking); },
                        Qt::QueuedConnection);
            }).detach();
        } catch (const std::system_error &) {
            checkedUri_.clear(); // no thread: the film plays unchecked
        }
    }

    // A failure of the player while the film is being looked at waits for
    // the verdict: a missing decoder is the cause to tell, not the player's
    // general words about it.
    void fail(const QString &why)
    {
        if (!checkedUri_.isEmpty()) {
            if (!held_)
                held_ = why;
        } else if (events_.failed) {
            events_.failed(why);
        }
    }

    void discovered(const QByteArray &uri, const QStringList &lacking)
    {
        if (checkedUri_.isEmpty() || checkedUri_ != uri)
            return; // a film opened before the current one
        checkedUri_.clear();
        if (!lacking.isEmpty()) {
            held_.reset();
            player_.stop();
            if (events_.undecodable)
                events_.undecodable(lacking.join(QStringLiteral(", ")));
        } else if (held_) {
            fail(*std::exchange(held_, std::nullopt));
        }
    }

    struct Mailbox
    {
        std::mutex mutex;
        QObject *receiver = nullptr; // null once the engine is gone
    };

    Events events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    QVideoFrame frame_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    // The film being looked at ("" when none), and a failure of the player
    // that waits for the verdict.
    QByteArray checkedUri_;
    std::optional<QString> held_;
};

} // namespace

extern "C" Q_DECL_EXPORT PlayerEngine *quorlen_create_player(PlayerEngine::Events events,
                                                             QStringList *missing)
{
    const QStringList lacking = MissingElements();
    if (missing)
        *missing = lacking;
    if (!lacking.isEmpty())
        return nullptr;
    return new QtPlayerEngine(std::move(events));
}
