// The main window while hostile covers are decoded: what a user waits for
// then, against the same with nothing being decoded. Each figure and its
// baseline are timed in turn, run by run, and the medians printed:
//   drop (hostile cover): a picture dropped on a tile, from the drop until
//                   it has been handled (the film's cover changed and saved),
//                   one drop for each hostile picture (every kind that makes
//                   a decoder work for long or unpack much) vs the same drops
//                   of a small plain JPEG
//   click (hostile covers), click worst (hostile covers): a click on a tile,
//                   queued as the system queues a user's click, until the
//                   window has handled it (the film selected), the median and
//                   the worst of 40 clicks 25 ms apart while the tiles and
//                   the cover panel decode the hostile pictures just dropped
//                   vs the same clicks with nothing being decoded
//   close (decodes under way): the program's end (its event loop's end, then
//                   its window going) with twenty covers being decoded, each
//                   a JPEG whose decode works until the decoder's
//                   processor-time bound, vs the same end with the twenty
//                   covers decoded already; each end in a program of its own
//                   (this one started again), as the end ends the decoders
//                   for good
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_views_hostile
#include "bench/BenchSupport.h"
#include "library/Catalogue.h"
#include "library/Icons/TileStrip.h"
#include "main_window/Form_Principal.h"
#include "platform/Pictures/Pictures.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kClicks = 40;
constexpr int kClickGapMs = 25;
constexpr int kCloseCovers = 20;

// Lets the window's event loop run for `ms`.
void serveFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The real main window on a program folder of its own, on the icon view,
// with `films` films dropped on it.
struct Session
{
    QTemporaryDir folder;
    std::unique_ptr<Form_Principal> w;

    explicit Session(int films)
    {
        QDir(folder.path()).mkpath(QStringLiteral("Options"));
        QDir(folder.path()).mkpath(QStringLiteral("Languages"));
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(QStringLiteral(QUORLEN_SOURCE_DIR "/foundation/Languages/English.lng"),
                    folder.filePath(QStringLiteral("Languages/English.lng")));
        writeFile(folder.filePath(QStringLiteral("Options/Properties.ini")),
                  "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=1\n"
                  "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
        w = test_support::OpenMainWindow(folder.path(), [](const QString &, const QString &) {},
                                         {1000, 700});
        w->Icon_Visao_Click(1);
        QStringList names;
        for (int i = 0; i < films; ++i)
            names << QStringLiteral("/films/%1.avi").arg(i);
        test_support::dropFiles(test_support::Control(*w, "Frame_Icons"), {50, 300}, names);
        (void)tiles()->grab();
    }

    library::TileStrip *tiles() const { return test_support::IconTiles(*w); }
    int selectedRow() const { return test_support::ListOf(*w)->cells().Row(); }

    // Until no decode of the tiles or the panel is under way (those ended
    // may have asked for more: twice over once none is pending).
    void settle() const
    {
        library::CoverCache &covers = tiles()->covers();
        for (int quiet = 0; quiet < 2;) {
            (void)tiles()->grab();
            covers.waitForDecodes();
            QCoreApplication::processEvents();
            if (platform::pictures::deliveriesPending() == 0)
                ++quiet;
            else
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    // The time from a click queued on tile `tile` until the film is
    // selected, in ms.
    double click(int tile) const
    {
        const QPoint at = tiles()->tileRect(tile).center();
        const QPoint global = tiles()->mapToGlobal(at);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::postEvent(tiles(), new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                             Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(tiles(), new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                             Qt::LeftButton, {}, {}));
        while (selectedRow() != tile + 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // The median and the worst of the clicks, alternately on two tiles.
    std::pair<double, double> clicks() const
    {
        std::vector<double> delays;
        for (int i = 0; i < kClicks; ++i) {
            delays.push_back(click(1 + i % 2));
            serveFor(kClickGapMs);
        }
        return {bench::median(delays), *std::max_element(delays.begin(), delays.end())};
    }
};

// One program end, timed: `busy` with its covers being decoded, otherwise
// with them decoded already. Prints the ms on the standard output.
int closeOnce(bool busy)
{
    Session s(kCloseCovers);
    QTemporaryDir dir;
    const QByteArray bomb = test_support::jpegWithRepeatedScans(4000, 2000);
    const QByteArray plain = test_support::flatJpeg({200, 300}, Qt::darkCyan);
    for (int i = 0; i < kCloseCovers; ++i) {
        const QString cover = dir.filePath(QStringLiteral("%1.jpg").arg(i));
        if (!writeFile(cover, busy ? bomb : plain))
            return 1;
        test_support::dropFiles(s.tiles(), s.tiles()->tileRect(i).center(), {cover});
    }
    (void)s.tiles()->grab();
    if (busy)
        serveFor(300); // the decodes under way
    else
        s.settle();
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    s.w.reset();
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

// One end in a program of its own; -1 when it failed.
double timedClose(bool busy)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--close-once"), busy ? QStringLiteral("busy") : "idle"});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--close-once") == 0)
        return closeOnce(std::strcmp(argv[2], "busy") == 0);

    const QList<test_support::HostilePicture> &hostile = test_support::hostilePictures();
    const int films = int(hostile.size());
    QTemporaryDir dir;
    QStringList hostileCovers;
    for (int i = 0; i < films; ++i) {
        hostileCovers << dir.filePath(QStringLiteral("hostile%1.jpg").arg(i));
        if (!writeFile(hostileCovers.last(), hostile[i].bytes)) {
            std::fprintf(stderr, "cannot write the covers\n");
            return 1;
        }
    }
    const QString plainCover = dir.filePath(QStringLiteral("plain.jpg"));
    writeFile(plainCover, test_support::flatJpeg({200, 300}, Qt::darkRed));

    Session s(films);
    s.settle();
    // Every hostile picture dropped on its tile, then the first (a bomb of
    // pure work) on the cover panel, as a user who drops them.
    const auto dropHostile = [&] {
        std::vector<double> times;
        for (int i = 0; i < films; ++i)
            times.push_back(bench::elapsedMs([&] {
                test_support::dropFiles(s.tiles(), s.tiles()->tileRect(i).center(),
                                        {hostileCovers[i]});
            }));
        test_support::dropFiles(s.w->findChild<QWidget *>("Frame_Capa"), {10, 10},
                                {hostileCovers[0]});
        return bench::median(times);
    };
    const auto dropPlain = [&] {
        std::vector<double> times;
        for (int i = 0; i < films; ++i)
            times.push_back(bench::elapsedMs([&] {
                test_support::dropFiles(s.tiles(), s.tiles()->tileRect(i).center(), {plainCover});
            }));
        return bench::median(times);
    };

    std::vector<double> drops, plainDrops, medians, baseMedians, worsts, baseWorsts;
    for (int run = 0; run < kRuns; ++run) {
        s.settle();
        plainDrops.push_back(dropPlain());
        s.settle();
        const auto [baseMedian, baseWorst] = s.clicks();
        baseMedians.push_back(baseMedian);
        baseWorsts.push_back(baseWorst);
        s.settle();
        drops.push_back(dropHostile());
        const auto [median, worst] = s.clicks();
        medians.push_back(median);
        worsts.push_back(worst);
        if (platform::pictures::deliveriesPending() == 0)
            std::fprintf(stderr, "run %d: the decodes ended before the clicks did\n", run);
    }
    bench::report("drop (hostile cover)", bench::median(drops), bench::median(plainDrops));
    bench::report("click (hostile covers)", bench::median(medians), bench::median(baseMedians));
    bench::report("click worst (hostile covers)", bench::median(worsts), bench::median(baseWorsts));
    s.settle();
    s.w.reset();

    std::vector<double> closes, idleCloses;
    for (int run = 0; run < kRuns; ++run) {
        idleCloses.push_back(timedClose(false));
        closes.push_back(timedClose(true));
        if (idleCloses.back() < 0 || closes.back() < 0) {
            std::fprintf(stderr, "a program's end failed\n");
            return 1;
        }
    }
    bench::report("close (decodes under way)", bench::median(closes), bench::median(idleCloses));
    return 0;
}
