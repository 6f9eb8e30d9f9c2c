// The media engine library: the player's playback on Qt Multimedia. Built as
// a library of its own that the program loads when a film is first opened.
#include "media/Wmp/PlayerEngine.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// Bounds each look at one film (the discoverer's, and each pass of the
// decoding check); a film it cannot finish in time plays unchecked.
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

// A decoder's or demuxer's complaint as the user reads it: GStreamer's
// sentence, and the last line of its details, which carries the codec
// library's own words ("Not a JPEG file: starts with 0xf4 0xdc").
QString Complaint(const GError *error, const gchar *debug)
{
    QString words = QString::fromUtf8(error->message).trimmed();
    const QString details = QString::fromUtf8(debug ? debug : "");
    const QString last = details.mid(details.lastIndexOf(QLatin1Char('\n')) + 1).trimmed();
    if (!last.isEmpty() && details.contains(QLatin1Char('\n')) && last != words)
        words += QStringLiteral(" (") + last + QLatin1Char(')');
    return words;
}

// One pass of the decoding check: the film decoded, as fast as it goes,
// into sinks that count the pictures and sounds each stream gives.
class DecodingPass
{
public:
    enum class Outcome {
        Decodes,    // every stream of pictures or sound gave one
        Silent,     // one gave none, while the others played on or the film ended
        Complained, // a decoder or demuxer raised a stream error: see words
        Unknown,    // the film is no film, or the pass could not finish in time
    };

    // `strict`: every decoder stops the film at its first error, so that
    // its words reach the bus (by default decoders drop what they cannot
    // read and say nothing).
    DecodingPass(const QByteArray &uri, bool strict)
    {
        // The file is pushed to the demuxer through a queue rather than
        // pulled by it, as the player's own source does: pulling a film cut
        // short after its header, the AVI demuxer was seen to stall without
        // a word in about one start in four on a loaded machine.
        GstElement *source =
            gst_element_make_from_uri(GST_URI_SRC, uri.constData(), nullptr, nullptr);
        GstElement *queue = gst_element_factory_make("queue", nullptr);
        GstElement *decoder = gst_element_factory_make("decodebin", nullptr);
        pipeline_ = gst_pipeline_new(nullptr);
        if (!source || !queue || !decoder || !pipeline_) {
            for (GstElement *made : {source, queue, decoder, pipeline_})
                if (made)
                    gst_object_unref(made);
            pipeline_ = nullptr;
            return;
        }
        gst_bin_add_many(GST_BIN(pipeline_), source, queue, decoder, nullptr);
        if (!gst_element_link_many(source, queue, decoder, nullptr)) {
            gst_object_unref(pipeline_);
            pipeline_ = nullptr;
            return;
        }
        if (strict)
            g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(&MakeStrict), nullptr);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(&PadAdded), this);
        g_signal_connect(decoder, "no-more-pads", G_CALLBACK(&NoMorePads), this);
    }
    ~DecodingPass()
    {
        if (!pipeline_)
            return;
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
    DecodingPass(const DecodingPass &) = delete;
    DecodingPass &operator=(const DecodingPass &) = delete;

    Outcome run()
    {
        if (!pipeline_)
            return Outcome::Unknown;
        GstBus *bus = gst_element_get_bus(pipeline_);
        // A demuxer that gives up while it starts fails the start itself: its
        // error is then on the bus already, and the loop below reads it.
        const bool started =
            gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
        const GstClockTime end =
            gst_util_get_timestamp() + (started ? kDiscoveryTimeout : GstClockTime(0));
        Outcome outcome = Outcome::Unknown;
        for (bool first = true;; first = false) {
            const GstClockTime now = gst_util_get_timestamp();
            if (now >= end && !first)
                break;
            // The sinks count from the streaming threads: the bus is looked
            // at often enough to see the counts while nothing is posted.
            GstMessage *message = gst_bus_timed_pop_filtered(
                bus, now >= end ? 0 : std::min<GstClockTime>(end - now, 20 * GST_MSECOND),
                GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
            if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                outcome = complaint(message);
                gst_message_unref(message);
                break;
            }
            const bool ended = message != nullptr; // the end of the film
            if (message)
                gst_message_unref(message);
            if (const std::optional<Outcome> decided = verdict(ended)) {
                outcome = *decided;
                break;
            }
        }
        gst_object_unref(bus);
        return outcome;
    }

    const QString &words() const { return words_; }

private:
    struct Stream
    {
        std::atomic<int> frames{0};
        // The time stamps of its first and latest frames.
        std::atomic<GstClockTime> first{GST_CLOCK_TIME_NONE};
        std::atomic<GstClockTime> latest{GST_CLOCK_TIME_NONE};
        // How much of the film it has played.
        GstClockTime played() const
        {
            const GstClockTime from = first, to = latest;
            return GST_CLOCK_TIME_IS_VALID(from) && GST_CLOCK_TIME_IS_VALID(to) && to > from
                       ? to - from
                       : 0;
        }
    };

    // A stream that gives no frame while another has played this much of
    // the film (or the film ended) is damaged: a film whose sound starts
    // late still has it within this.
    static constexpr GstClockTime kSilentFor = 10 * GST_SECOND;

    std::optional<Outcome> verdict(bool ended) const
    {
        const std::lock_guard lock(mutex_);
        if (streams_.empty())
            return ended ? std::optional(Outcome::Unknown) : std::nullopt;
        // A stream not yet added may still be the one that stays silent.
        if (!allStreams_ && !ended)
            return std::nullopt;
        bool silent = false;
        GstClockTime furthest = 0;
        for (const auto &stream : streams_) {
            silent = silent || stream->frames == 0;
            furthest = std::max(furthest, stream->played());
        }
        if (!silent)
            return Outcome::Decodes;
        if (ended || furthest >= kSilentFor)
            return Outcome::Silent;
        return std::nullopt;
    }

    // Errors of the stream's contents count; those of reading the file or
    // of a film that is no film are the player's to report.
    Outcome complaint(GstMessage *message)
    {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const bool damaged =
            error && error->domain == GST_STREAM_ERROR &&
            (error->code == GST_STREAM_ERROR_DECODE || error->code == GST_STREAM_ERROR_DEMUX ||
             error->code == GST_STREAM_ERROR_FORMAT);
        if (damaged)
            words_ = Complaint(error, debug);
        g_clear_error(&error);
        g_free(debug);
        return damaged ? Outcome::Complained : Outcome::Unknown;
    }

    static void MakeStrict(GstBin *, GstBin *, GstElement *element, gpointer)
    {
        if (GST_IS_VIDEO_DECODER(element))
            gst_video_decoder_set_max_errors(GST_VIDEO_DECODER(element), 0);
        else if (GST_IS_AUDIO_DECODER(element))
            gst_audio_decoder_set_max_errors(GST_AUDIO_DECODER(element), 0);
    }

    // Each decoded stream goes to a sink of its own; pictures and sound are
    // counted, other streams (subtitles, which may stay empty) are not.
    static void PadAdded(GstElement *, GstPad *pad, gpointer self)
    {
        auto *pass = static_cast<DecodingPass *>(self);
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        if (!sink)
            return;
        g_object_set(sink, "sync", FALSE, "async", FALSE, "enable-last-sample", FALSE, nullptr);
        gst_bin_add(GST_BIN(pass->pipeline_), sink);
        GstPad *sinkPad = gst_element_get_static_pad(sink, "sink");
        if (IsPicturesOrSound(pad)) {
            const std::lock_guard lock(pass->mutex_);
            Stream *stream = pass->streams_.emplace_back(std::make_unique<Stream>()).get();
            gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, &Counted, stream, nullptr);
        }
        gst_pad_link(pad, sinkPad);
        gst_object_unref(sinkPad);
        gst_element_sync_state_with_parent(sink);
    }

    static void NoMorePads(GstElement *, gpointer self)
    {
        auto *pass = static_cast<DecodingPass *>(self);
        const std::lock_guard lock(pass->mutex_);
        pass->allStreams_ = true;
    }

    // A stream whose decoder never learnt its format (it decoded nothing)
    // comes without one, and counts.
    static bool IsPicturesOrSound(GstPad *pad)
    {
        GstCaps *caps = gst_pad_get_current_caps(pad);
        if (!caps || gst_caps_get_size(caps) == 0) {
            if (caps)
                gst_caps_unref(caps);
            return true;
        }
        const gchar *name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        const bool counted = g_str_has_prefix(name, "video/") || g_str_has_prefix(name, "audio/");
        gst_caps_unref(caps);
        return counted;
    }

    static GstPadProbeReturn Counted(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        auto *stream = static_cast<Stream *>(data);
        const GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        ++stream->frames;
        // One streaming thread per stream writes its stamps.
        if (buffer && GST_BUFFER_PTS_IS_VALID(buffer)) {
            if (!GST_CLOCK_TIME_IS_VALID(stream->first))
                stream->first = GST_BUFFER_PTS(buffer);
            stream->latest = GST_BUFFER_PTS(buffer);
        }
        return GST_PAD_PROBE_OK;
    }

    GstElement *pipeline_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Stream>> streams_;
    bool allStreams_ = false; // the source added its last stream
    QString words_;
};

// Whether the film at `uri` cannot be decoded although its header reads: a
// stream that gives nothing, or a decoder or demuxer that gives up. Returns
// the decoder's words ("" when it gave none), or nothing when the film
// decodes or the check could not tell. A film that decodes costs one pass up
// to its first picture and sound; a damaged one a second pass, in which the
// decoders say what they found.
std::optional<QString> CheckDecoding(const QByteArray &uri)
{
    DecodingPass tolerant(uri, false);
    switch (tolerant.run()) {
    case DecodingPass::Outcome::Complained:
        return tolerant.words();
    case DecodingPass::Outcome::Silent: {
        DecodingPass strict(uri, true);
        return strict.run() == DecodingPass::Outcome::Complained ? strict.words() : QString();
    }
    case DecodingPass::Outcome::Decodes:
    case DecodingPass::Outcome::Unknown:
        break;
    }
    return std::nullopt;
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
                             if (status == QMediaPlayer::EndOfMedia)
                                 end();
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
    // its picture decoder plays as sound over a black picture. A decoder that
    // cannot read the stream drops what it reads and says nothing at all: a
    // film with a good header and a damaged stream plays its sound, or
    // nothing, and ends as if it had played. So each film is also looked at
    // beside the player: GStreamer's discoverer names what is missing, and a
    // decoding check (CheckDecoding) finds a stream that gives nothing. They
    // run on a thread of their own (they wait on the film), which may outlive
    // the engine: it hands its verdict over through the mailbox, which the
    // engine closes when it goes.
    void checkDecoders(const QUrl &url)
    {
        held_.reset();
        heldEnd_ = false;
        checkedUri_ = url.isEmpty() || !UsesGStreamer() ? QByteArray() : url.toEncoded();
        if (checkedUri_.isEmpty())
            return;
        try {
            std::thread([mailbox = mailbox_, uri = checkedUri_, engine = this] {
                const QStringList lacking = DiscoverLacking(uri);
                const std::optional<QString> damage =
                    lacking.isEmpty() ? CheckDecoding(uri) : std::nullopt;
                const std::lock_guard lock(mailbox->mutex);
                if (mailbox->receiver)
                    QMetaObject::invokeMethod(
                        mailbox->receiver,
                        [engine, uri, lacking, damage] {
                            engine->discovered(uri, lacking, damage);
                        },
                        Qt::QueuedConnection);
            }).detach();
        } catch (const std::system_error &) {
            checkedUri_.clear(); // no thread: the film plays unchecked
        }
    }

    // A failure of the player while the film is being looked at waits for
    // the verdict: a missing decoder or a damaged stream is the cause to
    // tell, not the player's general words about it.
    void fail(const QString &why)
    {
        if (!checkedUri_.isEmpty()) {
            if (!held_)
                held_ = why;
        } else if (events_.failed) {
            events_.failed(why);
        }
    }

    // So does the end of a film: a damaged one "ends" at once, and the
    // screen would close it before the verdict came.
    void end()
    {
        if (!checkedUri_.isEmpty())
            heldEnd_ = true;
        else if (events_.endOfMedia)
            events_.endOfMedia();
    }

    void discovered(const QByteArray &uri, const QStringList &lacking,
                    const std::optional<QString> &damage)
    {
        if (checkedUri_.isEmpty() || checkedUri_ != uri)
            return; // a film opened before the current one
        checkedUri_.clear();
        if (!lacking.isEmpty() || damage) {
            held_.reset();
            heldEnd_ = false;
            player_.stop();
            if (!lacking.isEmpty() && events_.undecodable)
                events_.undecodable(lacking.join(QStringLiteral(", ")));
            else if (damage && events_.damaged)
                events_.damaged(*damage);
        } else if (held_) {
            fail(*std::exchange(held_, std::nullopt));
        } else if (std::exchange(heldEnd_, false)) {
            end();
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
    // The film being looked at ("" when none), and a failure or the end of
    // the film that wait for the verdict.
    QByteArray checkedUri_;
    std::optional<QString> held_;
    bool heldEnd_ = false;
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
