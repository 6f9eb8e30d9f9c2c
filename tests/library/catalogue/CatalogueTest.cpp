#include "tests/library/catalogue/Fixtures.h"

#include "foundation/Class_Ini.h"
#include "library/FilmsFromFiles.h"
#include "platform/Text/TextEncoding.h"
#include "tests/support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace catalogue;
using platform::FlexGrid;

namespace {

// Keeps the INI document's own error box from opening during a test.
struct QuietIniBoxes
{
    QuietIniBoxes()
    {
        Class_Ini::setMessageHook([this](const QString &, const QString &t) { shown << t; });
    }
    ~QuietIniBoxes() { Class_Ini::setMessageHook({}); }
    QStringList shown;
};

} // namespace

// The older program's file: Id gaps and a blank row, which holds no film
// (repeated Ids: LibraryWindow.ACleanLoadWritesEveryFilmBackAndAnyChangeIsToldAndKept).
TEST(CatalogueLoad, OlderProgramFileLoadsWithEveryFilmReachable)
{
    TempProgramFolder folder;
    const QString file = folder.file("Data/Library.ini");
    QFile::copy(DataFile("older_library.ini"), file);
    const QByteArray before = ReadAll(file);

    FlexGrid master;
    const LoadReport report = load(master, file);
    EXPECT_EQ(report.result, LoadResult::Loaded);
    EXPECT_EQ(report.blankRowsDropped, 1);
    EXPECT_EQ(report.idsRenumbered, 0);
    EXPECT_EQ(Cells(master, ColName), QStringList({"Cidade de Deus", "O Auto da Compadecida",
                                                   "Les Misérables", "Amélie", "Tropa de Elite"}));
    EXPECT_EQ(Cells(master, ColId), QStringList({"1", "2", "4", "8", "7"}));
    EXPECT_EQ(master.TextMatrix(3, ColVideo), "D:\\Vídeos\\Les Mis.mkv");
    EXPECT_EQ(master.TextMatrix(3, ColActors), " Hugh Jackman"); // cells as stored
    EXPECT_EQ(nextId(master), 9);
    EXPECT_EQ(master.ColWidth(1), 3000); // the layout comes with it
    EXPECT_EQ(ReadAll(file), before);    // loading writes nothing

    // Saved and read back: the same films, now in UTF-8.
    ASSERT_EQ(save(master, file, true), SaveResult::Written);
    FlexGrid again;
    EXPECT_EQ(load(again, file).result, LoadResult::Loaded);
    for (int c = 0; c < ColumnCount; ++c)
        EXPECT_EQ(Cells(again, c), Cells(master, c)) << "column " << c;
}

TEST(CatalogueLoad, MissingFileIsAnEmptyCatalogue)
{
    TempProgramFolder folder;
    FlexGrid master;
    EXPECT_EQ(load(master, folder.file("Data/Library.ini")).result, LoadResult::Empty);
    EXPECT_EQ(master.Rows(), 1);
    EXPECT_EQ(master.Cols(), ColumnCount);

    // An empty file holds nothing that could be lost: no damage.
    folder.write("Data/Library.ini", "");
    EXPECT_EQ(load(master, folder.file("Data/Library.ini")).result, LoadResult::Loaded);
    EXPECT_EQ(master.Rows(), 1);
}

namespace {

// A saved catalogue of `count` films "Film 1".. with Ids 1.., as bytes.
QByteArray SavedCatalogue(const TempProgramFolder &folder, int count)
{
    FlexGrid master;
    Fill(master, {});
    for (int i = 1; i <= count; ++i) {
        master.setRows(i + 1);
        master.setRowTexts(
            i, Film(QString::number(i), QStringLiteral("Film %1").arg(i), "Drama").cells());
    }
    const QString file = folder.file("Data/Library.ini");
    EXPECT_EQ(save(master, file, true), SaveResult::Written);
    return ReadAll(file);
}

QStringList Names(const FlexGrid &master)
{
    return Cells(master, ColName);
}

QStringList FilmNames(std::initializer_list<int> numbers)
{
    QStringList names;
    for (const int n : numbers)
        names << QStringLiteral("Film %1").arg(n);
    return names;
}

QStringList FilmRange(int first, int last, std::initializer_list<int> without = {})
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        if (std::find(without.begin(), without.end(), n) == without.end())
            names << QStringLiteral("Film %1").arg(n);
    return names;
}

QStringList BackupsOf(const TempProgramFolder &folder)
{
    return QDir(folder.file("Data/Backups")).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Files damaged by hand or by the disk: every row that can still be read
// loads, the load says it was not clean and how many rows were lost (or that
// it could not be read, when not one film could), and the next save first
// keeps the damaged file, byte for byte, in the backups.
TEST(CatalogueLoad, DamagedFilesLoadEveryIntactRowAndKeepTheOriginal)
{
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        QStringList films; // names loaded, in order
        int notRead;
    };
    const auto cut = [](const char *at, int extra) {
        return [at, extra](QByteArray &b) { b.truncate(b.indexOf(at) + extra); };
    };
    const Case cases[] = {
        {"a row key changed", [](QByteArray &b) { b.replace("row:4=", "row:4-"); },
         FilmRange(1, 8, {4}), 1},
        {"the row count too small", [](QByteArray &b) { b.replace("rows=9", "rows=3"); },
         FilmRange(1, 8), 0},
        // The layout's row count stands beside it: a count damaged upwards
        // loses no film.
        {"the row count too large", [](QByteArray &b) { b.replace("rows=9", "rows=12"); },
         FilmRange(1, 8), 0},
        {"the row count not a number", [](QByteArray &b) { b.replace("rows=9", "rows=nine"); },
         FilmRange(1, 8), 0},
        {"a row of seven cells",
         [](QByteArray &b) {
             b.replace("Film 5\tDrama\tFilme\t0\t\t\t", "Film 5\tDrama\tFilme\t0\t");
         },
         FilmRange(1, 8, {5}), 1},
        {"a row of ten cells", [](QByteArray &b) { b.replace("Film 6\t", "Film 6\tx\t"); },
         FilmRange(1, 8, {6}), 1},
        {"a row repeated", [](QByteArray &b) { b.replace("row:7=7\tFilm 7", "row:2=7\tFilm 7"); },
         FilmNames({1, 7, 2, 3, 4, 5, 6, 8}), 0},
        // Keys that are not as written but still tell their row are read.
        {"a row number of ten digits",
         [](QByteArray &b) { b.replace("row:4=", "row:1234567890="); },
         FilmNames({1, 2, 3, 5, 6, 7, 8, 4}), 0},
        {"a row number past the range",
         [](QByteArray &b) { b.replace("row:4=", "row:99999999999999999999="); },
         FilmNames({1, 2, 3, 5, 6, 7, 8, 4}), 0},
        {"a blank before a key", [](QByteArray &b) { b.replace("row:3=", " row:3="); },
         FilmRange(1, 8), 0},
        {"a key in capitals and a blank after it",
         [](QByteArray &b) { b.replace("row:3=", "Row:3 ="); }, FilmRange(1, 8), 0},
        {"a leading zero", [](QByteArray &b) { b.replace("row:3=", "row:03="); }, FilmRange(1, 8),
         0},
        {"the row count twice", [](QByteArray &b) { b.replace("rows=9", "rows=9\r\nrows=9"); },
         FilmRange(1, 8), 0},
        // Any other line of Data is no film, unless it holds a row's TABs.
        {"a film's line under another key",
         [](QByteArray &b) { b.replace("row:5=5\t", "row:5=\r\nx=5\t"); }, FilmRange(1, 8, {5}), 1},
        {"a comment among the rows", [](QByteArray &b) { b.replace("row:2=", "; note\r\nrow:2="); },
         FilmRange(1, 8), 0},
        {"the Data header zeroed",
         [](QByteArray &b) { b.replace("[Data]", QByteArray("[D\0\0a]", 6)); }, FilmRange(1, 8), 0},
        {"zero bytes over a row",
         [](QByteArray &b) {
             const qsizetype at = b.indexOf("row:3=");
             b.replace(at, 12, QByteArray(12, '\0'));
         },
         FilmRange(1, 8, {3}), 1},
        {"a lone [ line", [](QByteArray &b) { b.replace("row:2=", "[\r\nrow:2="); },
         FilmRange(1, 8), 0},
        {"cut inside a row", cut("row:6=", 9), FilmRange(1, 5), 3},
        {"cut after a row", cut("row:4=", 0), FilmRange(1, 3), 5},
        {"cut inside the Data header", cut("[Data]", 3), {}, 8}, // the heading is no film
        {"cut in the layout", cut("[layout]", 20), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        QByteArray bytes = SavedCatalogue(folder, 8);
        c.damage(bytes);
        const QString file = folder.file("Data/Library.ini");
        folder.write("Data/Library.ini", bytes);

        FlexGrid master;
        const LoadReport report = load(master, file);
        EXPECT_EQ(report.result, c.films.isEmpty() ? LoadResult::Unreadable : LoadResult::Damaged);
        EXPECT_EQ(report.filmsNotRead, c.notRead);
        EXPECT_EQ(Names(master), c.films);

        // Going on: the next save keeps the damaged file first, then writes.
        SaveGuard guard = guardAfter(report.result);
        master.setRows(master.Rows() + 1);
        master.setRowTexts(master.Rows() - 1, Film("99", "New", "Drama").cells());
        ASSERT_EQ(save(master, file, guard, folder.file("Data/Backups")), SaveResult::Written);
        EXPECT_EQ(guard, SaveGuard::None);
        const QStringList kept = BackupsOf(folder);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].startsWith("Library(damaged ")) << kept[0].toStdString();
        EXPECT_EQ(ReadAll(folder.file("Data/Backups/" + kept[0])), bytes);
        FlexGrid back;
        EXPECT_EQ(load(back, file).result, LoadResult::Loaded);
        EXPECT_EQ(Names(back), Names(master));

        // Only the first save after the load keeps a copy.
        ASSERT_EQ(save(master, file, guard, folder.file("Data/Backups")), SaveResult::Written);
        EXPECT_EQ(BackupsOf(folder).size(), 1);
    }
}

namespace {

// A catalogue whose every text column holds accented letters, as saved;
// with `lineBreaks`, comments of two lines.
void AccentedFilms(FlexGrid &master, int count, bool lineBreaks)
{
    Fill(master, {});
    for (int i = 1; i <= count; ++i) {
        Registo_Filme f = Film(QString::number(i), QStringLiteral("Noite Ação %1").arg(i), "Drama");
        f.Actores = QStringLiteral("João Gonçalves, Inês Sá");
        f.Observacoes = QStringLiteral("Crítica – “ótima”") +
                        (lineBreaks ? QStringLiteral("\nsegunda linha") : QString());
        f.Directorio = QStringLiteral("/home/user/Vídeos/noite %1.avi").arg(i);
        f.Capa = QStringLiteral("/home/user/Imagens/capa %1 é.jpg").arg(i);
        master.setRows(i + 1);
        master.setRowTexts(i, f.cells());
    }
}

// The "row:N=" lines of a file's bytes, key and value, as written.
QList<QByteArray> RowLines(const QByteArray &bytes)
{
    QList<QByteArray> rows;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.startsWith("row:") && !text.startsWith("row:0="))
            rows << text;
    }
    return rows;
}

QByteArray ValueOf(const QByteArray &rowLine)
{
    return rowLine.mid(rowLine.indexOf('=') + 1);
}

// The cells after the Id of every film, joined by TABs: the Id alone may be
// given anew by the load.
QStringList FilmTexts(const FlexGrid &master)
{
    QStringList rows;
    for (int r = 1; r < master.Rows(); ++r)
        rows << master.rowTexts(r).mid(1).join('\t');
    return rows;
}

// What a row line holds, as the film's cells after the Id.
QString TextOf(const QByteArray &rowLine)
{
    QString value = QString::fromUtf8(ValueOf(rowLine));
    value.replace(QChar(0x2028), '\n');
    return value.mid(value.indexOf('\t') + 1);
}

struct Loaded
{
    LoadReport report;
    QStringList films; // every cell of each film, joined by TABs
};

// Loads a catalogue's bytes and checks that every row line left intact
// (byte for byte one of `original`'s) is a film with that text, then saves
// with a film added: a load that was not clean first keeps the file byte for
// byte, and every intact row's value is written back byte for byte.
Loaded LoadIntactRowsAndSave(const QByteArray &original, const QByteArray &bytes)
{
    TempProgramFolder folder;
    const QString file = folder.file("Data/Library.ini");
    folder.write("Data/Library.ini", bytes);
    FlexGrid master;
    Loaded loaded{load(master, file), {}};
    for (int r = 1; r < master.Rows(); ++r)
        loaded.films << master.rowTexts(r).join('\t');
    const QStringList texts = FilmTexts(master);
    QList<QByteArray> intact;
    for (const QByteArray &line : RowLines(bytes))
        if (RowLines(original).contains(line)) {
            intact << line;
            EXPECT_TRUE(texts.contains(TextOf(line))) << line.toStdString();
        }

    SaveGuard guard = guardAfter(loaded.report.result);
    master.setRows(master.Rows() + 1);
    master.setRowTexts(master.Rows() - 1, Film("", "Nova", "Drama").cells());
    tidyIds(master);
    EXPECT_EQ(save(master, file, guard, folder.file("Data/Backups")), SaveResult::Written);
    const QStringList kept = BackupsOf(folder);
    EXPECT_EQ(kept.size(), loaded.report.result == LoadResult::Loaded ? 0 : 1);
    if (!kept.isEmpty()) {
        EXPECT_EQ(ReadAll(folder.file("Data/Backups/" + kept[0])), bytes);
    }
    // Each row's cells after its Id, as written.
    const auto cellsAfterId = [](const QByteArray &line) {
        const QByteArray value = ValueOf(line);
        return value.mid(value.indexOf('\t'));
    };
    QList<QByteArray> written;
    for (const QByteArray &line : RowLines(ReadAll(file)))
        written << cellsAfterId(line);
    for (const QByteArray &line : intact)
        EXPECT_TRUE(written.contains(cellsAfterId(line))) << line.toStdString();
    return loaded;
}

} // namespace

// The encodings a catalogue file is found in. UTF-8 and an older program's
// Windows-1252 load clean; UTF-8 with bytes that are not is damaged: every
// valid sequence still reads as UTF-8, so no accented text of an intact row
// changes, and the next save keeps the file first. A file of which not one
// film can be read could not be read.
TEST(CatalogueLoad, EveryEncodingLoadsIntactRowsWithTheirOwnText)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray(QByteArray)> encode;
        LoadResult result;
        bool textDamaged;
        int notRead;
        QList<int> films; // the films loaded with their own text, by number
        int count = -1;   // the films loaded, when more than those
    };
    const QList<int> all = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto replaced = [](const char *from, const char *to) {
        return [from, to](QByteArray b) {
            EXPECT_TRUE(b.contains(from)) << from;
            return b.replace(from, to);
        };
    };
    const Case cases[] = {
        {"UTF-8", [](QByteArray b) { return b; }, LoadResult::Loaded, false, 0, all},
        {"Windows-1252",
         [](const QByteArray &b) {
             return *platform::text_encoding::toWindows1252(QString::fromUtf8(b));
         },
         LoadResult::Loaded, false, 0, all},
        {"UTF-8 with a Latin-1 byte in a cell",
         replaced("Noite A\xC3\xA7\xC3\xA3o 3", "Noite A\xE7\xC3\xA3o 3"), LoadResult::Damaged,
         true, 0, all},
        {"UTF-8 with a bad byte in a cell",
         replaced("capa 5 \xC3\xA9.jpg", "capa 5 \xC3\xA9\xFF.jpg"),
         LoadResult::Damaged,
         true,
         0,
         {1, 2, 3, 4, 6, 7, 8},
         8},
        {"UTF-8 with a bad byte in a key",
         replaced("row:4=", "r\xF6w:4="),
         LoadResult::Damaged,
         true,
         1,
         {1, 2, 3, 5, 6, 7, 8}},
        {"UTF-8 with a bad byte in another section", replaced("Font.Name=", "Font.Name=\xE9"),
         LoadResult::Damaged, true, 0, all},
        {"UTF-16",
         [](const QByteArray &b) {
             const QString text = QString::fromUtf8(b);
             return QByteArray("\xFF\xFE") +
                    QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
         },
         LoadResult::Unreadable,
         false,
         0,
         {}},
        {"CR line ends alone", replaced("\r\n", "\r"), LoadResult::Loaded, false, 0, all},
    };
    // The older program's files hold no line breaks in a cell.
    FlexGrid films;
    AccentedFilms(films, 8, false);
    TempProgramFolder folder;
    ASSERT_EQ(save(films, folder.file("Data/Library.ini"), true), SaveResult::Written);
    const QByteArray utf8 = ReadAll(folder.file("Data/Library.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadIntactRowsAndSave(utf8, c.encode(utf8));
        EXPECT_EQ(loaded.report.result, c.result);
        EXPECT_EQ(loaded.report.textDamaged, c.textDamaged);
        EXPECT_EQ(loaded.report.filmsNotRead, c.notRead);
        EXPECT_EQ(loaded.films.size(), c.count < 0 ? c.films.size() : c.count);
        for (const int n : c.films)
            EXPECT_TRUE(loaded.films.contains(films.rowTexts(n).join('\t'))) << n;
    }
}

// Random damages of a few bytes each: every row line left whole loads with
// its own text, a file that mixes valid UTF-8 with bytes that are not never
// loads clean, and a save after a load that was not clean keeps the file
// first and writes each whole row's text back byte for byte.
TEST(CatalogueLoad, RandomDamagesNeverChangeAWholeRow)
{
    TempProgramFolder folder;
    FlexGrid films;
    AccentedFilms(films, 12, true);
    ASSERT_EQ(save(films, folder.file("Data/Library.ini"), true), SaveResult::Written);
    const QByteArray utf8 = ReadAll(folder.file("Data/Library.ini"));
    QRandomGenerator random(2204);
    for (int i = 0; i < 80; ++i) {
        QByteArray bytes = utf8;
        const int edits = int(random.bounded(1, 4));
        for (int e = 0; e < edits; ++e) {
            const int at = int(random.bounded(int(bytes.size())));
            const char byte = char(random.bounded(256));
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = byte;
                break;
            case 1:
                bytes.insert(at, byte);
                break;
            default:
                bytes.remove(at, 1);
            }
        }
        SCOPED_TRACE(testing::Message() << "damage " << i);
        platform::text_encoding::Encoding encoding{};
        platform::text_encoding::decode(bytes, &encoding);
        const LoadReport report = LoadIntactRowsAndSave(utf8, bytes).report;
        if (encoding == platform::text_encoding::Encoding::DamagedUtf8) {
            EXPECT_NE(report.result, LoadResult::Loaded);
            EXPECT_TRUE(report.textDamaged);
        }
    }
}

// A blank row holds no film and loses none. At the end of the file it moves
// nothing (an older program's file ends in one); before films it moves them
// to other row keys, so the load is not clean, with no film counted lost.
TEST(CatalogueLoad, BlankRowsLoseNoFilmAndMoveNone)
{
    struct Case
    {
        const char *name;
        const char *row; // emptied
        LoadResult result;
    };
    const Case cases[] = {
        {"at the end", "row:6=", LoadResult::Loaded},
        {"before films", "row:2=", LoadResult::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = ReadAll(DataFile("older_library.ini"));
        const qsizetype row = bytes.indexOf(c.row) + 6;
        bytes.remove(row, bytes.indexOf('\r', row) - row);
        TempProgramFolder folder;
        folder.write("Data/Library.ini", bytes);
        FlexGrid master;
        const LoadReport report = load(master, folder.file("Data/Library.ini"));
        EXPECT_EQ(report.result, c.result);
        EXPECT_EQ(report.filmsNotRead, 0);
        EXPECT_EQ(report.filmsMoved, c.result == LoadResult::Damaged);
    }
}

// What the load counts of films, the numbers the message tells: the films
// each count of the file announces (its rows but the heading and the rows
// of no film within it), the films found and read, lost and standing twice.
// Large files as the issue met them: many rows of spaces past one count,
// and a film's line cut by line breaks into hundreds of thousands of pieces
// that look like rows and repeat.
TEST(CatalogueLoad, FilmsAreCountedByWhatEachCountAnnouncesAndWhatTheLinesHold)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray(const TempProgramFolder &)> bytes;
        std::optional<int> layout, data; // films announced
        int found, read, notRead, repeated;
        bool lastCut;
    };
    const auto counts = [](QByteArray b, int layout, int data) {
        b.replace(QByteArray("\r\nRows=") + QByteArray::number(b.count("\r\nrow:")) + "\r\n",
                  "\r\nRows=" + QByteArray::number(layout) + "\r\n");
        b.replace(QByteArray("\r\nrows=") + QByteArray::number(b.count("\r\nrow:")) + "\r\n",
                  "\r\nrows=" + QByteArray::number(data) + "\r\n");
        return b;
    };
    // Rows `first` to `last` of nothing but spaces.
    const auto spaces = [](int first, int last) {
        QByteArray rows;
        for (int n = first; n <= last; ++n)
            rows += "row:" + QByteArray::number(n) + "=   \r\n";
        return rows;
    };
    // Film 2's line cut by LF before `pieces` pieces "row:N=x" (N from 3 to
    // 10, x one of 50 texts), many of them alike: in its name, or in its
    // last cell, the cover.
    const auto pieces = [](const TempProgramFolder &folder, int pieces, bool inName) {
        QByteArray b = SavedCatalogue(folder, 2);
        QByteArray cut;
        for (int i = 0; i < pieces; ++i)
            cut += "\nrow:" + QByteArray::number(3 + i % 8) + "=x" + QByteArray::number(i % 50);
        if (inName)
            return b.replace("row:2=2\tFilm 2", "row:2=2\tFilm" + cut + " 2");
        return b.insert(b.indexOf("\r\n", b.indexOf("row:2=")), "/covers/2" + cut);
    };
    const Case cases[] = {
        {"cut after the last row's key",
         [](const TempProgramFolder &f) {
             const QByteArray b = SavedCatalogue(f, 3);
             return b.left(b.indexOf("row:3=") + 6);
         },
         3, 3, 3, 2, 1, 0, false},
        {"cut after a middle row's key",
         [](const TempProgramFolder &f) {
             const QByteArray b = SavedCatalogue(f, 3);
             return b.left(b.indexOf("row:2=") + 6);
         },
         3, 3, 2, 1, 2, 0, false},
        {"cut in the last film's last cell",
         [](const TempProgramFolder &f) { return SavedCatalogue(f, 3).chopped(2); }, 3, 3, 3, 3, 0,
         0, true},
        {"a row of spaces past both counts",
         [&](const TempProgramFolder &f) { return SavedCatalogue(f, 3) + spaces(4, 4); }, 3, 3, 3,
         3, 0, 0, false},
        {"1000 films and 100000 rows of spaces counted by the Data count alone",
         [&](const TempProgramFolder &f) {
             return counts(SavedCatalogue(f, 1000), 1001, 101001) + spaces(1001, 101000);
         },
         1000, 1000, 1000, 1000, 0, 0, false},
        {"a sixth film cut off past a count of five",
         [&](const TempProgramFolder &f) {
             const QByteArray b = counts(SavedCatalogue(f, 6), 6, 6);
             return b.left(b.indexOf("row:6=") + 9) + "\r\n";
         },
         5, 5, 6, 5, 1, 0, false},
        {"a film's name cut into 300000 pieces that look like rows",
         [&](const TempProgramFolder &f) { return pieces(f, 300000, true); }, 2, 2, 2, 1, 1, 0,
         false},
        {"a film's cover cut into 300000 pieces that look like rows",
         [&](const TempProgramFolder &f) { return pieces(f, 300000, false); }, 2, 2, 2, 2, 0, 0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        folder.write("Data/Library.ini", c.bytes(folder));
        FlexGrid master;
        const LoadReport report = load(master, folder.file("Data/Library.ini"));
        EXPECT_EQ(report.result, LoadResult::Damaged);
        EXPECT_EQ(report.filmsAnnounced, c.layout);
        EXPECT_EQ(report.filmsAnnouncedAgain, c.data);
        EXPECT_EQ(report.filmsFound, c.found);
        EXPECT_EQ(report.filmsRead, c.read);
        EXPECT_EQ(filmCount(master), c.read);
        EXPECT_EQ(report.filmsNotRead, c.notRead);
        EXPECT_EQ(report.filmsRepeated, c.repeated);
        EXPECT_EQ(report.lastFilmCut, c.lastCut);
    }
}

// A damaged copy never replaces an earlier one, and when it cannot be made
// nothing is written over the damaged file.
TEST(CatalogueSave, TheDamagedOriginalIsKeptOrNothingIsWritten)
{
    TempProgramFolder folder;
    QByteArray bytes = SavedCatalogue(folder, 3);
    bytes.replace("row:2=", "row:2-");
    const QString file = folder.file("Data/Library.ini");
    folder.write("Data/Library.ini", bytes);
    FlexGrid master;
    SaveGuard guard = guardAfter(load(master, file).result);

    const QDateTime when = QDateTime::currentDateTime();
    folder.write("Data/Backups/Library(damaged " + when.toString("yyyy-MM-dd HH-mm-ss") + ").ini",
                 "an earlier copy");
    // The backups' place is taken by a file: no copy, so no save.
    folder.write("Data/Elsewhere", "x");
    EXPECT_EQ(save(master, file, guard, folder.file("Data/Elsewhere")),
              SaveResult::OriginalNotKept);
    EXPECT_EQ(guard, SaveGuard::KeepOriginal);
    EXPECT_EQ(ReadAll(file), bytes);

    ASSERT_EQ(save(master, file, guard, folder.file("Data/Backups")), SaveResult::Written);
    const QStringList kept = BackupsOf(folder);
    ASSERT_GE(kept.size(), 2);
    EXPECT_TRUE(kept.contains(
        QStringLiteral("Library(damaged %1).ini").arg(when.toString("yyyy-MM-dd HH-mm-ss"))));
    int copies = 0;
    for (const QString &name : kept) {
        const QByteArray held = ReadAll(folder.file("Data/Backups/" + name));
        copies += held == bytes;
        EXPECT_TRUE(held == bytes || held == "an earlier copy") << name.toStdString();
    }
    EXPECT_EQ(copies, 1);
}

// What stands at the catalogue's place: only a regular file (or a link to
// one, saved through) is ever read or written.
TEST(CatalogueLoad, OnlyARegularFileIsReadOrWritten)
{
    TempProgramFolder folder;
    const QString file = folder.file("Data/Library.ini");
    FlexGrid films;
    Fill(films, {Film("1", "Alpha", "Drama")});

    const auto loadAndSave = [&](LoadResult expected) {
        FlexGrid master;
        const LoadReport report = load(master, file);
        EXPECT_EQ(report.result, expected);
        SaveGuard guard = guardAfter(report.result);
        return save(films, file, guard, folder.file("Data/Backups"));
    };

    // A link to a device, a pipe, a folder: reported, and never replaced.
    ASSERT_TRUE(QFile::link("/dev/zero", file));
    EXPECT_EQ(loadAndSave(LoadResult::NotAFile), SaveResult::NotLoaded);
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), "/dev/zero");
    QFile::remove(file);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(loadAndSave(LoadResult::NotAFile), SaveResult::NotLoaded);
    EXPECT_FALSE(QFileInfo(file).isFile());
    QFile::remove(file);
    QDir().mkpath(file);
    EXPECT_EQ(loadAndSave(LoadResult::NotAFile), SaveResult::NotLoaded);
    EXPECT_TRUE(QFileInfo(file).isDir());
    QDir(file).removeRecursively();

    // A link to a regular file: read and written through; the link stays.
    folder.write("Data/Real.ini", "");
    ASSERT_EQ(save(films, folder.file("Data/Real.ini"), true), SaveResult::Written);
    ASSERT_TRUE(QFile::link(folder.file("Data/Real.ini"), file));
    EXPECT_EQ(loadAndSave(LoadResult::Loaded), SaveResult::Written);
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    FlexGrid back;
    EXPECT_EQ(load(back, folder.file("Data/Real.ini")).result, LoadResult::Loaded);
    EXPECT_EQ(Names(back), QStringList({"Alpha"}));
    QFile::remove(file);

    // Far larger than any catalogue: refused at once, without reading it.
    {
        QFile huge(file);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(kMaxFileBytes + 1));
    }
    FlexGrid master;
    EXPECT_EQ(load(master, file).result, LoadResult::Unreadable);
    EXPECT_EQ(master.Rows(), 1);
}

// The Data folder is made when the user removed it.
TEST(CatalogueSave, MakesTheDataFolder)
{
    TempProgramFolder folder;
    QDir(folder.file("Data")).removeRecursively();
    FlexGrid master;
    Fill(master, {Film("1", "Alpha", "Drama")});
    SaveGuard guard = SaveGuard::None;
    EXPECT_EQ(save(master, folder.file("Data/Library.ini"), guard, folder.file("Data/Backups")),
              SaveResult::Written);
    EXPECT_TRUE(QFileInfo(folder.file("Data/Library.ini")).isFile());
}

TEST(CatalogueIds, NextIdIsOneMoreThanTheHighest)
{
    struct Case
    {
        QStringList ids;
        qint64 next;
    };
    const Case cases[] = {
        {{}, 1},
        {{"1", "2", "3"}, 4},
        {{"1", "2", "4"}, 5},  // a gap below the highest is not reused
        {{"9", "2"}, 10},      // order does not matter
        {{"", "abc", "3"}, 4}, // cells that are no Id are skipped
        {{" 12 ", "-40"}, 13}, // blanks around digits read; negatives do not
        {{"007", "2"}, 8},     // leading zeros
    };
    for (const Case &c : cases) {
        FlexGrid master;
        Fill(master, {});
        for (const QString &id : c.ids) {
            master.setRows(master.Rows() + 1);
            master.setTextMatrix(master.Rows() - 1, ColId, id);
        }
        EXPECT_EQ(nextId(master), c.next) << c.ids.join(',').toStdString();
    }
}

TEST(CatalogueIds, TidyGivesRepeatedAndMissingIdsFreshOnes)
{
    FlexGrid master;
    Fill(master, {Film("3", "A", "Drama"), Film("3", "B", "Drama"), Film("", "C", "Drama"),
                  Film("x", "D", "Drama"), Film("007", "E", "Drama")});
    const LoadReport report = tidyIds(master);
    EXPECT_EQ(report.idsRenumbered, 4); // three given anew, "007" written as "7"
    EXPECT_EQ(Cells(master, ColId), QStringList({"3", "8", "9", "10", "7"}));

    // Ids far above the number of films are told apart as well.
    FlexGrid large;
    Fill(large, {Film("123456789", "A", "Drama"), Film("2", "B", "Drama"),
                 Film("123456789", "C", "Drama"), Film("2", "D", "Drama")});
    EXPECT_EQ(tidyIds(large).idsRenumbered, 2);
    EXPECT_EQ(Cells(large, ColId), QStringList({"123456789", "2", "123456790", "123456791"}));
}

// A new film's Id always reads back as an Id and is no other film's: one
// more than the highest while that has at most 18 digits, then the lowest
// Ids no film holds; for one film (the editor's New), several at once (the
// drops and the folder import) and the Ids a load gives anew. The file
// written then loads clean, and each film is reached by its own Id.
TEST(CatalogueIds, ANewIdAlwaysReadsBackAndIsNoOtherFilms)
{
    const QString largest = QString::number(kMaxId);
    ASSERT_EQ(largest, "999999999999999999");
    struct Case
    {
        const char *name;
        QStringList ids; // the films' before
        int added;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"one below the largest", {"1", "999999999999999998"}, 3, {999999999999999999, 2, 3}},
        {"the largest", {"1", largest}, 2, {2, 3}},
        {"the largest alone", {largest}, 1, {1}},
        {"the largest and the lowest taken", {"2", largest, "1", "4"}, 3, {3, 5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto filled = [&c](FlexGrid &master) {
            Fill(master, {});
            for (const QString &id : c.ids) {
                master.setRows(master.Rows() + 1);
                master.setRowTexts(master.Rows() - 1, Film(id, "F" + id, "Drama").cells());
            }
        };
        FlexGrid master, view;
        filled(master);
        EXPECT_EQ(nextId(master), c.expected.front());
        EXPECT_EQ(nextIds(master, c.added),
                  std::vector<qint64>(c.expected.begin(), c.expected.end()));

        // The editor's New, one film at a time.
        for (const qint64 id : c.expected) {
            EXPECT_EQ(append(master, view, Film("", "New " + QString::number(id), "Drama")), id);
            EXPECT_EQ(rowOf(master, id), master.Rows() - 1);
        }
        TempProgramFolder folder;
        ASSERT_EQ(save(master, folder.file("Data/Library.ini"), true), SaveResult::Written);
        FlexGrid back;
        const LoadReport report = load(back, folder.file("Data/Library.ini"));
        EXPECT_EQ(report.result, LoadResult::Loaded);
        EXPECT_EQ(report.idsRenumbered, 0);
        EXPECT_EQ(Cells(back, ColId), Cells(master, ColId));

        // The drops and the folder import, all at once.
        FlexGrid dropped, droppedView;
        filled(dropped);
        QStringList paths;
        for (int i = 0; i < c.added; ++i)
            paths << QStringLiteral("/films/%1.avi").arg(i);
        EXPECT_EQ(library::appendFilms(dropped, droppedView, paths).added, c.added);
        EXPECT_EQ(Cells(dropped, ColId), Cells(master, ColId));
    }

    // Ids a load gives anew (missing, repeated) follow the same rule.
    FlexGrid repeated;
    Fill(repeated, {Film(largest, "A", "Drama"), Film(largest, "B", "Drama"),
                    Film("", "C", "Drama"), Film("2", "D", "Drama")});
    EXPECT_EQ(tidyIds(repeated).idsRenumbered, 2);
    EXPECT_EQ(Cells(repeated, ColId), QStringList({largest, "1", "3", "2"}));
}

// Every write finds its film by Id, so it hits the right film after a
// deletion, in a filtered view and in a searched view.
TEST(CatalogueIds, ChangesHitTheFilmByIdInFilteredAndSearchedViews)
{
    FlexGrid master, view;
    Fill(master,
         {Film("1", "Alpha", "Drama"), Film("2", "Bravo", "Action"), Film("3", "Charlie", "Drama"),
          Film("4", "Delta", "Drama"), Film("5", "Echo", "Action")});
    ASSERT_TRUE(remove(master, view, 2)); // rows and Ids now differ from row 2 on
    filterCategory(master, view, "Drama");
    ASSERT_EQ(Cells(view, ColName), QStringList({"Alpha", "Charlie", "Delta"}));

    // View row 3 is Delta (Id 4, master row 3; master row 4 is Echo).
    const qint64 delta = *idOfRow(view, 3);
    EXPECT_EQ(delta, 4);
    ASSERT_TRUE(setCell(master, view, delta, ColRating, "3"));
    EXPECT_EQ(Cells(master, ColRating), QStringList({"0", "0", "3", "0"}));
    EXPECT_EQ(view.TextMatrix(3, ColRating), "3");

    Registo_Filme edited = Film("99", "Delta 2", "Comedy", "5");
    ASSERT_TRUE(rewrite(master, view, delta, edited));
    EXPECT_EQ(master.rowTexts(3), QStringList({"4", "Delta 2", "Comedy", "Filme", "5", "", "",
                                               "/films/Delta 2.avi", ""}));
    EXPECT_EQ(master.TextMatrix(4, ColName), "Echo");

    ASSERT_TRUE(searchName(master, view, "CHAR"));
    ASSERT_EQ(Cells(view, ColName), QStringList({"Charlie"}));
    ASSERT_TRUE(remove(master, view, *idOfRow(view, 1)));
    EXPECT_EQ(view.Rows(), 1);
    EXPECT_EQ(Cells(master, ColName), QStringList({"Alpha", "Delta 2", "Echo"}));
    EXPECT_EQ(Cells(master, ColId), QStringList({"1", "4", "5"}));
    EXPECT_FALSE(remove(master, view, 3)); // gone: nothing else is taken instead
    EXPECT_FALSE(setCell(master, view, 3, ColRating, "1"));
    EXPECT_EQ(Cells(master, ColRating), QStringList({"0", "5", "0"}));
}

TEST(CatalogueIds, AppendTakesTheNextIdAndIsAppendedToTheViewAsItIs)
{
    FlexGrid master, view;
    Fill(master, {Film("1", "Alpha", "Drama"), Film("4", "Bravo", "Action")});
    filterCategory(master, view, "Action");
    const auto id = append(master, view, Film("77", "New\tfilm", "Drama"));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, 5);
    EXPECT_EQ(Cells(view, ColName), QStringList({"Bravo", "New film"}));
    EXPECT_EQ(Cells(master, ColId), QStringList({"1", "4", "5"}));
    EXPECT_EQ(Cells(view, ColId), QStringList({"4", "5"}));

    FlexGrid empty, emptyView;
    EXPECT_EQ(append(empty, emptyView, Film("", "First", "Drama")), 1);
}

TEST(CatalogueIds, AFullCatalogueRefusesAnotherFilm)
{
    FlexGrid master, view;
    Fill(master, {});
    Fill(view, {});
    master.setRows(kMaxFilms + 1);
    for (int r = 1; r <= kMaxFilms; ++r)
        master.setTextMatrix(r, ColId, QString::number(r));
    EXPECT_EQ(append(master, view, Film("", "One too many", "Drama")), std::nullopt);
    EXPECT_EQ(master.Rows(), kMaxFilms + 1);
    EXPECT_EQ(view.Rows(), 1);
    ASSERT_TRUE(remove(master, view, 10));
    EXPECT_EQ(append(master, view, Film("", "Fits again", "Drama")), kMaxFilms + 1);
}

TEST(CatalogueSave, WritesRemovesOrRefuses)
{
    TempProgramFolder folder;
    const QString file = folder.file("Data/Library.ini");
    FlexGrid master;
    Fill(master, {Film("1", "Alpha", "Drama")});

    // Not loaded: nothing is written, whatever the grid holds.
    folder.write("Data/Library.ini", "the user's file");
    EXPECT_EQ(save(master, file, false), SaveResult::NotLoaded);
    EXPECT_EQ(ReadAll(file), "the user's file");

    EXPECT_EQ(save(master, file, true), SaveResult::Written);
    FlexGrid back;
    ASSERT_EQ(load(back, file).result, LoadResult::Loaded);
    EXPECT_EQ(back.rowTexts(1), master.rowTexts(1));

    // The last film gone: the file goes; saving again has nothing to remove.
    master.setRows(1);
    EXPECT_EQ(save(master, file, true), SaveResult::Removed);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(save(master, file, true), SaveResult::Removed);
}

TEST(CatalogueSave, AFolderInTheFilesPlaceIsNeitherWrittenNorRemoved)
{
    TempProgramFolder folder;
    const QString file = folder.file("Data/Library.ini");
    QDir().mkpath(file + "/inside");
    FlexGrid master;
    Fill(master, {Film("1", "Alpha", "Drama")});
    EXPECT_EQ(save(master, file, true), SaveResult::NotLoaded);
    master.setRows(1);
    EXPECT_EQ(save(master, file, true), SaveResult::NotLoaded);
    EXPECT_TRUE(QFileInfo(folder.file("Data/Library.ini/inside")).isDir());
}

TEST(CatalogueView, FilterSearchAndCounts)
{
    FlexGrid master, view;
    Fill(master, {Film("1", "The Night", "Drama"), Film("2", "night moves", "drama"),
                  Film("3", "Summer", "Drama "), Film("5", "Knight Rider", "Action"),
                  Film("6", "A Nightmare", "Another")});
    struct Case
    {
        const char *name;
        std::function<bool()> run; // false: the view was left as it was
        QStringList ids;
    };
    const Case cases[] = {
        {"all",
         [&] {
             showAll(master, view);
             return true;
         },
         {"1", "2", "3", "5", "6"}},
        {"category exact",
         [&] {
             filterCategory(master, view, "Drama");
             return true;
         },
         {"1"}},
        {"category case",
         [&] {
             filterCategory(master, view, "drama");
             return true;
         },
         {"2"}},
        {"category none",
         [&] {
             filterCategory(master, view, "War");
             return true;
         },
         {}},
        {"search any case",
         [&] { return searchName(master, view, "NIGHT"); },
         {"1", "2", "5", "6"}},
        {"search inside a word", [&] { return searchName(master, view, "ightm"); }, {"6"}},
        {"search leading blank", [&] { return searchName(master, view, " night"); }, {"1", "6"}},
        {"search no match", [&] { return searchName(master, view, "zzz"); }, {}},
    };
    for (const Case &c : cases) {
        Fill(view, {Film("42", "stale", "x")});
        const bool rebuilt = c.run();
        EXPECT_TRUE(rebuilt) << c.name;
        EXPECT_EQ(Cells(view, ColId), c.ids) << c.name;
        for (int r = 1; r < view.Rows(); ++r) // whole copies of master rows
            EXPECT_EQ(view.rowTexts(r), master.rowTexts(rowOf(master, *idOfRow(view, r))));
    }
    for (const char *blank : {"", "   "}) {
        Fill(view, {Film("42", "stale", "x")});
        EXPECT_FALSE(searchName(master, view, blank));
        EXPECT_EQ(Cells(view, ColId), QStringList({"42"}));
    }

    std::array<QString, kCategoryCount> texts;
    for (int i = 0; i < kCategoryCount; ++i)
        texts[i] = QStringLiteral("C%1").arg(i);
    texts[0] = "Action";
    texts[7] = "Drama";
    texts[17] = "Drama"; // a language with two equal texts: the first row counts
    const CategoryCounts counts = countCategories(master, texts);
    EXPECT_EQ(counts.all, 5); // "drama" and "Drama " count in no category
    EXPECT_EQ(counts.perCategory[0], 1);
    EXPECT_EQ(counts.perCategory[7], 1);
    EXPECT_EQ(counts.perCategory[17], 0);
    EXPECT_EQ(countText("Drama", 12), "Drama (12)");

    FlexGrid none;
    Fill(none, {});
    EXPECT_EQ(countCategories(none, texts).all, 0);
    searchName(none, view, "a");
    EXPECT_EQ(view.Rows(), 1);
}

// The search ignores case as Qt's case folding does, also for names and
// texts beyond plain ASCII: the Kelvin sign is a 'k', the long s an 's',
// Greek capitals fold to small ones, and a name with a character beyond the
// basic plane is matched too.
TEST(CatalogueView, SearchFoldsCaseAsQtDoes)
{
    FlexGrid master, view;
    const QStringList names = {"Café Noir",
                               "CAFE society",
                               "\u212Aing Kong",
                               "king of night",
                               "Ma\u017Fter Class",
                               "MASTER plan",
                               "Üb3r_Dark",
                               "",
                               "ΣΟΦΙΑ night \U0001F3AC owl",
                               "Straße"};
    Fill(master, {});
    for (int i = 0; i < names.size(); ++i) {
        master.setRows(i + 2);
        master.setRowTexts(i + 1, Film(QString::number(i + 1), names[i], "Drama").cells());
    }
    for (const QString text : {"café", "CAFE", "KING", "ster", "üb3R_", "r_d", "night", "z",
                               "σοφια", "\U0001F3AC OWL", "STRASSE", "straße"}) {
        QStringList expected;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].contains(text.toLower(), Qt::CaseInsensitive))
                expected << QString::number(i + 1);
        ASSERT_TRUE(searchName(master, view, text));
        EXPECT_EQ(Cells(view, ColId), expected) << text.toStdString();
    }
}

TEST(CatalogueEditor, RequiredFieldsInOrderAndTrimming)
{
    struct Case
    {
        Registo_Filme in;
        MissingField missing;
    };
    const Case cases[] = {
        {{"", "  ", "", "", "0"}, MissingField::Name},
        {{"", "Name", "  ", "", "0"}, MissingField::Category},
        {{"", "Name", "Drama", "\t", "0"}, MissingField::Type},
        {{"", "Name", "Drama", "Film", "0"}, MissingField::None},
    };
    for (const Case &c : cases) {
        Registo_Filme f = c.in;
        EXPECT_EQ(validate(f), c.missing) << c.in.Nome.toStdString();
    }

    Registo_Filme f{"",
                    "  Name \t",
                    " Drama ",
                    " Film ",
                    "3",
                    "  Actor  ",
                    "  line one\r\nline\ttwo  ",
                    "  /Films/Some Film.AVI  ",
                    "  /c/Cover.JPG  "};
    ASSERT_EQ(validate(f), MissingField::None);
    EXPECT_EQ(f.Nome, "Name");
    EXPECT_EQ(f.Categoria, "Drama");
    EXPECT_EQ(f.Tipo, "Film");
    EXPECT_EQ(f.Actores, "Actor");
    EXPECT_EQ(f.Directorio, "/Films/Some Film.AVI"); // never case-changed
    EXPECT_EQ(f.Observacoes, "  line one\nline two  ");
    EXPECT_EQ(f.Capa, "  /c/Cover.JPG  ");
    EXPECT_EQ(f.Classificacao, "3");
}
