// Fuzz target for the INI text parser and the catalogue load. Built with
// clang and libFuzzer by scripts/fuzz-catalogue.sh; the g++ test build runs
// the same function over the stored inputs and a bounded set of mutations.
//
// Beyond not crashing, it checks three properties:
// - text that the document wrote reads back to the same text;
// - a catalogue that we saved loads back completely, with the same cells;
// - however damaged the input, every intact film line in it ("row:N=" with
//   nine cells) is in the loaded catalogue, unless the load read nothing.
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "platform/FlexGrid.h"
#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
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

// The film rows a reader of the text can see: lines "row:N=" (N from 1, in
// digits) whose value holds the nine cells of a film.
QStringList intactFilmLines(const QString &text)
{
    QStringList rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 5 || equals > 13 ||
            !line.startsWith(QLatin1String("row:"), Qt::CaseInsensitive))
            continue;
        const QStringView number = QStringView(line).mid(4, equals - 4);
        if (!std::all_of(number.begin(), number.end(),
                         [](QChar c) { return c.isDigit() && c.unicode() < 128; }) ||
            number.toInt() == 0)
            continue;
        QString value = line.mid(equals + 1);
        if (value.count(QLatin1Char('\t')) != 8)
            continue;
        value.replace(QChar(0x2028), QLatin1Char('\n'));
        rows << value;
    }
    return rows;
}

void intactRowsAreKept(const QByteArray &bytes, const QString &input)
{
    platform::FlexGrid grid;
    Class_Save_Grid loader;
    loader.setFlexGrid(&grid);
    loader.setDataColumns(9);
    loader.LoadSettings(input, true, true, true, true);
    const auto outcome = loader.lastLoadOutcome();
    if (outcome == Class_Save_Grid::LoadOutcome::Unreadable ||
        outcome == Class_Save_Grid::LoadOutcome::Missing)
        return; // nothing shown, and the file is kept before any save
    QSet<QString> loaded;
    for (int r = 1; r < grid.Rows(); ++r)
        loaded.insert(grid.rowTexts(r).join(QLatin1Char('\t')));
    for (const QString &row : intactFilmLines(Class_Ini::decodeText(bytes)))
        check(loaded.contains(row), "an intact film line was not loaded");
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
    intactRowsAreKept(bytes, input);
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
