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
#include <condition_variable>
#include <functional>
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
    // The library that words what a film lacks ("JPEG decoder").
    gst_pb_utils_init();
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

// Qt 6.4's player can deadlock as it opens a film. Its setSource takes the
// pipeline to PAUSED and at once sends a flushing seek (to 0), which holds
// the state lock of each output it reaches while the flush travels up to the
// demuxer and waits there for the decoder's streaming thread; meanwhile that
// thread, having found the film's streams, connects the picture or sound
// output and sets its state, which waits for the same lock. (Opening a film
// at each first picture at a load of 40-60 on 8 processors: about once in
// 1,100 opens with Qt's player on a thread of its own, once in 5,700 on the
// window thread; with the wait below, never in 5,700.) So the decoder of a
// film being opened, before it goes on with a stream it found (its
// "autoplug-continue", which comes before any output is connected), waits
// until setSource has returned: the seek then reaches no output. The decoder is Qt's own, made inside setSource; it is
// found as it is made, through a GStreamer tracer's hook ("element-new"),
// by the thread that opens the film.
struct OpeningGate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

// The gate of the film this thread is opening; none when it opens none.
thread_local std::shared_ptr<OpeningGate> openingGate;

gboolean waitForTheOpening(GstElement *, GstPad *, GstCaps *, gpointer data)
{
    OpeningGate &gate = **static_cast<std::shared_ptr<OpeningGate> *>(data);
    std::unique_lock lock(gate.mutex);
    gate.opened.wait(lock, [&gate] { return gate.open; });
    return TRUE;
}

void elementMade(GObject *, GstClockTime, GstElement *element)
{
    if (!openingGate)
        return;
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "uridecodebin") != 0)
        return;
    g_signal_connect_data(
        element, "autoplug-continue", G_CALLBACK(&waitForTheOpening),
        new std::shared_ptr<OpeningGate>(openingGate),
        [](gpointer data, GClosure *) { delete static_cast<std::shared_ptr<OpeningGate> *>(data); },
        GConnectFlags(0));
}

// Installs the hook, once: a tracer that lives as long as the program.
void watchOpenings()
{
    static GObject *const tracer = [] {
        const GType type = g_type_register_static_simple(GST_TYPE_TRACER, "QuorlenOpeningTracer",
                                                         sizeof(GstTracerClass), nullptr,
                                                         sizeof(GstTracer), nullptr, GTypeFlags(0));
        auto *made = static_cast<GObject *>(g_object_new(type, nullptr));
        gst_tracing_register_hook(GST_TRACER(made), "element-new", G_CALLBACK(&elementMade));
        return made;
    }();
    (void)tracer;
}

// Opens the gate of the film this thread opens when it goes.
class Opening
{
public:
    Opening() { openingGate = gate_; }
    ~Opening()
    {
        openingGate.reset();
        {
            const std::lock_guard lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->opened.notify_all();
    }
    Opening(const Opening &) = delete;
    Opening &operator=(const Opening &) = delete;

private:
    std::shared_ptr<OpeningGate> gate_ = std::make_shared<OpeningGate>();
};

// What a missing-plugin message says the system lacks, as GStreamer's
// installer details put it ("gstreamer|1.0|app|JPEG decoder|decoder-...").
QString WhatIsLacking(GstMessage *message)
{
    gchar *detail = gst_missing_plugin_message_get_installer_detail(message);
    const QStringList fields = QString::fromUtf8(detail ? detail : "").split(QLatin1Char('|'));
    g_free(detail);
    return fields.size() > 3 ? fields[3] : fields.join(QLatin1Char(' '));
}

// Bounds each pass of the look at one film; a film it cannot judge in time
// plays unchecked. A film that cannot play is judged without it: its
// demuxer or decoder fails, or its streams end, as fast as the film is read.
constexpr qint64 kLookBoundMs = 10000;

// How one look at a film is run: the clock its bound reads (the program's,
// which tests may hold still), and whether it is still wanted (another film
// was opened, or the engine goes or was abandoned).
struct LookSettings
{
    std::function<qint64()> nowMs;
    std::shared_ptr<const std::atomic<bool>> dropped;
    std::shared_ptr<const std::atomic<bool>> abandoned;

    bool wanted() const { return !(dropped && *dropped) && !(abandoned && *abandoned); }
};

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
        Lacking,    // the system has no demuxer or decoder for part of it: see lacking
        Decodes,    // every stream of pictures or sound gave one
        Silent,     // one gave none, while the others played on or the film ended
        Complained, // a decoder or demuxer raised a stream error: see words
        Unknown,    // the film is no film, or the pass could not finish in time
    };

    // How the demuxer gets the file. Each way loses the word of some damaged
    // film, so a look runs both: pulled, as the player's own source does,
    // the AVI demuxer's complaint about a film cut short after its header
    // is now and then dropped by decodebin, which is still starting the
    // demuxer when it complains; pushed, the demuxer skips a film whose
    // stream is noise to its end, which pulled it rejects at once.
    enum class Feed { Pulled, Pushed };

    // `strict`: every decoder stops the film at its first error, so that
    // its words reach the bus (by default decoders drop what they cannot
    // read and say nothing).
    DecodingPass(const QByteArray &uri, Feed feed, bool strict) : feed_(feed)
    {
        // Pushed, the file's own source pushes where it can ("pushfile://"):
        // a queue between it and the demuxer drops the end of the film once
        // the demuxer has given up on it, and the pass then waits for an
        // end that never comes. Where the system has no such source, the
        // queue pushes.
        GstElement *source = feed == Feed::Pushed
                                 ? gst_element_make_from_uri(
                                       GST_URI_SRC, ("push" + uri).constData(), nullptr, nullptr)
                                 : nullptr;
        const bool needsQueue = feed == Feed::Pushed && !source;
        if (!source)
            source = gst_element_make_from_uri(GST_URI_SRC, uri.constData(), nullptr, nullptr);
        GstElement *queue = needsQueue ? gst_element_factory_make("queue", nullptr) : nullptr;
        GstElement *decoder = gst_element_factory_make("decodebin", nullptr);
        pipeline_ = gst_pipeline_new(nullptr);
        if (!source || (needsQueue && !queue) || !decoder || !pipeline_) {
            for (GstElement *made : {source, queue, decoder, pipeline_})
                if (made)
                    gst_object_unref(made);
            pipeline_ = nullptr;
            return;
        }
        gst_bin_add_many(GST_BIN(pipeline_), source, decoder, nullptr);
        const bool linked = queue ? gst_bin_add(GST_BIN(pipeline_), queue) &&
                                        gst_element_link_many(source, queue, decoder, nullptr)
                                  : gst_element_link(source, decoder);
        if (!linked) {
            gst_object_unref(pipeline_);
            pipeline_ = nullptr;
            return;
        }
        if (strict)
            g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(&MakeStrict), nullptr);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(&PadAdded), this);
        g_signal_connect(decoder, "no-more-pads", G_CALLBACK(&NoMorePads), this);
        // What the system lacks is noted as it is posted, by the thread that
        // chose the demuxer and decoders, so it is known before the streams
        // are all there.
        bus_ = gst_element_get_bus(pipeline_);
        gst_bus_set_sync_handler(bus_, &Posted, this, nullptr);
    }
    ~DecodingPass()
    {
        if (!pipeline_)
            return;
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
        gst_object_unref(bus_);
        gst_object_unref(pipeline_);
    }
    DecodingPass(const DecodingPass &) = delete;
    DecodingPass &operator=(const DecodingPass &) = delete;

    Feed feed() const { return feed_; }

    // Starts the film; false when the pass cannot run.
    bool start()
    {
        // A demuxer that gives up while it starts fails the start itself: its
        // error is then on the bus already, and step() reads it.
        return pipeline_ &&
               gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    }

    // Looks at what the film did, waiting up to `wait` for news; the outcome
    // once it is known.
    std::optional<Outcome> step(GstClockTime wait)
    {
        if (!pipeline_)
            return Outcome::Unknown;
        // The sinks count from the streaming threads: the bus is looked at
        // often enough to see the counts while nothing is posted.
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus_, wait, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            // A demuxer or decoder that is missing may fail the film: what
            // is missing is the cause.
            const Outcome outcome = lacks() ? Outcome::Lacking : complaint(message);
            gst_message_unref(message);
            return outcome;
        }
        const bool ended = message != nullptr; // the end of the film
        if (message)
            gst_message_unref(message);
        return verdict(ended);
    }

    const QString &words() const { return words_; }
    QStringList lacking() const
    {
        const std::lock_guard lock(mutex_);
        return lacking_;
    }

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

    bool lacks() const
    {
        const std::lock_guard lock(mutex_);
        return !lacking_.isEmpty();
    }

    std::optional<Outcome> verdict(bool ended) const
    {
        const std::lock_guard lock(mutex_);
        // Every demuxer and decoder has been chosen once the last stream is
        // there: then what is missing is known.
        if (!lacking_.isEmpty() && (allStreams_ || ended))
            return Outcome::Lacking;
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

    static GstBusSyncReply Posted(GstBus *, GstMessage *message, gpointer self)
    {
        if (gst_is_missing_plugin_message(message)) {
            auto *pass = static_cast<DecodingPass *>(self);
            const QString what = WhatIsLacking(message);
            const std::lock_guard lock(pass->mutex_);
            if (!pass->lacking_.contains(what))
                pass->lacking_ << what;
        }
        return GST_BUS_PASS;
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

    Feed feed_;
    GstElement *pipeline_ = nullptr;
    GstBus *bus_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Stream>> streams_;
    bool allStreams_ = false; // the source added its last stream
    QStringList lacking_;     // what the system has no demuxer or decoder for
    QString words_;
};

// What a look at a film found: what the system lacks to play it, or the
// words of a film that cannot be decoded although its header reads (a
// stream that gives nothing, or a decoder or demuxer that gives up; "" when
// it gave none). Neither: the film decodes, or the look could not tell.
struct Verdict
{
    QStringList lacking;
    std::optional<QString> damage;
};

using Outcome = DecodingPass::Outcome;

// Looks at the film at `uri`, fed both ways at once, until a pass knows
// (Unknown is not knowing), the look is dropped or its bound passes. A film
// that decodes costs one pass each way up to its first picture and sound.
//
// What the system lacks, and a decoder's or demuxer's words, are told as soon
// as a pass has them. A stream that gives nothing only says that the film is
// damaged: the words are still wanted, and which pass gets somewhere first
// depends on the machine's load. So a silent pass ends no look: the other way
// reads on, and a strict pass each way, in which the decoders stop at their
// first error and say what they found, joins it; the film is told damaged
// without words only once none of them has any. The same film then gets the
// same message on a busy machine as on an idle one.
Verdict LookAt(const QByteArray &uri, const LookSettings &settings)
{
    using Feed = DecodingPass::Feed;
    const auto now = [&settings] {
        return settings.nowMs ? settings.nowMs() : qint64(g_get_monotonic_time() / 1000);
    };
    std::vector<std::unique_ptr<DecodingPass>> passes;
    std::vector<DecodingPass *> running;
    // What a pass knew, in the order they knew it, to be weighed.
    std::vector<std::pair<Outcome, const DecodingPass *>> told;
    const auto start = [&](Feed feed, bool strict) {
        DecodingPass *pass =
            passes.emplace_back(std::make_unique<DecodingPass>(uri, feed, strict)).get();
        if (pass->start())
            running.push_back(pass);
        else // it has said why on the bus already
            told.emplace_back(pass->step(0).value_or(Outcome::Unknown), pass);
    };
    bool silent = false;
    // What an outcome makes of the film; nothing while the look goes on.
    const auto weigh = [&](Outcome outcome, const DecodingPass &pass) -> std::optional<Verdict> {
        switch (outcome) {
        case Outcome::Lacking:
            return Verdict{pass.lacking(), std::nullopt};
        case Outcome::Complained:
            return Verdict{{}, pass.words()};
        case Outcome::Decodes:
            // Once a stream gave nothing the film is damaged, whatever
            // another way of reading it found.
            return silent ? std::nullopt : std::optional(Verdict{});
        case Outcome::Silent:
            if (!std::exchange(silent, true)) {
                start(Feed::Pulled, true);
                start(Feed::Pushed, true);
            }
            return std::nullopt;
        case Outcome::Unknown:
            return std::nullopt;
        }
        return std::nullopt;
    };
    start(Feed::Pulled, false);
    start(Feed::Pushed, false);
    const qint64 end = now() + kLookBoundMs;
    for (bool late = false;;) {
        // Weighing may start passes, which may know at once.
        for (std::size_t i = 0; i < told.size(); ++i) {
            const auto [outcome, pass] = told[i];
            if (std::optional<Verdict> verdict = weigh(outcome, *pass))
                return *verdict;
        }
        told.clear();
        if (late || running.empty() || !settings.wanted())
            break;
        late = now() >= end;
        const GstClockTime wait = late ? 0 : 20 * GST_MSECOND / running.size();
        for (auto it = running.begin(); it != running.end();) {
            if (const std::optional<Outcome> known = (*it)->step(wait)) {
                told.emplace_back(*known, *it);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    return silent ? Verdict{{}, QString()} : Verdict{};
}

// A picture of the player's, handed over as Qt's frame (which shares its
// buffer) and converted where it is painted.
class FramePicture final : public PlayerEngine::Picture
{
public:
    explicit FramePicture(QVideoFrame frame) : frame_(std::move(frame)) {}
    QSize size() const override { return frame_.size(); }
    QImage toImage() const override { return frame_.toImage(); }

private:
    QVideoFrame frame_;
};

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
                             pictureShown_ = true;
                             if (checking_)
                                 heldFrame_ = frame;
                             else
                                 show(frame);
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
                             if (status == QMediaPlayer::EndOfMedia) {
                                 end();
                             } else if (status == QMediaPlayer::InvalidMedia) {
                                 inError_ = true;
                                 fail(player_.errorString());
                             }
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error error, const QString &text) {
                             if (error == QMediaPlayer::NoError)
                                 return;
                             inError_ = true;
                             fail(text);
                         });
        mailbox_->receiver = &player_;
    }

    // Qt's player is not stopped first: going, it takes its pipeline to
    // NULL itself, which waits for nothing, where a stop would wait for the
    // pipeline to pause (up to a second). The looks end with the engine, so
    // that no thread of its outlives it.
    ~QtPlayerEngine() override
    {
        dropLook();
        *abandoned_ = true;
        {
            const std::lock_guard lock(mailbox_->mutex);
            mailbox_->receiver = nullptr;
        }
        endLooks(true);
    }

    void abandon() override { *abandoned_ = true; }

    void setSource(const QString &path) override
    {
        // fromLocalFile keeps '#' and '?' as part of the file name.
        const QUrl url = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
        checkDecoders(url);
        {
            const Opening opening;
            player_.setSource(url);
        }
        inError_ = false;
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    // A film not yet judged has played nothing the user may see (see
    // checkDecoders).
    qint64 position() const override { return checking_ ? 0 : player_.position(); }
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

private:
    // GStreamer plays what it can of a film and only posts a message about a
    // stream it has no decoder for, which Qt does not pass on: a film without
    // its picture decoder plays as sound over a black picture. A decoder that
    // cannot read the stream drops what it reads and says nothing at all: a
    // film with a good header and a damaged stream plays its sound, or
    // nothing (Qt's player then waits for a first picture for ever), and
    // ends as if it had played, or never. So each film is also looked at
    // beside the player (LookAt): a pass that decodes it as fast as it goes
    // names what the system lacks, and finds a stream that gives nothing. It
    // runs on a thread of its own (it waits on the film) and hands its
    // verdict over through the mailbox, which the engine closes when it
    // goes. The look of a film that is no longer open is dropped, so that it
    // stops reading (within a step of 20 ms), and ended with the engine.
    //
    // Until the look has judged the film, nothing of it is shown: the
    // player's pictures are held and its position reads 0. The player may
    // get to a picture first (on a busy machine the look comes later), and
    // a film with nothing to play (its first picture cut short) still gives
    // the decoder's half of a picture, which must not be shown before the
    // film is told damaged. A film that decodes is judged at its first
    // picture and sound, so a good film shows at once.
    void checkDecoders(const QUrl &url)
    {
        dropLook();
        held_.reset();
        heldEnd_ = false;
        heldFrame_ = QVideoFrame();
        pictureShown_ = false;
        checking_ = 0;
        if (url.isEmpty() || !UsesGStreamer())
            return;
        // Each look has an identity of its own: the same file opened again
        // is looked at again, and the verdict of the look it dropped (which
        // ends without one) is not the new look's.
        checking_ = ++looks_;
        dropped_ = std::make_shared<std::atomic<bool>>(false);
        endLooks(false);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        try {
            lookThreads_.push_back(
                {std::thread([mailbox = mailbox_, uri = url.toEncoded(), look = checking_,
                              engine = this, ended,
                              settings = LookSettings{events_.clockMs, dropped_, abandoned_}] {
                     const Verdict verdict = LookAt(uri, settings);
                     const std::lock_guard lock(mailbox->mutex);
                     if (mailbox->receiver)
                         QMetaObject::invokeMethod(
                             mailbox->receiver,
                             [engine, look, verdict] { engine->looked(look, verdict); },
                             Qt::QueuedConnection);
                     *ended = true;
                 }),
                 ended});
        } catch (const std::system_error &) {
            checking_ = 0; // no thread: the film plays unchecked
        }
    }

    // Joins the looks' threads that have ended (`all`: every one, once each
    // is dropped).
    void endLooks(bool all)
    {
        for (auto it = lookThreads_.begin(); it != lookThreads_.end();) {
            if (all || *it->ended) {
                it->thread.join();
                it = lookThreads_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void dropLook()
    {
        if (dropped_)
            *std::exchange(dropped_, nullptr) = true;
    }

    // A failure of the player while the film is being looked at waits for
    // the verdict: a missing decoder or a damaged stream is the cause to
    // tell, not the player's general words about it. The look gives its
    // verdict on such a film as fast as it reads it, without its bound.
    void fail(const QString &why)
    {
        if (checking_) {
            if (!held_)
                held_ = why;
        } else if (events_.failed) {
            events_.failed(why);
        }
    }

    // Qt's player in error plays nothing, and stopping it waits up to a
    // second for its pipeline to change state.
    void stopUnlessInError()
    {
        if (!inError_)
            player_.stop();
    }

    // So does the end of a film: a damaged one "ends" at once, and the
    // screen would close it before the verdict came. Where it ended is
    // taken now, while the player still stands there.
    void end()
    {
        endedAt_ = player_.position();
        if (checking_)
            heldEnd_ = true;
        else
            ended();
    }

    // A film that ends without having shown a picture or played a moment of
    // sound, or well before the length its index gives (a file cut short:
    // its index still names what is missing), did not play: it is damaged.
    // GStreamer has no words for it; the length the player reads is the
    // index's.
    void ended()
    {
        const qint64 length = player_.duration();
        const bool nothing = !pictureShown_ && endedAt_ <= 0;
        const bool cutShort =
            length > 0 && length - endedAt_ > std::max<qint64>(kCutShortMs, length / 20);
        if (nothing || cutShort) {
            if (events_.damaged)
                events_.damaged(QString());
        } else if (events_.endOfMedia) {
            events_.endOfMedia();
        }
    }

    void looked(quint64 look, const Verdict &verdict)
    {
        if (!checking_ || checking_ != look)
            return; // a look at a film opened before the current one
        checking_ = 0;
        dropped_.reset();
        const QVideoFrame frame = std::exchange(heldFrame_, QVideoFrame());
        if (!verdict.lacking.isEmpty() || verdict.damage) {
            held_.reset();
            heldEnd_ = false;
            stopUnlessInError();
            if (!verdict.lacking.isEmpty() && events_.undecodable)
                events_.undecodable(verdict.lacking.join(QStringLiteral(", ")));
            else if (verdict.damage && events_.damaged)
                events_.damaged(*verdict.damage);
            return;
        }
        if (frame.isValid())
            show(frame);
        if (held_)
            fail(*std::exchange(held_, std::nullopt));
        else if (std::exchange(heldEnd_, false))
            ended();
    }

    void show(const QVideoFrame &frame)
    {
        if (events_.frameArrived)
            events_.frameArrived(std::make_shared<FramePicture>(frame));
    }

    // How far short of its length a film may end and still count as played
    // to its end (besides a twentieth of it): the last picture's or sound's
    // stamp need not meet the length the index gives.
    static constexpr qint64 kCutShortMs = 1000;

    struct Mailbox
    {
        std::mutex mutex;
        QObject *receiver = nullptr; // null once the engine is gone
    };

    // A look's thread, and whether it has ended.
    struct Look
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    Events events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
    // The player's latest picture while its film is looked at.
    QVideoFrame heldFrame_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    // The look at the open film (0 when none), the looks made so far,
    // whether the look is still wanted, and a failure or the end of the film
    // that wait for the verdict.
    quint64 checking_ = 0;
    quint64 looks_ = 0;
    std::shared_ptr<std::atomic<bool>> dropped_;
    // Set when the engine goes or is abandoned: every look stops.
    std::shared_ptr<std::atomic<bool>> abandoned_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<Look> lookThreads_;
    std::optional<QString> held_;
    bool heldEnd_ = false;
    // The open film showed a picture; where it ended.
    bool pictureShown_ = false;
    qint64 endedAt_ = 0;
    // Qt's player reported an error for the open film.
    bool inError_ = false;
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
    if (UsesGStreamer())
        watchOpenings();
    return new QtPlayerEngine(std::move(events));
}
