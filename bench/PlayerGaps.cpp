// How long the player holds the window thread, as a click made then would
// wait: the longest gap between two turns of a 5 ms timer on the window
// thread (as ../shared/tools/window_gaps.cpp logs them), from a click on the
// player bar until the next click, in the real main window on a private X
// display (Xvfb, when installed; else offscreen), playing two 10 s MJPEG
// films (640 x 480, 25 pictures a second, PCM sound) through the engine
// library of the build's program folder, loaded as the program loads it.
// Each figure against a tab switch's in the same run:
//
//   tab switch: the longest gap from a click on a tab to a second later, 12
//       switches between the library and the video tab, before any film
//   first play: Play on the player bar after the program started (the
//       engine library loaded, GStreamer started), to its first picture
//       and 500 ms on; against the longest tab switch
//   change 2.5 s into a film: Next and Previous in turn, each once the
//       film has played 2.5 s, 12 changes (the run), each to a
//       second after its click (the next film's opening and first picture
//       within it); the median and the longest against the tab switches'
//       median and longest
//   change at the first picture: the same, each click at the instant the
//       new film's first picture shows, to the next click
//   seek: 6 clicks on the seek bar a second apart, to a second after each
//   stop: Next on the list's last film stops it (and Play resumes it), 6
//       times, to a second after each
//   quit while a film opens / stops: the window's end right after Next
//       opened the next film or, on the last film, stopped it, from the
//       close to the window gone with its player's thread, the median of 5,
//       against the same end while a film plays
//
// and the line the issue asks for: the longest gap of the 12 changes 2.5 s
// into a film, from each click to the next (2.5 s of the next film played),
// against 100 ms. BENCH_PLAYER_EACH=1 prints every tab switch's and
// change's longest gap too.
//
//   tests/media/video/with_pulse.sh build/bench/bench_player_gaps
#include "bench/BenchSupport.h"
#include "bench/PrivateDisplay.h"
#include "main_window/Form_Principal.h"
#include "media/Video/VideoScreen.h"
#include "media/Wmp/Wmp.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/System/Engines.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using bench::runUntil;

constexpr int kTickMs = 5;
constexpr int kChanges = 12;
constexpr int kTabSwitches = 12;
constexpr int kShortRuns = 6;
constexpr int kQuitRuns = 5;
constexpr double kIntoFilmS = 2.5;
// How long after a click its gaps are counted (less when the next click
// comes sooner).
constexpr int kAfterClickMs = 1000;
constexpr double kAimMs = 100;

// Every turn of a 5 ms timer on the window thread, kept for the run.
class GapClock
{
public:
    GapClock()
    {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turns_.push_back(now()); });
        timer_.start(kTickMs);
    }
    qint64 now() const { return clock_.nsecsElapsed(); }
    // The longest time between two turns that spans part of [from, to].
    double longestMs(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        for (std::size_t i = 1; i < turns_.size(); ++i)
            if (turns_[i] > from && turns_[i - 1] < to)
                longest = std::max(longest, turns_[i] - turns_[i - 1]);
        return double(longest) / 1e6;
    }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    std::vector<qint64> turns_;
};

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return clock.elapsed() >= ms; });
}

// A left click at `at` in `widget` (its middle by default), handed to the
// window system's queue as X hands one over: the window handles it on its
// next turn.
void click(QWidget *widget, std::optional<QPoint> at = std::nullopt)
{
    QWidget *top = widget->window();
    const QPointF local = widget->mapTo(top, at.value_or(widget->rect().center()));
    const QPointF global = top->mapToGlobal(local);
    using QWSI = QWindowSystemInterface;
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(top->windowHandle(), local, global,
                                                       Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress);
    QWSI::handleMouseEvent<QWSI::AsynchronousDelivery>(top->windowHandle(), local, global,
                                                       Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease);
}

// A 10 s film as the issue played them: MJPEG pictures of 640 x 480, 25 a
// second, with PCM sound; "" when gst-launch-1.0 could not write it.
QString writeFilm(const QString &path, const char *pattern)
{
    const QString pipeline =
        QStringLiteral(
            "-q videotestsrc num-buffers=250 pattern=%1 ! "
            "video/x-raw,width=640,height=480,framerate=25/1 ! jpegenc ! avimux name=mux "
            "! filesink location=FILE audiotestsrc num-buffers=250 "
            "samplesperbuffer=1764 ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
            "mux.")
            .arg(QLatin1String(pattern));
    QStringList arguments = pipeline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    arguments.replaceInStrings(QStringLiteral("location=FILE"), QStringLiteral("location=") + path);
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"), arguments);
    const bool written = gst.waitForFinished(120000) && gst.exitStatus() == QProcess::NormalExit &&
                         gst.exitCode() == 0 && QFileInfo(path).size() > 0;
    return written ? path : QString();
}

double medianOf(std::vector<double> values)
{
    return values.empty() ? 0 : bench::median(values);
}

double longestOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The main window of a program folder of its own, its film list the two
// films, its player given the build's engine library.
class Program
{
public:
    Program(const QStringList &films)
    {
        folder_.write("Options/Properties.ini",
                      "[Preferences]\nLanguage=English\n"
                      "Check_For_Updates=0\n[Settings]\nFullScreen=False\n");
        window_ = test_support::OpenMainWindow(
            folder_.path(), [](const QString &, const QString &) {}, {1000, 700});
        platform::FlexGrid &list = test_support::ListOf(*window_)->cells();
        list.setRows(1 + int(films.size()));
        for (int r = 0; r < films.size(); ++r) {
            list.setTextMatrix(r + 1, 1, QStringLiteral("Film %1").arg(r + 1));
            list.setTextMatrix(r + 1, 7, films[r]);
        }
        list.setRow(1);
        player().setEngineLoader([] {
            return platform::engines::resolveIn(QStringLiteral(QUORLEN_PROGRAM_DIR "/lib"),
                                                platform::engines::kPlayerLibrary,
                                                platform::engines::kPlayerEntry);
        });
    }

    Form_Principal &window() const { return *window_; }
    Wmp &player() const { return *test_support::VideoOf(*window_).Player(); }
    QWidget *control(const char *name) const
    {
        return test_support::Control(*window_, QString::fromLatin1(name));
    }
    int row() const { return test_support::ListOf(*window_)->cells().Row(); }

    // The window's end, as the program's: closed, then gone.
    void end()
    {
        window_->close();
        window_.reset();
    }

private:
    TempProgramFolder folder_;
    std::unique_ptr<Form_Principal> window_;
};

// Plays `film` from the idle window: Play on row `row`, until it has
// played `seconds`.
bool playFor(Program &program, int row, double seconds)
{
    test_support::ListOf(program.window())->cells().setRow(row);
    click(program.control("Botao_Play"));
    return runUntil([&] { return program.player().currentPosition() >= seconds; });
}

} // namespace

int main(int argc, char **argv)
{
    std::optional<bench::PrivateDisplay> display;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        display.emplace();
        if (!display->name().isEmpty()) {
            qputenv("DISPLAY", display->name());
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("QT_XCB_GL_INTEGRATION", "none");
            qputenv("QT_QUICK_BACKEND", "software");
        }
    }
    bench::offscreenUnlessChosen();
    Wmp::chooseBackend();
    QApplication app(argc, argv);
    std::printf("on %s\n", qgetenv("QT_QPA_PLATFORM").constData());
    QTemporaryDir dir;
    const QStringList films = {writeFilm(dir.filePath(QStringLiteral("first.avi")), "smpte"),
                               writeFilm(dir.filePath(QStringLiteral("second.avi")), "ball")};
    if (films.contains(QString())) {
        std::fprintf(stderr, "the films could not be written (gst-launch-1.0)\n");
        return 1;
    }
    const auto hung = [](const char *what) {
        std::fprintf(stderr, "hung: %s\n", what);
        return 1;
    };

    GapClock gaps;
    auto program = std::make_unique<Program>(films);
    Wmp &player = program->player();

    // Tab switches, before any film.
    std::vector<double> tabs;
    for (int i = 0; i < kTabSwitches; ++i) {
        const qint64 at = gaps.now();
        click(test_support::Tab(program->window(), i % 2 ? 0 : 1));
        runFor(kAfterClickMs);
        tabs.push_back(gaps.longestMs(at, gaps.now()));
    }
    const double tabMedian = medianOf(tabs);
    const double tabLongest = longestOf(tabs);

    // The first Play: the engine library loads, GStreamer starts.
    {
        runFor(400);
        const qint64 at = gaps.now();
        click(program->control("Botao_Play"));
        if (!runUntil([&] { return !player.currentFrame().isNull(); }))
            return hung("no first picture");
        const double pictureMs = double(gaps.now() - at) / 1e6;
        runFor(500);
        bench::report("first play", gaps.longestMs(at, gaps.now()), tabLongest);
        std::printf("    (its first picture after %.0f ms)\n", pictureMs);
    }

    // Next and Previous in turn, 2.5 s into each film, then at the instant
    // each film's first picture shows.
    const auto changes = [&](bool atFirstPicture, std::vector<double> &longest,
                             std::vector<double> &whole) {
        std::optional<qint64> last;
        for (int i = 0; i <= kChanges; ++i) {
            const bool ready = atFirstPicture
                                   ? runUntil([&] { return !player.currentFrame().isNull(); })
                                   : runUntil([&] {
                                         return !player.currentFrame().isNull() &&
                                                player.currentPosition() >= kIntoFilmS;
                                     });
            if (!ready)
                return false;
            const qint64 at = gaps.now();
            if (last) {
                longest.push_back(
                    gaps.longestMs(*last, std::min(at, *last + qint64(kAfterClickMs) * 1000000)));
                whole.push_back(gaps.longestMs(*last, at));
            }
            if (i == kChanges)
                break;
            last = at;
            const int from = program->row();
            click(program->control(from == 1 ? "Botao_Seguinte" : "Botao_Anterior"));
            if (!runUntil([&] { return program->row() != from; }))
                return false;
        }
        return true;
    };
    std::vector<double> intoFilm, atFirstPicture, intoFilmWhole, atFirstPictureWhole;
    if (!changes(false, intoFilm, intoFilmWhole))
        return hung("a change 2.5 s into a film");
    if (!changes(true, atFirstPicture, atFirstPictureWhole))
        return hung("a change at the first picture");
    if (qEnvironmentVariableIsSet("BENCH_PLAYER_EACH")) {
        const auto each = [](const char *name, const std::vector<double> &values) {
            std::printf("    %s:", name);
            for (double v : values)
                std::printf(" %.0f", v);
            std::printf("\n");
        };
        each("tab switches", tabs);
        each("changes 2.5 s into a film, to a second after", intoFilm);
        each("changes 2.5 s into a film, to the next", intoFilmWhole);
        each("changes at the first picture", atFirstPicture);
    }
    bench::report("change 2.5 s into a film (median of 12)", medianOf(intoFilm), tabMedian);
    bench::report("change 2.5 s into a film (longest of 12)", longestOf(intoFilm), tabLongest);
    bench::report("change at the first picture (median of 12)", medianOf(atFirstPicture),
                  tabMedian);
    bench::report("change at the first picture (longest of 12)", longestOf(atFirstPicture),
                  tabLongest);

    // Seeks along the bar, a second apart.
    {
        std::vector<double> seeks;
        QWidget *bar = program->control("Barra_Progresso");
        for (int i = 0; i < kShortRuns; ++i) {
            const qint64 at = gaps.now();
            click(bar, QPoint(bar->width() * (2 + i) / 10, 3));
            runFor(kAfterClickMs);
            seeks.push_back(gaps.longestMs(at, gaps.now()));
        }
        bench::report("seek (longest of 6)", longestOf(seeks), tabLongest);
    }

    // Stop: Next on the last film; Play resumes it.
    {
        std::vector<double> stops;
        test_support::ListOf(program->window())->cells().setRow(1);
        click(program->control("Botao_Seguinte"));
        if (!runUntil([&] { return program->row() == 2 && player.currentPosition() >= 1; }))
            return hung("the last film");
        for (int i = 0; i < kShortRuns; ++i) {
            const qint64 at = gaps.now();
            click(program->control("Botao_Seguinte"));
            runFor(kAfterClickMs);
            stops.push_back(gaps.longestMs(at, gaps.now()));
            if (player.isPlaying())
                return hung("a stop that did not stop");
            click(program->control("Botao_Play"));
            if (!runUntil([&] { return player.isPlaying() && player.currentPosition() >= 1; }))
                return hung("Play after a stop");
        }
        bench::report("stop (longest of 6)", longestOf(stops), tabLongest);
    }

    // The window's end while a film plays, opens or stops.
    program.reset();
    const auto quitMs = [&](int row, const char *button) -> std::optional<double> {
        Program quitting(films);
        if (!playFor(quitting, row, 1))
            return std::nullopt;
        if (button) {
            const QString before = quitting.player().URL();
            const int from = quitting.row();
            click(quitting.control(button));
            // Handled: Next opened the next film or, on the last, stopped it.
            if (!runUntil([&] {
                    return quitting.row() != from || quitting.player().URL() != before ||
                           !quitting.player().isPlaying();
                }))
                return std::nullopt;
        }
        QElapsedTimer clock;
        clock.start();
        quitting.end();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    std::vector<double> playing, opening, stopping;
    for (int i = 0; i < kQuitRuns; ++i) {
        const auto plays = quitMs(1, nullptr);
        const auto opens = quitMs(1, "Botao_Seguinte");
        const auto stops = quitMs(2, "Botao_Seguinte");
        if (!plays || !opens || !stops)
            return hung("a film before the window's end");
        playing.push_back(*plays);
        opening.push_back(*opens);
        stopping.push_back(*stops);
    }
    bench::report("quit while a film opens (median of 5)", medianOf(opening), medianOf(playing));
    bench::report("quit while a film stops (median of 5)", medianOf(stopping), medianOf(playing));
    std::printf("    (longest quit: %.1f ms while it opens, %.1f ms while it stops)\n",
                longestOf(opening), longestOf(stopping));

    const double worst = longestOf(intoFilmWhole);
    std::printf("12 changes 2.5 s into two 10 s films: the longest window-thread gap %.1f ms, "
                "%s %.0f ms\n",
                worst, worst > kAimMs ? "over" : "within", kAimMs);
    return 0;
}
