// Start-up of the real program as a user measures it: from starting the
// process until its first window has been painted (the program says so on
// its standard output when QUORLEN_REPORT_PAINT is set), offscreen. Rounds
// alternate between a program folder with an empty catalogue (the baseline)
// and one with 32,767 films, each film with a cover file of its own and
// mostly-ASCII texts; the medians are printed:
//   startup: the 32,767-film start against the empty start
// then the 32,767-film start by itself, and the memory of the program with
// its helper processes (resident and proportional, and the program's own
// resident memory) once it has shown every view of the library and the video
// page on that catalogue.
//
// Offscreen there is no X connection and no OpenGL driver, which a user's
// start pays for. So when Xvfb is installed the same starts run again on a
// private X display that this program starts (with its OpenGL, as a user's
// display has), each timed from starting the process until the last paint
// the X server reports before the screen stays quiet for 600 ms, beside the
// plainest Qt program showing the same films in a table (bench_table_start):
//   startup on X (empty):  the empty start against the table program's,
//                          with no films
//   startup on X:          the 32,767-film start against the table
//                          program's with the same films
//   memory on X:           resident memory after that start, against the
//                          table program's after its start, and beside it
//                          the proportional memory (PSS) of both; each
//                          counts the program with every process below it
//                          (the picture decoders, started from a worker
//                          thread)
// and whether the start mapped an OpenGL driver (it should not: only the
// club's web page needs one).
#include "bench/BenchSupport.h"
#include "bench/PrivateDisplay.h"
#include "bench/XPaintClock.h"
#include "library/Catalogue.h"
#include "platform/Grid/FlexGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

constexpr int kRounds = 7;
constexpr int kTimeoutMs = 30000;

// Mostly plain English words, with the odd accented one, as most catalogues.
const QStringList kWords = {"the",    "of",     "and",   "night",  "return", "king",  "river",
                            "summer", "dreams", "city",  "last",   "man",    "woman", "story",
                            "love",   "war",    "house", "blue",   "dark",   "star",  "road",
                            "café",   "Amélie", "über",  "winter", "island", "ghost", "secret"};

// Copies the program folder as built (the program, its libraries, options
// and languages) without its catalogue.
bool copyProgramFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(from).relativeFilePath(file);
        if (relative.startsWith(QLatin1String("Data/")))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(file));
    }
    QDir().mkpath(to + QStringLiteral("/Data"));
    // As after the first run's setup: installed, in English, no update check.
    QFile prefs(to + QStringLiteral("/Options/Properties.ini"));
    if (!prefs.open(QIODevice::ReadWrite))
        return false;
    QString text = QString::fromUtf8(prefs.readAll());
    text.replace(QStringLiteral("Installed_Program=False"),
                 QStringLiteral("Installed_Program=True"));
    text.replace(QRegularExpression(QStringLiteral("(\\[Preferences\\]\\r?\\n)")),
                 QStringLiteral("\\1Check_For_Updates=0\n"));
    prefs.resize(0);
    prefs.seek(0);
    return prefs.write(text.toUtf8()) > 0;
}

// 32,767 films over the 18 categories, each with a cover file of its own.
bool writeCatalogue(const QString &folder, const QString &covers)
{
    platform::FlexGrid grid;
    catalogue::shapeGrid(grid);
    bench::fillFilms(grid, catalogue::kMaxFilms, kWords, bench::kEnglishCategories);
    return bench::writeOwnCovers(grid, covers) &&
           catalogue::save(grid, folder + QStringLiteral("/Data/Library.ini"), true) ==
               catalogue::SaveResult::Written;
}

QProcessEnvironment programEnvironment(bool showViews)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_MEDIA_BACKEND"), QStringLiteral("gstreamer"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUORLEN_REPORT_PAINT"), QStringLiteral("1"));
    if (showViews)
        env.insert(QStringLiteral("QUORLEN_SHOW_VIEWS"), QStringLiteral("1"));
    return env;
}

// Waits for a line of the program's output; false on time-out or exit.
bool waitForLine(QProcess &program, const QByteArray &line, const QElapsedTimer &clock)
{
    QByteArray seen;
    while (clock.elapsed() < kTimeoutMs) {
        if (program.canReadLine() || program.waitForReadyRead(kTimeoutMs - int(clock.elapsed()))) {
            while (program.canReadLine())
                if (program.readLine().trimmed() == line)
                    return true;
        } else if (program.state() != QProcess::Running) {
            return false;
        }
    }
    return false;
}

void stop(QProcess &program)
{
    program.kill();
    program.waitForFinished(kTimeoutMs);
}

// Milliseconds from starting the program until its first paint.
std::optional<double> startUntilPainted(const QString &folder)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment(false));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(folder + QStringLiteral("/Quorlen"), {});
    const bool painted = waitForLine(program, "painted", clock);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    stop(program);
    if (!painted)
        return std::nullopt;
    return ms;
}

// The whole tree's memory, and the main process's resident memory alone.
struct ViewsMemory
{
    bench::Memory tree;
    double mainRssMb = 0;
};

std::optional<ViewsMemory> memoryAfterEveryView(const QString &folder)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment(true));
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(folder + QStringLiteral("/Quorlen"), {});
    const bool shown = waitForLine(program, "views", clock);
    const ViewsMemory memory{
        bench::treeMemory(program.processId()),
        bench::procKb(QStringLiteral("/proc/%1/status").arg(program.processId()), "VmRSS:") /
            1024.0};
    stop(program);
    if (!shown)
        return std::nullopt;
    return memory;
}

// ---- On X ----------------------------------------------------------------

constexpr int kQuietMs = 600;

// What a start on X gave: the time to its last paint, its memory then (with
// the helper processes it had started), and whether it had mapped an OpenGL
// driver.
struct XStart
{
    double ms = 0;
    double rssMb = 0;
    double pssMb = 0;
    bool mappedGl = false;
};

bool mapsOpenGlDriver(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    for (const char *driver : {"libGLX_mesa", "libGL.so", "libLLVM", "_dri.so", "libgallium"})
        if (text.contains(driver))
            return true;
    return false;
}

std::optional<XStart> startOnX(bench::XPaintClock &screen, const QByteArray &display,
                               const QString &program, const QStringList &arguments)
{
    QProcessEnvironment env = programEnvironment(false);
    env.remove(QStringLiteral("QUORLEN_REPORT_PAINT"));
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    screen.drain();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    const auto last = screen.lastPaint(clock, kQuietMs, kTimeoutMs);
    XStart start;
    if (last) {
        start.ms = *last;
        const bench::Memory memory = bench::treeMemory(process.processId());
        start.rssMb = memory.rssMb;
        start.pssMb = memory.pssMb;
        start.mappedGl = mapsOpenGlDriver(process.processId());
    }
    // Still there (the state may not have been updated past Starting).
    const bool running = !process.waitForFinished(0);
    stop(process);
    if (!last || !running)
        return std::nullopt;
    return start;
}

// The figures on X; false when a start failed.
bool onX(const QString &empty, const QString &full)
{
    const bench::PrivateDisplay display;
    if (display.name().isEmpty()) {
        std::printf("no Xvfb: no figures on X\n");
        return true;
    }
    bench::XPaintClock screen(display.name().constData());
    if (!screen.ok()) {
        std::fprintf(stderr, "the X display %s reports no damage\n", display.name().constData());
        return false;
    }
    const QString table = QStringLiteral(QUORLEN_TABLE_PROGRAM);
    const QString films = full + QStringLiteral("/Data/Library.ini");
    struct Kind
    {
        QString program;
        QStringList arguments;
        std::vector<XStart> starts;
    };
    std::array<Kind, 4> kinds{{{table, {}, {}},
                               {empty + QStringLiteral("/Quorlen"), {}, {}},
                               {table, {films}, {}},
                               {full + QStringLiteral("/Quorlen"), {}, {}}}};
    // One start of each that is not counted, as offscreen.
    for (int round = -1; round < kRounds; ++round)
        for (Kind &kind : kinds) {
            const auto start = startOnX(screen, display.name(), kind.program, kind.arguments);
            if (!start) {
                std::fprintf(stderr, "%s never painted on X\n", qPrintable(kind.program));
                return false;
            }
            if (round >= 0)
                kind.starts.push_back(*start);
        }
    const auto medianOf = [](const Kind &kind, double XStart::*field) {
        std::vector<double> values;
        for (const XStart &start : kind.starts)
            values.push_back(start.*field);
        return bench::median(values);
    };
    bench::report("startup on X (empty)", medianOf(kinds[1], &XStart::ms),
                  medianOf(kinds[0], &XStart::ms));
    bench::report("startup on X", medianOf(kinds[3], &XStart::ms), medianOf(kinds[2], &XStart::ms));
    bench::report("memory on X", medianOf(kinds[3], &XStart::rssMb),
                  medianOf(kinds[2], &XStart::rssMb), "MB");
    bench::report("memory on X (PSS)", medianOf(kinds[3], &XStart::pssMb),
                  medianOf(kinds[2], &XStart::pssMb), "MB");
    const auto mappedGl = [](const Kind &kind) {
        return std::any_of(kind.starts.begin(), kind.starts.end(),
                           [](const XStart &start) { return start.mappedGl; });
    };
    std::printf("OpenGL driver mapped after a start on X: %s (table program: %s)\n",
                mappedGl(kinds[1]) || mappedGl(kinds[3]) ? "yes" : "no",
                mappedGl(kinds[0]) || mappedGl(kinds[2]) ? "yes" : "no");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // For a profiler: the program folders stay, and where they are is said.
    if (qEnvironmentVariableIsSet("BENCH_KEEP_FOLDERS")) {
        dir.setAutoRemove(false);
        std::printf("program folders in %s\n", qPrintable(dir.path()));
    }
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    // Another build's program folder may be measured instead, e.g. the one
    // before a change, on the same machine in the same hour.
    const QString program = qEnvironmentVariableIsSet("BENCH_PROGRAM_DIR")
                                ? qEnvironmentVariable("BENCH_PROGRAM_DIR")
                                : QStringLiteral(QUORLEN_PROGRAM_DIR);
    if (!copyProgramFolder(program, empty) || !copyProgramFolder(program, full) ||
        !writeCatalogue(full, dir.filePath(QStringLiteral("Covers")))) {
        std::fprintf(stderr, "cannot lay out the program folders in %s\n", qPrintable(dir.path()));
        return 1;
    }
    ::sync(); // the first timed start should not pay for writing the covers back
    std::printf("catalogue: %d films, %d rounds\n", catalogue::kMaxFilms, kRounds);

    // BENCH_ONLY_X=1: the figures on X alone.
    if (qEnvironmentVariableIsSet("BENCH_ONLY_X"))
        return onX(empty, full) ? 0 : 1;
    std::vector<double> emptyMs, fullMs;
    // One start of each that is not counted: it brings the program and its
    // libraries into the page cache as any earlier start would have.
    for (const QString &folder : {empty, full})
        if (!startUntilPainted(folder)) {
            std::fprintf(stderr, "the program in %s never painted\n", qPrintable(folder));
            return 1;
        }
    for (int round = 0; round < kRounds; ++round) {
        const auto e = startUntilPainted(empty);
        const auto f = startUntilPainted(full);
        if (!e || !f) {
            std::fprintf(stderr, "a start never painted\n");
            return 1;
        }
        emptyMs.push_back(*e);
        fullMs.push_back(*f);
    }
    const double baseline = bench::median(emptyMs);
    const double figure = bench::median(fullMs);
    bench::report("startup", figure, baseline);
    std::printf("startup with %d films: %.1f ms (fastest %.1f, slowest %.1f)\n",
                catalogue::kMaxFilms, figure, *std::min_element(fullMs.begin(), fullMs.end()),
                *std::max_element(fullMs.begin(), fullMs.end()));
    const auto memory = memoryAfterEveryView(full);
    if (!memory) {
        std::fprintf(stderr, "the program never showed its views\n");
        return 1;
    }
    std::printf("memory after every view with %d films: %.0f MB resident in %d processes (the "
                "program alone %.0f MB), %.0f MB proportional\n",
                catalogue::kMaxFilms, memory->tree.rssMb, memory->tree.processes, memory->mainRssMb,
                memory->tree.pssMb);
    return onX(empty, full) ? 0 : 1;
}
