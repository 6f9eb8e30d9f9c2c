// Loads and saves a catalogue of 32,767 films with the texts a user types
// (mostly ASCII names, actors, comments, paths and covers; about 10 MB) and
// prints each figure as a ratio to a baseline measured in the same run:
//   load-fresh: the program's whole load (catalogue::load, Id tidy included)
//               in a process of its own, as at start-up, vs reading the
//               file and splitting it into lines (the whole file read,
//               decoded from UTF-8 and split at each line feed), also in a
//               process of its own
//   load-fresh (vs bare read): the same load vs reading the file's bytes
//               as the load reads them and nothing else
//   save:       saving from the grid (warm) vs a bare atomic write of the
//               same bytes
// The fresh rounds run this program again as a child (`load FILE`, `lines
// FILE` or `read FILE`); each child prints its time and its page faults.
// `write FILE` lays down the catalogue alone, for profiling a child by hand.
#include "library/Catalogue.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/Grid/FlexGrid.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

using platform::FlexGrid;

namespace {

constexpr int kFilms = 32767;
constexpr int kRuns = 7;
constexpr int kFreshRounds = 9;
// A child that takes longer than this has hung.
constexpr int kChildTimeoutMs = 60000;

// --- A catalogue as users fill it --------------------------------------------------

const QStringList kTitleWords = {
    "The",    "Last",    "Night",  "of",     "a",       "Summer", "River",   "King",
    "Return", "Dark",    "City",   "Love",   "Story",   "Lost",   "World",   "House",
    "Man",    "Woman",   "Secret", "Life",   "Blood",   "Star",   "War",     "Island",
    "Road",   "Home",    "Dream",  "Silent", "Black",   "Red",    "Blue",    "Moon",
    "Cidade", "de",      "Deus",   "Amor",   "Noite",   "Verão",  "Coração", "São",
    "Paulo",  "Lisboa",  "Amélie", "Día",    "Muertos", "Le",     "Voyage",  "Fantôme",
    "Empire", "Strikes", "Back",   "Part",   "II",      "III",    "Man",     "Hunter"};
const QStringList kFirstNames = {"John",  "Mary",   "Robert",  "Ana",    "Pedro",  "Maria",
                                 "James", "Sophie", "Michael", "Julia",  "Tom",    "Emma",
                                 "Paul",  "Laura",  "Daniel",  "Sarah",  "Carlos", "Inês",
                                 "David", "Anna",   "Peter",   "Claire", "Marco",  "Lucía"};
const QStringList kLastNames = {
    "Smith",    "Johnson", "Williams", "Brown",  "Silva",   "Santos", "Ferreira", "Jones", "Miller",
    "Davis",    "García",  "Martin",   "Dupont", "Rossi",   "Müller", "Wilson",   "Moore", "Taylor",
    "Anderson", "Costa",   "Oliveira", "Thomas", "Jackson", "White",  "Harris"};
const QStringList kCommentWords = {
    "a",      "great",  "film",   "with",        "an",         "excellent", "cast",    "and",
    "the",    "story",  "is",     "about",       "family",     "who",       "moves",   "to",
    "small",  "town",   "near",   "sea",         "seen",       "at",        "cinema",  "in",
    "watch",  "again",  "later",  "director's",  "cut",        "subtitles", "English", "version",
    "very",   "good",   "music",  "photography", "long",       "but",       "worth",   "it",
    "boring", "ending", "filmed", "1984",        "remastered", "copy",      "from",    "DVD",
    "ótimo",  "filme",  "para",   "ver",         "com",        "família"};
const QStringList kTypes = {"Film", "Film", "Film", "Clip", "Trailer", "Other"};
const QStringList kExtensions = {".mkv", ".mkv", ".mp4", ".avi", ".m4v"};

QString pick(QRandomGenerator &random, const QStringList &pool)
{
    return pool[int(random.bounded(int(pool.size())))];
}

QString wordsUpTo(QRandomGenerator &random, const QStringList &pool, int minLength, int maxLength)
{
    const int length = int(random.bounded(minLength, maxLength + 1));
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + pick(random, pool);
    return text;
}

QString actors(QRandomGenerator &random)
{
    QStringList names;
    const int count = int(random.bounded(0, 5));
    for (int i = 0; i < count; ++i)
        names.append(pick(random, kFirstNames) + QLatin1Char(' ') + pick(random, kLastNames));
    return names.join(QStringLiteral(", "));
}

// Most comments are one or two sentences; some run over several lines.
QString comment(QRandomGenerator &random)
{
    if (random.bounded(5) == 0)
        return {};
    QString text = wordsUpTo(random, kCommentWords, 10, 180);
    if (random.bounded(20) == 0)
        text += QLatin1Char('\n') + wordsUpTo(random, kCommentWords, 10, 80);
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// A header row and kFilms films in the catalogue's nine columns. The seed is
// fixed, so every run measures the same catalogue.
void fillCatalogue(FlexGrid &g)
{
    QRandomGenerator random(1234);
    g.setCols(catalogue::ColumnCount);
    g.setRows(kFilms + 1);
    g.setRowTexts(0, {"Id", "Name", "Category", "Type", "Classification", "Actors", "Comments",
                      "Directory", "Cover"});
    for (int r = 1; r <= kFilms; ++r) {
        const QString name = wordsUpTo(random, kTitleWords, 6, 40);
        const QString year = QString::number(1930 + random.bounded(95));
        const QString file = name + QStringLiteral(" (") + year + QLatin1Char(')');
        const QString cover = random.bounded(10) < 8 ? QStringLiteral("/home/ana/Imagens/Capas/") +
                                                           file + QStringLiteral(".jpg")
                                                     : QString();
        g.setRowTexts(
            r,
            {QString::number(r), name, pick(random, bench::kEnglishCategories),
             pick(random, kTypes), QString::number(random.bounded(6)), actors(random),
             comment(random),
             QStringLiteral("/home/ana/Vídeos/Filmes/") + file + pick(random, kExtensions), cover});
    }
}

// --- The children ---------------------------------------------------------------------

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The file's bytes read as the load reads them, and nothing else: through
// QFile, a chunk of 256 KiB at a time into one buffer used again for every
// chunk (the load decodes each chunk into the catalogue's text). Reading the
// whole file into a block of its own would touch twice the pages the load
// does, and the ratio would credit the parser with that difference.
qsizetype bareRead(const QString &file)
{
    constexpr qsizetype kChunk = 256 * 1024;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        const qint64 got = in.read(chunk.data(), kChunk);
        if (got < 0)
            return -1;
        if (got == 0)
            return done;
        done += got;
    }
}

// The least a reader of the catalogue's lines does: the whole file read,
// decoded and split into lines; the number of lines.
qsizetype readLines(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(in.readAll());
    return text.split(QLatin1Char('\n')).size();
}

// Prints "<ms> <page faults> <rows, lines or bytes>" of one load or read.
int child(const QString &mode, const QString &file)
{
    const long faultsBefore = pageFaults();
    qint64 amount = -1;
    double ms = 0;
    if (mode == QLatin1String("load")) {
        FlexGrid master;
        ms = bench::elapsedMs([&] {
            const catalogue::LoadReport report = catalogue::load(master, file);
            amount = report.result == catalogue::LoadResult::Loaded ? master.Rows() : -1;
        });
    } else if (mode == QLatin1String("lines")) {
        ms = bench::elapsedMs([&] { amount = readLines(file); });
    } else {
        ms = bench::elapsedMs([&] { amount = bareRead(file); });
    }
    std::printf("%.3f %ld %lld\n", ms, pageFaults() - faultsBefore, amount);
    return amount < 0 ? 1 : 0;
}

struct Fresh
{
    double ms = 0;
    long faults = 0;
    qint64 amount = -1;
};

std::optional<Fresh> runChild(const QString &mode, const QString &file)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {mode, file});
    if (!process.waitForFinished(kChildTimeoutMs) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    Fresh fresh;
    const QList<QByteArray> parts = process.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    fresh.ms = parts[0].toDouble();
    fresh.faults = parts[1].toLong();
    fresh.amount = parts[2].toLongLong();
    return fresh;
}

double medianOf(const std::vector<Fresh> &runs, const std::function<double(const Fresh &)> &get)
{
    std::vector<double> values;
    for (const Fresh &run : runs)
        values.push_back(get(run));
    return bench::median(values);
}

} // namespace

using bench::report;
using bench::syncFolder;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FlexGrid source;
    Class_Save_Grid saver;
    const auto write = [&](const QString &file) {
        fillCatalogue(source);
        saver.setFlexGrid(&source);
        if (saver.SaveSettings(file, true, true, true, true))
            return true;
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        return false;
    };
    if (argc == 3 && qstrcmp(argv[1], "write") == 0)
        return write(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 3)
        return child(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    if (!write(file))
        return 1;
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    std::printf("catalogue: %d films, %.1f MB\n", kFilms, double(bytes.size()) / 1e6);
    std::fflush(stdout);

    // Fresh processes, interleaved so that a busy machine slows both alike.
    std::vector<Fresh> loads, reads, splits;
    for (int round = 0; round < kFreshRounds; ++round) {
        const auto split = runChild(QStringLiteral("lines"), file);
        const auto read = runChild(QStringLiteral("read"), file);
        const auto load = runChild(QStringLiteral("load"), file);
        // Every film is a line at least (a comment may hold line feeds).
        if (!split || !read || !load || split->amount <= kFilms || read->amount != bytes.size() ||
            load->amount != kFilms + 1) {
            std::fprintf(stderr,
                         "a fresh load or read failed (%lld rows, %lld lines, %lld bytes)\n",
                         load ? load->amount : -1LL, split ? split->amount : -1LL,
                         read ? read->amount : -1LL);
            return 1;
        }
        splits.push_back(*split);
        reads.push_back(*read);
        loads.push_back(*load);
    }

    // The baseline does what a durable save must and nothing more: the same
    // bytes into a temporary file beside the target, flushed to the disk,
    // renamed over the previous copy, and the folder flushed.
    const QString copy = dir.filePath("Copy.ini");
    const auto writeBaseline = [&](int) {
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
        syncFolder(copy);
    };
    const auto save = [&](int) { saver.SaveSettings(file, true, true, true, true); };
    const auto [saveMs, writeMs] = bench::alternateMedians(save, writeBaseline, kRuns);
    // Both wrote the same number of bytes (only the banner's date and time
    // digits may differ), so the figure compares like with like.
    if (QFileInfo(file).size() != bytes.size() || QFileInfo(copy).size() != bytes.size()) {
        std::fprintf(stderr, "save wrote %lld bytes, baseline %lld, expected %lld\n",
                     qint64(QFileInfo(file).size()), qint64(QFileInfo(copy).size()),
                     qint64(bytes.size()));
        return 1;
    }

    const auto ms = [](const Fresh &f) { return f.ms; };
    const auto faults = [](const Fresh &f) { return double(f.faults); };
    const double loadMs = medianOf(loads, ms);
    report("load-fresh", loadMs, medianOf(splits, ms));
    report("load-fresh (vs bare read)", loadMs, medianOf(reads, ms));
    std::printf("load-fresh time: %.1f ms for %d films, %.0f page faults (lines %.0f, bare read "
                "%.0f)\n",
                loadMs, kFilms, medianOf(loads, faults), medianOf(splits, faults),
                medianOf(reads, faults));
    report("save", saveMs, writeMs);
    return 0;
}
