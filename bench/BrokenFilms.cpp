// From Play to what the user waits for: a broken film's message, once the
// error's handler has stopped and emptied the player as the video screen
// does (and the longest the window is then held), against a good film's
// first picture. A broken film is told no later than a good one shows.
// And a good film's first picture, which waits for the player's look at the
// film, against Qt's player alone showing it.
//
//   tests/media/video/with_pulse.sh build/bench/bench_broken_films
#include "bench/BenchSupport.h"
#include "media/Wmp/Wmp.h"
#include "tests/media/video/TestFilm.h"

#include <QApplication>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using bench::runUntil;

constexpr int kRuns = 7;
// Long enough for the player to let go of a broken film.
constexpr int kAfterMs = 300;

// The longest the window thread is held while the event loop runs for
// `ms`: the longest gap between two turns of a timer.
double longestHoldMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return double(longest) / 1e6;
}

// From Play to the screen a user waits for: a good film's first picture; a
// broken film's error handled as the video screen handles it (the player
// stopped and emptied), and the longest the window is then held while the
// player lets go of the film. -1 when nothing came.
double playMs(const QString &film, bool broken)
{
    Wmp player;
    player.resize(320, 240);
    player.show();
    QElapsedTimer clock;
    std::optional<double> handled;
    QObject::connect(&player, &Wmp::mediaError, &player, [&] {
        player.stop();
        player.setURL(QString());
        handled = double(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    player.setURL(film);
    if (!broken) {
        if (!runUntil([&] { return !player.currentFrame().isNull(); }))
            return -1;
        return double(clock.nsecsElapsed()) / 1e6;
    }
    if (!runUntil([&] { return handled.has_value(); }))
        return -1;
    return *handled + longestHoldMs(kAfterMs);
}

// From the start of Qt's player alone to the film's first picture.
double qtPlayerFirstPictureMs(const QString &film)
{
    QMediaPlayer player;
    QAudioOutput audio;
    QVideoSink sink;
    player.setAudioOutput(&audio);
    player.setVideoSink(&sink);
    bool shown = false;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink,
                     [&](const QVideoFrame &frame) { shown = shown || frame.isValid(); });
    QElapsedTimer clock;
    clock.start();
    player.setSource(QUrl::fromLocalFile(film));
    player.play();
    if (!runUntil([&] { return shown; }))
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

double medianMs(const QString &film, const std::function<double(const QString &)> &play)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double ms = play(film);
        if (ms < 0) {
            std::fprintf(stderr, "%s: the player never answered\n", qPrintable(film));
            return -1;
        }
        times.push_back(ms);
    }
    return bench::median(times);
}

double medianPlayMs(const QString &film, bool broken)
{
    return medianMs(film, [broken](const QString &path) { return playMs(path, broken); });
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString good = writeFilm(dir.path(), QStringLiteral("good"), 3.0);
    if (good.isEmpty()) {
        std::fprintf(stderr, "the good film could not be written (gst-launch-1.0)\n");
        return 1;
    }
    const QString empty = dir.filePath(QStringLiteral("empty.avi"));
    const QString text = dir.filePath(QStringLiteral("letter.avi"));
    if (!QFile(empty).open(QIODevice::WriteOnly))
        return 1;
    {
        QFile letter(text);
        if (letter.open(QIODevice::WriteOnly))
            letter.write("Dear reader, this is a letter and no film at all.\n");
    }
    const double baseline = medianPlayMs(good, false);
    const double qtAlone = medianMs(good, qtPlayerFirstPictureMs);
    if (baseline < 0 || qtAlone < 0)
        return 1;
    bench::report("a good film's first picture (against Qt's player alone)", baseline, qtAlone);
    for (const auto &[name, film] : {std::pair{"play to the message (empty file)", empty},
                                     std::pair{"play to the message (text file)", text}}) {
        const double ms = medianPlayMs(film, true);
        if (ms < 0 || baseline < 0)
            return 1;
        bench::report(name, ms, baseline);
    }
    return 0;
}
