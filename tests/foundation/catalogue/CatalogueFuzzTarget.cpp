// Fuzz target for the INI text parser and the catalogue load. Built with
// clang and libFuzzer by scripts/fuzz-catalogue.sh; the g++ test build runs
// the same function over the stored inputs and a bounded set of mutations.
//
// Beyond not crashing, it checks two properties:
// - text that the document wrote reads back to the same text;
// - a catalogue that we saved loads back completely, with the same cells.
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/FlexGrid.h"
#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "catalogue fuzz: %s\n", what);
        std::abort();
    }
}

void parserRoundTrip(const QString &text)
{
    Class_Ini first;
    first.FromString(text, false);
    const QString written = first.ToString();
    Class_Ini second;
    second.FromString(written, false);
    check(!second.ParseFailed(), "our own text failed to parse");
    check(second.ToString() == written, "our own text read back differently");
}

void catalogueRoundTrip(const QByteArray &bytes)
{
    // In memory where the system offers it: each save flushes to disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quorlen-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quorlen-fuzz-XXXXXX"));
    const QString input = dir.filePath(QStringLiteral("input.ini"));
    const QString output = dir.filePath(QStringLiteral("output.ini"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(bytes);
    }
    platform::FlexGrid grid;
    Class_Save_Grid loader;
    loader.setFlexGrid(&grid);
    loader.LoadSettings(input, true, true, true, true);
    // Saving a million-cell grid per input would only slow the search.
    if (std::int64_t(grid.Rows()) * grid.Cols() > 20000)
        return;

    Class_Save_Grid saver;
    saver.setFlexGrid(&grid);
    check(saver.SaveSettings(output, true, true, true, true), "save failed");
    platform::FlexGrid back;
    Class_Save_Grid reloader;
    reloader.setFlexGrid(&back);
    reloader.LoadSettings(output, true, true, true, true);
    check(reloader.lastLoadOutcome() == Class_Save_Grid::LoadOutcome::Loaded,
          "our own catalogue did not load cleanly");
    check(back.Rows() == grid.Rows() && back.Cols() == grid.Cols(), "size changed");
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            QString want = grid.TextMatrix(r, c);
            want.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            want.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            want.replace(QLatin1Char('\t'), QLatin1Char(' '));
            check(back.TextMatrix(r, c) == want, "cell changed");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = [] {
        Class_Ini::setMessageHook([](const QString &, const QString &) {});
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    parserRoundTrip(platform::TextEncoding::decode(bytes));
    catalogueRoundTrip(bytes);
    return 0;
}
