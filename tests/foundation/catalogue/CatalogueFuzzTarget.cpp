// Fuzz target for the INI text parser and the catalogue load. Built with
// clang and libFuzzer by scripts/fuzz-catalogue.sh; the g++ test build runs
// the same function over the stored inputs and a bounded set of mutations.
//
// Beyond not crashing, it checks these properties:
// - text that the document wrote reads back to the same text;
// - a catalogue that we saved loads back completely, with the same cells;
// - however damaged the input, every intact film line in it ("row:N=" with
//   nine cells and no stray CR, valid UTF-8 or in a file of the older
//   program) is in the loaded catalogue with the very text of its bytes,
//   unless the load read nothing; and UTF-8 damaged by bytes that are not
//   never loads clean;
// - the rule of a clean load: the program's load (catalogue::load) followed
//   by its first save either was not clean and kept the original, byte for
//   byte, in the backups, or wrote every intact film line back as it stood,
//   and no other film.
#include "foundation/Class_Ini.h"
#include "foundation/Class_Save_Grid.h"
#include "library/Catalogue.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Text/TextEncoding.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// The lines of a file's bytes as the reader cuts them: at CR LF or LF, and
// at CR in a file without any LF.
QList<QByteArray> lines(const QByteArray &bytes)
{
    const bool crOnly = !bytes.contains('\n');
    QList<QByteArray> out = bytes.split(crOnly ? '\r' : '\n');
    if (!crOnly)
        for (QByteArray &line : out)
            if (line.endsWith('\r'))
                line.chop(1);
    return out;
}

// The text a line's bytes stand for, told apart from the reader: UTF-8 when
// they are valid UTF-8, Windows-1252 in a file of the older program (no
// valid multi-byte sequence anywhere); nothing for a line that is neither.
std::optional<QString> lineText(const QByteArray &line, bool olderProgram)
{
    // A byte-order mark is a character here: only the file's first one is
    // left out, and no row line starts with one. A sequence cut short at the
    // end is an error, not the start of more to come.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    if (olderProgram)
        return platform::text_encoding::fromWindows1252(line);
    return std::nullopt;
}

// The film rows a reader of the file can see, each as its value as written
// (U+2028 standing for a line break): lines "row:N=" (N from 1, in digits)
// whose value holds the nine cells of a film, not all of them blank. A line
// holding a CR is none: no cell holds one, so it is a line end gone wrong.
QStringList intactFilmLines(const QByteArray &bytes)
{
    platform::text_encoding::Encoding encoding{};
    platform::text_encoding::decode(bytes, &encoding);
    const bool olderProgram = encoding == platform::text_encoding::Encoding::Windows1252;
    QStringList rows;
    for (const QByteArray &bytesOfLine : lines(bytes)) {
        if (bytesOfLine.contains('\r'))
            continue;
        const std::optional<QString> text = lineText(bytesOfLine, olderProgram);
        if (!text)
            continue;
        const QString &line = *text;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 5 || equals > 13 ||
            !line.startsWith(QLatin1String("row:"), Qt::CaseInsensitive))
            continue;
        const QStringView number = QStringView(line).mid(4, equals - 4);
        if (!std::all_of(number.begin(), number.end(),
                         [](QChar c) { return c.isDigit() && c.unicode() < 128; }) ||
            number.toInt() == 0)
            continue;
        const QString value = line.mid(equals + 1);
        if (value.count(QLatin1Char('\t')) != 8 ||
            std::all_of(value.begin(), value.end(), [](QChar c) { return c.isSpace(); }))
            continue;
        rows << value;
    }
    return rows;
}

// A cell's line breaks as a film line writes them.
QString asLoaded(QString value)
{
    return value.replace(QChar(0x2028), QLatin1Char('\n'));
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
    platform::text_encoding::Encoding encoding{};
    platform::text_encoding::decode(bytes, &encoding);
    if (encoding == platform::text_encoding::Encoding::DamagedUtf8)
        check(outcome != Class_Save_Grid::LoadOutcome::Loaded && loader.textDamaged(),
              "damaged UTF-8 loaded clean");
    QSet<QString> loaded;
    for (int r = 1; r < grid.Rows(); ++r)
        loaded.insert(grid.rowTexts(r).join(QLatin1Char('\t')));
    for (const QString &row : intactFilmLines(bytes))
        check(loaded.contains(asLoaded(row)), "an intact film line was not loaded with its text");
}

// The film lines' values of a file we wrote (UTF-8, CR LF).
QStringList writtenFilmLines(const QByteArray &bytes)
{
    QStringList rows;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
        if (text.startsWith(QLatin1String("row:")) && !text.startsWith(QLatin1String("row:0=")))
            rows << text.mid(text.indexOf(QLatin1Char('=')) + 1);
    }
    return rows;
}

// The load as the program makes it, then its first save: a load that was
// not clean keeps the original first; a clean one writes back every intact
// film line as it stood, and no other film.
void cleanLoadsWriteBack(const QByteArray &bytes, const QString &folder)
{
    const QString file = folder + QStringLiteral("/Data/Library.ini");
    const QString backups = folder + QStringLiteral("/Data/Backups");
    QDir(backups).removeRecursively();
    QDir().mkpath(backups);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return;
    }
    platform::FlexGrid master;
    const catalogue::LoadReport report = catalogue::load(master, file);
    // Saving a million-cell grid per input would only slow the search.
    if (std::int64_t(master.Rows()) * master.Cols() > 20000)
        return;
    catalogue::SaveGuard guard = catalogue::guardAfter(report.result);
    const catalogue::SaveResult saved = catalogue::save(master, file, guard, backups);
    check(catalogue::saved(saved), "the first save failed");
    if (report.result != catalogue::LoadResult::Loaded) {
        const QStringList kept = QDir(backups).entryList(QDir::Files);
        check(kept.size() == 1, "a load that was not clean kept no original");
        QFile copy(backups + QLatin1Char('/') + kept.value(0));
        check(copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes,
              "the kept original differs from the file");
        return;
    }
    QFile out(file);
    QStringList written =
        out.open(QIODevice::ReadOnly) ? writtenFilmLines(out.readAll()) : QStringList();
    QStringList intact = intactFilmLines(bytes);
    written.sort();
    intact.sort();
    check(written == intact, "a clean load did not write its film lines back as they stood");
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
    cleanLoadsWriteBack(bytes, dir.filePath(QStringLiteral("program")));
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
    parserRoundTrip(platform::text_encoding::decode(bytes));
    catalogueRoundTrip(bytes);
    return 0;
}
