// Loads and saves a catalogue of 32,767 films and prints each figure as a
// ratio to a baseline measured in the same run on the same file:
//   load: loading into the grid vs reading the file and splitting it into lines
//   save: saving from the grid vs a bare atomic write of the same bytes
#include "foundation/Class_Save_Grid.h"
#include "platform/FlexGrid.h"

#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using platform::FlexGrid;

namespace {

constexpr int kFilms = 32767;
constexpr int kRuns = 7;

// Words of many scripts and lengths for the made-up films.
const QStringList kWords = {"Cidade",
                            "de",
                            "Deus",
                            "Amélie",
                            "Le",
                            "fabuleux",
                            "destin",
                            "O",
                            "Auto",
                            "da",
                            "Compadecida",
                            "Crouching",
                            "Tiger",
                            "千と千尋の神隠し",
                            "Бриллиантовая",
                            "рука",
                            "Ça",
                            "ira",
                            "Smörgåsbord",
                            "Ελληνικά",
                            "naïve",
                            "café",
                            "über",
                            "jalapeño",
                            "night",
                            "the",
                            "of",
                            "and",
                            "return",
                            "king",
                            "river",
                            "summer",
                            "dreams",
                            "🎬"};

void fill(FlexGrid &g)
{
    g.setCols(9);
    bench::fillFilms(g, kFilms, kWords);
}

// The figure and its baseline run in turn, so a busy machine slows both alike;
// each is the median of its runs.
std::pair<double, double> measure(const std::function<void(int)> &figure,
                                  const std::function<void()> &baseline)
{
    std::vector<double> figures, baselines;
    for (int i = 0; i < kRuns; ++i) {
        baselines.push_back(bench::elapsedMs(baseline));
        figures.push_back(bench::elapsedMs([&] { figure(i); }));
    }
    return {bench::median(figures), bench::median(baselines)};
}
} // namespace

using bench::report;
using bench::syncFolder;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath("Library.ini");
    FlexGrid source;
    fill(source);
    Class_Save_Grid saver;
    saver.setFlexGrid(&source);
    if (!saver.SaveSettings(file, true, true, true, true)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        return 1;
    }
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    std::printf("catalogue: %d films, %.1f MB\n", kFilms, bytes.size() / 1e6);

    qsizetype lines = 0;
    const auto readBaseline = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        lines = text.split(QLatin1Char('\n')).size();
    };
    // Fresh grids made beforehand: the load is timed, not the grid's end.
    std::vector<std::unique_ptr<FlexGrid>> grids;
    for (int i = 0; i < kRuns; ++i)
        grids.push_back(std::make_unique<FlexGrid>());
    int rows = 0;
    const auto load = [&](int run) {
        FlexGrid &g = *grids[run];
        Class_Save_Grid loader;
        loader.setFlexGrid(&g);
        loader.LoadSettings(file, true, true, true, true);
        rows = g.Rows();
    };
    const auto [loadMs, readMs] = measure(load, readBaseline);
    if (rows != kFilms + 1 || lines < kFilms) {
        std::fprintf(stderr, "load gave %d rows\n", rows);
        return 1;
    }

    // The baseline does what a durable save must and nothing more: the same
    // bytes into a temporary file beside the target, flushed to the disk,
    // renamed over the previous copy, and the folder flushed.
    const QString copy = dir.filePath("Copy.ini");
    const auto writeBaseline = [&] {
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
        syncFolder(copy);
    };
    const auto save = [&](int) { saver.SaveSettings(file, true, true, true, true); };
    const auto [saveMs, writeMs] = measure(save, writeBaseline);
    // Both wrote the same number of bytes (only the banner's date and time
    // digits may differ), so the figure compares like with like.
    if (QFileInfo(file).size() != bytes.size() || QFileInfo(copy).size() != bytes.size()) {
        std::fprintf(stderr, "save wrote %lld bytes, baseline %lld, expected %lld\n",
                     qint64(QFileInfo(file).size()), qint64(QFileInfo(copy).size()),
                     qint64(bytes.size()));
        return 1;
    }

    report("load", loadMs, readMs);
    report("save", saveMs, writeMs);
    return 0;
}
