// The catalogue object on its own, with no window: what it loads, what every
// change saves and tells its host, and the damaged file kept before the
// first save writes over it.
#include "library/FilmCatalogue.h"
#include "platform/Text/TextEncoding.h"
#include "tests/library/catalogue/Fixtures.h"
#include "tests/support/Hang.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using namespace catalogue;
using library::FilmCatalogue;

namespace {

// A catalogue whose host records what it is told, in order.
struct Recorded
{
    Recorded()
    {
        using library::FilmCatalogue;
        QObject::connect(&films, &FilmCatalogue::saveFailed, [this](SaveResult r) {
            events << (r == SaveResult::NotLoaded ? "not saved: not loaded" : "not saved");
        });
        QObject::connect(&films, &FilmCatalogue::backupDone, [this](backup::Outcome o) {
            events << (o == backup::Outcome::Copied ? "backup copied" : "backup failed");
        });
        films.setReplaceQuestion([this] {
            events << "question";
            return answer;
        });
        QObject::connect(&films, &FilmCatalogue::filmsChanged,
                         [this] { events << "changed " + QString::number(films.filmCount()); });
        QObject::connect(&films, &FilmCatalogue::cleared, [this] { events << "cleared"; });
        QObject::connect(&films, &FilmCatalogue::windows1252Kept,
                         [this] { events << "Windows-1252 kept"; });
        films.setView(&view);
    }

    // The folder's catalogue file holding films 1 to `count`.
    QByteArray write(int count)
    {
        platform::FlexGrid grid;
        Fill(grid, {});
        for (int i = 1; i <= count; ++i) {
            grid.setRows(i + 1);
            grid.setRowTexts(i,
                             Film(QString::number(i), QString("Film %1").arg(i), "Drama").cells());
        }
        EXPECT_EQ(save(grid, library(), true), SaveResult::Written);
        return ReadAll(library());
    }
    QString library() const { return folder.file("Data/Library.ini"); }
    QStringList backups() const
    {
        return QDir(folder.file("Data/Backups")).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList namesOnDisk() const
    {
        platform::FlexGrid grid;
        load(grid, library());
        return Cells(grid, ColName);
    }

    TempProgramFolder folder;
    FilmCatalogue films;
    platform::FlexGrid view;
    QStringList events;
    bool answer = false;
};

} // namespace

// Load, change: each change reaches the master and the view and is on disk
// with no other call (saved, then the views told), a rating's as well; a
// change that finds no film writes nothing.
TEST(FilmCatalogue, EveryChangeReachesBothGridsAndSavesItselfThenTells)
{
    Recorded r;
    r.write(2);
    EXPECT_EQ(r.films.load(platform::ProgramFolder(r.folder.path())).result, LoadResult::Loaded);
    EXPECT_TRUE(r.films.loaded());
    showAll(r.films.master(), r.view);

    struct Change
    {
        const char *what;
        std::function<bool()> make;
        QStringList names; // in the view and on disk after it
        QStringList events;
    };
    const Change changes[] = {
        {"add",
         [&] { return r.films.add(Film("", "Third", "Comedy")) == 3; },
         {"Film 1", "Film 2", "Third"},
         {"changed 3"}},
        {"rewrite",
         [&] { return r.films.rewrite(2, Film("", "Second", "Drama")); },
         {"Film 1", "Second", "Third"},
         {"changed 3"}},
        {"remove", [&] { return r.films.remove(1); }, {"Second", "Third"}, {"changed 2"}},
        {"rewrite of no film",
         [&] { return !r.films.rewrite(9, Film("", "None", "Drama")); },
         {"Second", "Third"},
         {}},
        {"remove of no film", [&] { return !r.films.remove(1); }, {"Second", "Third"}, {}},
    };
    const auto make = [&](const Change &c) {
        r.events.clear();
        ASSERT_TRUE(c.make()) << c.what;
        EXPECT_EQ(Cells(r.view, ColName), c.names) << c.what;
        EXPECT_EQ(r.namesOnDisk(), c.names) << c.what;
        EXPECT_EQ(r.events, c.events) << c.what;
    };
    for (const Change &c : changes)
        make(c);

    r.events.clear();
    ASSERT_TRUE(r.films.rate(3, 4));
    EXPECT_FALSE(r.films.rate(1, 4));                // removed: nothing to rate
    EXPECT_EQ(r.events, QStringList({"changed 2"})); // saved, then told as every change
    FilmCatalogue again;
    again.load(platform::ProgramFolder(r.folder.path()));
    EXPECT_EQ(again.master().TextMatrix(2, ColRating), "4");

    // Films from files, and a cover, as the drops and the folder import make
    // them.
    const Change fromFiles[] = {
        {"files",
         [&] { return r.films.addFiles({"/v/Fourth.avi"}).added == 1; },
         {"Second", "Third", "Fourth"},
         {"changed 3"}},
        {"cover",
         [&] { return r.films.setCover(1, "/c/second.jpg") == 1; },
         {"Second", "Third", "Fourth"},
         {"changed 3"}},
    };
    for (const Change &c : fromFiles)
        make(c);
    platform::FlexGrid onDisk;
    load(onDisk, r.library());
    EXPECT_EQ(onDisk.TextMatrix(1, ColCover), "/c/second.jpg");

    r.events.clear();
    EXPECT_EQ(r.films.clear(), SaveResult::Removed);
    EXPECT_EQ(r.events, QStringList({"cleared", "changed 0"}));
    EXPECT_EQ(r.view.Rows(), 1);
    EXPECT_FALSE(QFileInfo::exists(r.library()));
}

// Before any load nothing is written; after a damaged load the first save
// keeps the original, byte for byte, and only the first one does.
TEST(FilmCatalogue, NothingIsSavedBeforeTheLoadAndADamagedFileIsKeptFirst)
{
    Recorded r;
    QByteArray bytes = r.write(3);
    bytes.replace("row:2=", "row:2-");
    r.folder.write("Data/Library.ini", bytes);

    EXPECT_EQ(r.films.save(), SaveResult::NotLoaded);
    EXPECT_EQ(r.events, QStringList({"not saved: not loaded"}));
    EXPECT_EQ(ReadAll(r.library()), bytes);

    const LoadReport report = r.films.load(platform::ProgramFolder(r.folder.path()));
    EXPECT_EQ(report.result, LoadResult::Damaged);
    EXPECT_FALSE(r.films.loaded());
    EXPECT_EQ(r.films.saveGuard(), SaveGuard::KeepOriginal);
    EXPECT_EQ(report.filmsNotRead, 1);
    EXPECT_TRUE(r.backups().isEmpty());

    r.events.clear();
    ASSERT_TRUE(r.films.add(Film("", "New", "Drama")));
    EXPECT_EQ(r.events, QStringList({"changed 3"}));
    const QStringList kept = r.backups();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith("Library(damaged ")) << kept[0].toStdString();
    EXPECT_EQ(ReadAll(r.folder.file("Data/Backups/" + kept[0])), bytes);
    EXPECT_EQ(r.namesOnDisk(), QStringList({"Film 1", "Film 3", "New"}));

    r.films.commit();
    EXPECT_EQ(r.backups().size(), 1);
}

// The dated backup copy asks before it replaces an earlier one of the day.
TEST(FilmCatalogue, BackupAsksBeforeReplacingTodaysCopy)
{
    Recorded r;
    const QByteArray bytes = r.write(2);
    r.films.load(platform::ProgramFolder(r.folder.path()));
    const QDate day(2026, 3, 7);
    const QString copy = r.folder.file("Data/Backups/Library(2026-03-07).ini");

    EXPECT_EQ(r.films.backup(day), bytes.size());
    EXPECT_EQ(ReadAll(copy), bytes);
    EXPECT_EQ(r.events, QStringList({"backup copied"}));

    r.folder.write("Data/Backups/Library(2026-03-07).ini", "older");
    r.events.clear();
    EXPECT_EQ(r.films.backup(day), 0);
    EXPECT_EQ(r.events, QStringList({"question"}));
    EXPECT_EQ(ReadAll(copy), "older");

    r.answer = true;
    r.events.clear();
    EXPECT_EQ(r.films.backup(day), bytes.size());
    EXPECT_EQ(r.events, QStringList({"question", "backup copied"}));
    EXPECT_EQ(ReadAll(copy), bytes);
}

// A load started ahead on its own thread ends exactly as a load in place,
// for a whole, a damaged and a missing file; the master is not touched
// before load() takes it, and the leftovers of killed saves are gone as soon
// as the start returns (the window writes its settings meanwhile).
TEST(FilmCatalogue, ALoadStartedAheadEndsAsALoadInPlace)
{
    enum class File { Whole, WholeTakenLate, Damaged, Missing };
    for (const File kind : {File::Whole, File::WholeTakenLate, File::Damaged, File::Missing}) {
        Recorded r;
        QByteArray bytes = r.write(3);
        if (kind == File::Damaged)
            r.folder.write("Data/Library.ini", bytes.replace("row:2=", "row:2-"));
        if (kind == File::Missing)
            QFile::remove(r.library());
        r.folder.write("Options/Properties.ini.saving-a1B2c3", "left by a killed save");
        const platform::ProgramFolder folder(r.folder.path());

        r.films.startLoading(folder);
        EXPECT_FALSE(QFileInfo::exists(r.folder.file("Options/Properties.ini.saving-a1B2c3")));
        EXPECT_EQ(r.films.master().Rows(), 1);
        // Taken at once, the window makes the first copy of the films; taken
        // after the thread ended, the copy the thread made is taken.
        QElapsedTimer loading;
        loading.start();
        while (kind == File::WholeTakenLate && !r.films.loadingEnded() &&
               loading.elapsed() < test_support::kHangMs)
            QThread::msleep(2);
        ASSERT_TRUE(kind != File::WholeTakenLate || r.films.loadingEnded())
            << "hung: the loading thread never ended";
        const LoadReport ahead = r.films.load(folder);

        FilmCatalogue inPlace;
        const LoadReport direct = inPlace.load(folder);
        EXPECT_EQ(ahead.result, direct.result);
        EXPECT_EQ(ahead.filmsNotRead, direct.filmsNotRead);
        EXPECT_EQ(r.films.saveGuard(), inPlace.saveGuard());
        EXPECT_EQ(r.films.loaded(), inPlace.loaded());
        ASSERT_EQ(r.films.master().Rows(), inPlace.master().Rows());
        for (int row = 0; row < inPlace.master().Rows(); ++row)
            EXPECT_EQ(r.films.master().rowTexts(row), inPlace.master().rowTexts(row));
        EXPECT_EQ(r.films.master().objectName(), "MSFlexGrid1");

        // The views show the films as a copy from the master shows them.
        platform::FlexGrid shownHere;
        showAll(inPlace.master(), shownHere);
        r.films.showAll(r.view);
        ASSERT_EQ(r.view.Rows(), shownHere.Rows());
        for (int row = 1; row < shownHere.Rows(); ++row)
            EXPECT_EQ(r.view.rowTexts(row), shownHere.rowTexts(row));
    }
}

// With the catalogue and the preferences linked to files elsewhere, killed
// saves leave their temporary files beside those files: a load, started
// ahead or in place, removes them there too, and nothing else of that
// folder.
TEST(FilmCatalogue, LeftoversOfKilledSavesGoBesideALinkedFile)
{
    for (const bool ahead : {true, false}) {
        Recorded r;
        r.write(3);
        QTemporaryDir elsewhere;
        const auto at = [&elsewhere](const char *name) { return elsewhere.filePath(name); };
        ASSERT_TRUE(QFile::rename(r.library(), at("films.ini")));
        ASSERT_TRUE(QFile::link(at("films.ini"), r.library()));
        QFile::remove(r.folder.file("Options/Properties.ini"));
        ASSERT_TRUE(QFile::link(at("settings.ini"), r.folder.file("Options/Properties.ini")));
        const QStringList stale = {"films.ini.saving-a1B2c3", "settings.ini.saving-Zz9Yy8"};
        const QStringList others = {"notes.ini.saving-a1B2c3", "films.ini.saving-a1B2c",
                                    "films.ini.bak", "films.ini"};
        for (const QString &name : stale + others)
            if (name != "films.ini") {
                QFile file(elsewhere.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("left by a killed save");
            }

        const platform::ProgramFolder folder(r.folder.path());
        if (ahead)
            r.films.startLoading(folder);
        EXPECT_EQ(r.films.load(folder).result, LoadResult::Loaded);
        EXPECT_EQ(r.films.filmCount(), 3);
        QStringList left = QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden);
        QStringList expected = others;
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected) << ahead;
    }
}

// A change of films between the load and the first showing is shown: the
// copy the load thread made is dropped, not shown.
TEST(FilmCatalogue, AChangeBeforeTheFirstShowingIsShown)
{
    Recorded r;
    r.write(3);
    const platform::ProgramFolder folder(r.folder.path());
    r.films.startLoading(folder);
    r.films.load(folder);
    ASSERT_TRUE(r.films.rate(2, 5));
    r.films.showAll(r.view);
    EXPECT_EQ(Cells(r.view, ColName), QStringList({"Film 1", "Film 2", "Film 3"}));
    EXPECT_EQ(r.view.TextMatrix(2, ColRating), "5");
}

// A load for another folder than the one started ahead reads the folder it
// is given.
TEST(FilmCatalogue, ALoadOfAnotherFolderIsNotTheOneStartedAhead)
{
    Recorded started, asked;
    started.write(2);
    asked.write(5);
    started.films.startLoading(platform::ProgramFolder(started.folder.path()));
    EXPECT_EQ(started.films.load(platform::ProgramFolder(asked.folder.path())).result,
              LoadResult::Loaded);
    EXPECT_EQ(started.films.filmCount(), 5);
}

namespace {

// The lines of a catalogue file after its banner (whose date and time are
// the save's own).
QList<QByteArray> LinesAfterBanner(const QByteArray &bytes)
{
    return bytes.mid(bytes.indexOf("\r\n\r\n[")).split('\n');
}

} // namespace

// A file wholly in the older program's Windows-1252 letters is written back
// in them: unchanged lines keep their bytes, a change that fits is written
// in that code page too. A change it cannot hold (a letter beyond it, a line
// break, letters whose bytes would read as UTF-8) first keeps the file as it
// is in the backups, is told once, and the file is UTF-8 from then on.
TEST(FilmCatalogue, AWindows1252FileIsWrittenInItsOwnLettersUntilAChangeCannotBe)
{
    struct Case
    {
        const char *name;
        const char *comments; // film 2's new comments; nullptr: no change
        bool staysWindows1252;
    };
    const Case cases[] = {
        {"unchanged", nullptr, true},
        {"letters of the code page", "Café – €5, naïve", true},
        {"a letter beyond it", "Łódź", false},
        {"letters whose bytes are UTF-8", "Ã©tÃ©", false},
        {"a line break", "one\ntwo", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        platform::FlexGrid grid;
        Fill(grid, {Film("1", "Cidade de Deus", "Ação"), Film("2", "Amélie", "Comédia"),
                    Film("3", "Les Misérables", "Drama")});
        ASSERT_EQ(save(grid, r.library(), true), SaveResult::Written);
        const QByteArray original =
            *platform::text_encoding::toWindows1252(QString::fromUtf8(ReadAll(r.library())));
        r.folder.write("Data/Library.ini", original);
        const LoadReport report = r.films.load(platform::ProgramFolder(r.folder.path()));
        ASSERT_EQ(report.result, LoadResult::Loaded);
        EXPECT_TRUE(report.windows1252);
        showAll(r.films.master(), r.view);

        Registo_Filme film = Registo_Filme::fromCells(r.films.master().rowTexts(2));
        // A rewrite saves itself; an unchanged catalogue is saved as such.
        if (c.comments) {
            film.Observacoes = QString::fromUtf8(c.comments);
            ASSERT_TRUE(r.films.rewrite(2, film));
        } else {
            EXPECT_EQ(r.films.commit(), SaveResult::Written);
        }
        const QByteArray written = ReadAll(r.library());

        // Every film reads back as it is held, in whichever letters.
        FilmCatalogue again;
        const LoadReport reread = again.load(platform::ProgramFolder(r.folder.path()));
        EXPECT_EQ(reread.result, LoadResult::Loaded);
        EXPECT_EQ(reread.windows1252, c.staysWindows1252);
        for (int col = 0; col < ColumnCount; ++col)
            EXPECT_EQ(Cells(again.master(), col), Cells(r.films.master(), col)) << col;

        if (c.staysWindows1252) {
            EXPECT_TRUE(r.backups().isEmpty());
            EXPECT_EQ(r.events, QStringList({"changed 3"}));
            const QList<QByteArray> before = LinesAfterBanner(original);
            const QList<QByteArray> after = LinesAfterBanner(written);
            ASSERT_EQ(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                if (!before[i].startsWith("row:2=")) {
                    EXPECT_EQ(after[i], before[i]) << i;
                }
            }
            if (!c.comments) {
                EXPECT_EQ(after, before);
            }
            continue;
        }
        // The copy, byte for byte, under a name that says why; told once.
        const QStringList kept = r.backups();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].startsWith("Library(Windows-1252 ")) << kept[0].toStdString();
        EXPECT_EQ(ReadAll(r.folder.file("Data/Backups/" + kept[0])), original);
        EXPECT_EQ(r.events, QStringList({"Windows-1252 kept", "changed 3"}));
        EXPECT_TRUE(platform::text_encoding::isValidUtf8(written));
        EXPECT_TRUE(written.contains(film.Nome.toUtf8()));

        r.events.clear();
        ASSERT_TRUE(r.films.rate(1, 5));
        EXPECT_EQ(r.events, QStringList({"changed 3"}));
        EXPECT_EQ(r.backups().size(), 1);
    }
}

// When the Windows-1252 file cannot be kept first, nothing is written and
// the user is told; the next save tries again.
TEST(FilmCatalogue, AWindows1252FileThatCannotBeKeptIsNotWrittenOver)
{
    Recorded r;
    platform::FlexGrid grid;
    Fill(grid, {Film("1", "Amélie", "Comédia")});
    ASSERT_EQ(save(grid, r.library(), true), SaveResult::Written);
    const QByteArray original =
        *platform::text_encoding::toWindows1252(QString::fromUtf8(ReadAll(r.library())));
    r.folder.write("Data/Library.ini", original);
    ASSERT_EQ(r.films.load(platform::ProgramFolder(r.folder.path())).result, LoadResult::Loaded);
    r.folder.write("Data/Backups", "a file where the folder should be");

    // The rewrite's own save is refused...
    ASSERT_TRUE(r.films.rewrite(1, Film("", "Łódź", "Drama")));
    EXPECT_EQ(r.events, QStringList({"not saved", "changed 1"}));
    EXPECT_EQ(ReadAll(r.library()), original);
    EXPECT_EQ(r.films.saveGuard(), SaveGuard::Windows1252);

    // ...and the next one is made.
    QFile::remove(r.folder.file("Data/Backups"));
    r.events.clear();
    EXPECT_EQ(r.films.commit(), SaveResult::Written);
    EXPECT_EQ(r.events, QStringList({"Windows-1252 kept", "changed 1"}));
    ASSERT_EQ(r.backups().size(), 1);
    EXPECT_EQ(ReadAll(r.folder.file("Data/Backups/" + r.backups()[0])), original);
}

// Saves after the first write each film still as the load read it from the
// bytes an earlier save left, and encode only the films changed since: every
// unchanged film line keeps its bytes, and what is read back is always the
// catalogue as held, through ratings, rewrites, removals (which move the
// films after them to other row keys) and additions, on a catalogue large
// enough to be encoded on the worker threads.
TEST(FilmCatalogue, SavesWriteUnchangedFilmLinesAsReadAndEveryChangeAsMade)
{
    Recorded r;
    const QByteArray original = r.write(4200);
    ASSERT_EQ(r.films.load(platform::ProgramFolder(r.folder.path())).result, LoadResult::Loaded);
    showAll(r.films.master(), r.view);

    const auto expectReadBackAsHeld = [&r] {
        FilmCatalogue again;
        ASSERT_EQ(again.load(platform::ProgramFolder(r.folder.path())).result,
                  LoadResult::Loaded);
        ASSERT_EQ(again.master().Rows(), r.films.master().Rows());
        for (int c = 0; c < ColumnCount; ++c)
            EXPECT_EQ(Cells(again.master(), c), Cells(r.films.master(), c)) << c;
    };
    // The lines of `bytes` that differ from the original file's.
    const auto changedLines = [&original](const QByteArray &bytes) {
        const QList<QByteArray> before = LinesAfterBanner(original);
        const QList<QByteArray> after = LinesAfterBanner(bytes);
        QStringList changed;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (i >= before.size() || i >= after.size() || before[i] != after[i])
                changed << QString::fromUtf8(i < after.size() ? after[i] : before[i]).trimmed();
        return changed;
    };

    // The first save encodes every film; the ones after it reuse its bytes.
    for (const auto &[id, rating] : {std::pair{10, 3}, std::pair{20, 4}, std::pair{10, 5}}) {
        ASSERT_TRUE(r.films.rate(id, rating));
        expectReadBackAsHeld();
    }
    const QStringList changed = changedLines(ReadAll(r.library()));
    ASSERT_EQ(changed.size(), 2) << changed.join('\n').toStdString();
    EXPECT_TRUE(changed[0].startsWith("row:10=10\tFilm 10\tDrama\tFilme\t5\t"));
    EXPECT_TRUE(changed[1].startsWith("row:20=20\tFilm 20\tDrama\tFilme\t4\t"));

    ASSERT_TRUE(r.films.remove(5));
    ASSERT_TRUE(r.films.rewrite(30, Film("", "Thirty", "Comédia")));
    ASSERT_TRUE(r.films.add(Film("", "Last", "Drama")));
    r.films.commit();
    expectReadBackAsHeld();
    ASSERT_TRUE(r.films.rate(4200, 1));
    expectReadBackAsHeld();
    const QByteArray last = ReadAll(r.library());
    EXPECT_TRUE(last.contains("\r\nrow:4=4\tFilm 4\t"));
    EXPECT_TRUE(last.contains("\r\nrow:5=6\tFilm 6\t")); // moved up a row key
    EXPECT_TRUE(last.contains("\r\nrow:4200=4201\tLast\t"));
}
