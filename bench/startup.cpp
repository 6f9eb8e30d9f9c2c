// Start-up of the real program as a user measures it: from starting the
// process until its first window has been painted (the program says so on
// its standard output when QUORLEN_REPORT_PAINT is set), offscreen. Rounds
// alternate between a program folder with an empty catalogue (the baseline)
// and one with 32,767 films, each film with a cover file of its own and
// mostly-ASCII texts; the medians are printed:
//   startup: the 32,767-film start against the empty start
// then the 32,767-film start by itself, and the memory of the program (with
// any helper processes) once it has shown every view of the library and the
// video page on that catalogue.
#include "bench/BenchSupport.h"
#include "library/Catalogue.h"
#include "platform/FlexGrid.h"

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

// Resident memory in megabytes of a process and its descendants.
double residentMb(qint64 pid)
{
    double kb = 0;
    QList<qint64> pids{pid};
    for (int i = 0; i < pids.size(); ++i) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pids[i]));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    kb += line.mid(6).trimmed().split(' ').value(0).toDouble();
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pids[i]));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    pids.push_back(child.trimmed().toLongLong());
    }
    return kb / 1024.0;
}

std::optional<double> memoryAfterEveryView(const QString &folder)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment(true));
    program.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(folder + QStringLiteral("/Quorlen"), {});
    const bool shown = waitForLine(program, "views", clock);
    const double mb = residentMb(program.processId());
    stop(program);
    if (!shown)
        return std::nullopt;
    return mb;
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
    if (!copyProgramFolder(QStringLiteral(QUORLEN_PROGRAM_DIR), empty) ||
        !copyProgramFolder(QStringLiteral(QUORLEN_PROGRAM_DIR), full) ||
        !writeCatalogue(full, dir.filePath(QStringLiteral("Covers")))) {
        std::fprintf(stderr, "cannot lay out the program folders in %s\n", qPrintable(dir.path()));
        return 1;
    }
    ::sync(); // the first timed start should not pay for writing the covers back
    std::printf("catalogue: %d films, %d rounds\n", catalogue::kMaxFilms, kRounds);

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
    std::printf("memory after every view with %d films: %.0f MB\n", catalogue::kMaxFilms, *memory);
    return 0;
}
