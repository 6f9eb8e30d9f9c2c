// A load that is not clean says so, counting films: started on a damaged
// catalogue, the real window shows every film that can be read and one
// message telling what the file announced, what was read and what was lost;
// the first save (a star click) keeps the file as it was, byte for byte, in
// the backups. A clean load says nothing and keeps no copy. Every case runs
// on the file in UTF-8 and in the older program's Windows-1252.
#include "tests/library/catalogue/Fixtures.h"

#include "foundation/Class_Ini.h"
#include "main_window/Form_Principal.h"
#include "platform/Text/TextEncoding.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace catalogue;

namespace {

// The program started on a program folder holding `catalogue` as its
// Data/Library.ini, in `language`; its message boxes recorded.
class Program
{
public:
    explicit Program(const QByteArray &catalogue, const QByteArray &language = "English")
    {
        folder_.write("Options/Properties.ini", "[Preferences]\r\nLanguage=" + language + "\r\n");
        folder_.write("Data/Library.ini", catalogue);
        Class_Ini::setMessageHook(
            [this](const QString &, const QString &text) { messages << "Ini: " + text; });
        window_ = test_support::OpenMainWindow(
            folder_.path(), test_support::RecordMessagesIn(messages), {1100, 750});
    }
    ~Program()
    {
        window_.reset();
        Class_Ini::setMessageHook({});
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The names in the film list, in its order.
    QStringList names() const { return Cells(test_support::ListOf(*window_)->cells(), ColName); }
    QByteArray file() const { return ReadAll(folder_.file("Data/Library.ini")); }
    QStringList backups() const
    {
        return QDir(folder_.file("Data/Backups")).entryList(QDir::Files | QDir::Hidden);
    }
    QByteArray backup(const QString &name) const
    {
        return ReadAll(folder_.file("Data/Backups/" + name));
    }

    // Three stars for the first film of the list: the first save.
    void rateFirstFilm()
    {
        platform::FlexGrid &list = test_support::ListOf(*window_)->cells();
        list.select(1, 0, 1, list.Cols() - 1);
        auto *star = window_->findChild<QLabel *>(QStringLiteral("Image_Star(2)"));
        ASSERT_NE(star, nullptr);
        ASSERT_TRUE(star->isVisible());
        QTest::mouseClick(star, Qt::LeftButton, {}, star->rect().center());
        QCoreApplication::processEvents();
    }

    QStringList messages;

private:
    TempProgramFolder folder_;
    std::unique_ptr<Form_Principal> window_;
};

// A catalogue as the program saves it, of films "Noite Ação N" (Id N, in
// row N) with accented comments and covers, so that the older program's
// letters tell its file apart; `film` may change a film on the way.
template <typename Change> QByteArray Saved(int count, Change film)
{
    platform::FlexGrid master;
    Fill(master, {});
    for (int n = 1; n <= count; ++n) {
        Registo_Filme f = Film(QString::number(n), QStringLiteral("Noite Ação %1").arg(n), "Drama");
        f.Observacoes = QStringLiteral("Crítica %1").arg(n);
        f.Capa = QStringLiteral("/capas/capa %1 é.jpg").arg(n);
        film(n, f);
        master.setRows(n + 1);
        master.setRowTexts(n, f.cells());
    }
    TempProgramFolder folder(false);
    EXPECT_EQ(save(master, folder.file("Data/Library.ini"), true), SaveResult::Written);
    return ReadAll(folder.file("Data/Library.ini"));
}

QByteArray Saved(int count)
{
    return Saved(count, [](int, Registo_Filme &) {});
}

QStringList Names(int first, int last, std::initializer_list<int> without = {})
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        if (std::find(without.begin(), without.end(), n) == without.end())
            names << QStringLiteral("Noite Ação %1").arg(n);
    return names;
}

QByteArray Replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
    return bytes.replace(from, to);
}

// The texts of the message, in the order the program tells them.
const QString kDamaged = "Error: The catalogue file Data/Library.ini is damaged";
const QString kAllRead = kDamaged + ", but every film in it was read.";
const QString kMaybe = kDamaged + ": it announces more films than it holds, so some may not have "
                                  "been read. The films that could be read are shown.";
const QString kKept =
    " Before the catalogue is next saved, the damaged file is kept as it is in Data/Backups.";
const QString kStrayCr =
    " The line of 1 film held stray CR characters, which were read as line ends.";
const QString kSpaceRow = " 1 row held only spaces or TABs and was left out.";

QString NotRead(int films)
{
    return kDamaged +
           QStringLiteral(": %1 could not be read. The films that could be read are "
                          "shown.")
               .arg(films == 1 ? QStringLiteral("1 film") : QStringLiteral("%1 films").arg(films));
}

QString Counts(const QString &announced, int read)
{
    return QStringLiteral(" Films the file announces: %1. Films read: %2.")
        .arg(announced)
        .arg(read);
}

struct Case
{
    QString name;
    QByteArray bytes;  // in UTF-8
    QString message;   // "" for a clean load
    QStringList films; // shown, in order
    QByteArray language = "English";
};

// Each case in UTF-8 and in Windows-1252: the message, the films shown, the
// file untouched by the load, and the first save keeping it first when the
// load was not clean.
void Check(const Case &c)
{
    const QByteArray windows1252 =
        platform::text_encoding::toWindows1252(QString::fromUtf8(c.bytes)).value_or(QByteArray());
    ASSERT_FALSE(windows1252.isEmpty());
    for (const QByteArray &bytes : {c.bytes, windows1252}) {
        SCOPED_TRACE((bytes == c.bytes ? "UTF-8: " : "Windows-1252: ") + c.name.toStdString());
        Program program(bytes, c.language);
        const bool clean = c.message.isEmpty();
        EXPECT_EQ(program.messages, clean ? QStringList() : QStringList{c.message});
        EXPECT_EQ(program.names(), c.films);
        EXPECT_EQ(program.file(), bytes); // the load writes nothing

        program.messages.clear();
        program.rateFirstFilm();
        EXPECT_EQ(program.messages, QStringList());
        const QStringList kept = program.backups();
        if (clean) {
            EXPECT_EQ(kept, QStringList());
        } else {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(kept[0].startsWith("Library(damaged ")) << kept[0].toStdString();
            EXPECT_EQ(program.backup(kept[0]), bytes);
        }
    }
}

} // namespace

// A line break (LF, CR or CR LF) inside a film's text, just before letters
// that look like a row ("row:1=", a row before it; "row:7=", one after it;
// "row:99=", none): its line is cut in two, and the piece below the break
// starts like a row of its own. The film is one film, read or not: cut in
// its name it cannot be read, and one film is lost; cut in its last cell it
// is read (what stands before the break is a whole row), and none is lost.
// A CR alone among CR LF line ends is told as such too.
TEST(DamagedCatalogue, ALineBreakInAFilmsTextIsOneFilmWhateverFollowsIt)
{
    const struct Break
    {
        const char *name;
        QByteArray bytes;
    } breaks[] = {{"LF", "\n"}, {"CR", "\r"}, {"CR LF", "\r\n"}};
    const char *looks[] = {"row:1=", "row:7=", "row:99="};
    std::vector<Case> cases;
    for (const Break &b : breaks) {
        const QString strayCr = b.bytes == "\r" ? kStrayCr : QString();
        for (const char *look : looks) {
            const QString inName = QStringLiteral("Beta %1x").arg(look);
            const QString inCover = QStringLiteral("/capas/beta %1x.jpg").arg(look);
            const QByteArray name = Saved(8, [&](int n, Registo_Filme &f) {
                if (n == 2)
                    f.Nome = inName;
            });
            const QByteArray cover = Saved(8, [&](int n, Registo_Filme &f) {
                if (n == 2)
                    f.Capa = inCover;
            });
            const QByteArray cut = b.bytes + look;
            cases.push_back({QStringLiteral("%1 before %2 in a name").arg(b.name, look),
                             Replaced(name, QByteArray(" ") + look, " " + cut),
                             NotRead(1) + Counts("8", 7) + strayCr + kKept, Names(1, 8, {2})});
            cases.push_back({QStringLiteral("%1 before %2 in the last cell").arg(b.name, look),
                             Replaced(cover, QByteArray(" ") + look, " " + cut),
                             kAllRead + strayCr + kKept, Names(1, 8)});
        }
    }
    for (const Case &c : cases)
        Check(c);
}

// A catalogue of 100 films cut short after its 50th film, whose two counts
// of rows (the layout's "Rows", then the Data section's "rows") each tell
// the rows found (51, the heading's included), more (101), fewer (8), or
// are missing. Only when both tell the rows found is the load clean.
// Otherwise the message gives both counts as films beside the films read;
// films are counted lost by the smaller count (a count may be damaged
// upwards), and when the larger tells of more, the message says that some
// may not have been read.
TEST(DamagedCatalogue, RowCountsThatDisagreeAreToldBesideTheFilmsRead)
{
    QByteArray whole = Saved(100);
    ASSERT_TRUE(whole.contains("\r\nRows=101\r\n"));
    ASSERT_TRUE(whole.contains("\r\nrows=101\r\n"));
    const QByteArray cut = whole.left(whole.indexOf("row:51="));
    const auto withCounts = [&cut](const char *layout, const char *data) {
        QByteArray b = cut;
        b.replace("\r\nRows=101\r\n", *layout ? "\r\nRows=" + QByteArray(layout) + "\r\n" : "\r\n");
        b.replace("\r\nrows=101\r\n", *data ? "\r\nrows=" + QByteArray(data) + "\r\n" : "\r\n");
        return b;
    };
    const QStringList films = Names(1, 50);
    const struct
    {
        const char *layout; // "" when missing
        const char *data;
        QString message;
    } counts[] = {
        {"51", "51", {}},
        {"51", "101", kMaybe + Counts("50 in one place, 100 in another", 50)},
        {"51", "8", kAllRead + Counts("50 in one place, 7 in another", 50)},
        {"51", "", kAllRead + Counts("50 in one place, no count in another", 50)},
        {"101", "51", kMaybe + Counts("100 in one place, 50 in another", 50)},
        {"101", "101", NotRead(50) + Counts("100", 50)},
        {"101", "8", kMaybe + Counts("100 in one place, 7 in another", 50)},
        {"101", "", NotRead(50) + Counts("100 in one place, no count in another", 50)},
        {"8", "51", kAllRead + Counts("7 in one place, 50 in another", 50)},
        {"8", "101", kMaybe + Counts("7 in one place, 100 in another", 50)},
        {"8", "8", kAllRead + Counts("7", 50)},
        {"8", "", kAllRead + Counts("7 in one place, no count in another", 50)},
        {"", "51", kAllRead + Counts("no count in one place, 50 in another", 50)},
        {"", "101", NotRead(50) + Counts("no count in one place, 100 in another", 50)},
        {"", "8", kAllRead + Counts("no count in one place, 7 in another", 50)},
        {"", "", kAllRead + Counts("no count", 50)},
    };
    for (const auto &c : counts) {
        const QString message = c.message.isEmpty() ? QString() : c.message + kKept;
        Check({QStringLiteral("layout Rows %1, Data rows %2")
                   .arg(*c.layout ? c.layout : "missing", *c.data ? c.data : "missing"),
               withCounts(c.layout, c.data), message, films});
    }
    // The same words in the program's other language.
    Check({"in Portuguese", withCounts("101", "51"),
           "Error: O ficheiro da biblioteca Data/Library.ini está danificado: anuncia mais filmes "
           "do que os que contém, por isso alguns podem não ter sido lidos. São mostrados os "
           "filmes que puderam ser lidos. Filmes que o ficheiro anuncia: 100 num lugar, 50 noutro. "
           "Filmes lidos: 50. Antes de a biblioteca voltar a ser gravada, o ficheiro danificado é "
           "guardado tal como está em Data/Backups.",
           films, "Português"});
}

// A row that holds no film's text. A row of empty cells (nine, or an empty
// line, as the older program ends its file) loses nothing where it ends the
// file, and is clean; before films it moves them to other row numbers. A row
// of spaces, no-break spaces, or TABs alone in another number than a row's
// holds text the next save would drop, wherever it stands: told and kept.
TEST(DamagedCatalogue, ARowOfBlanksIsLeftOutAndToldUnlessItIsEmptyAtTheEnd)
{
    const QByteArray saved = Saved(8);
    const auto rowOf = [](QByteArray b, int n, const QByteArray &value) {
        const QByteArray key = "row:" + QByteArray::number(n) + "=";
        const qsizetype at = b.indexOf(key) + key.size();
        return b.replace(at, b.indexOf("\r\n", at) - at, value);
    };
    const auto row = [&](int n, const QByteArray &value) { return rowOf(saved, n, value); };
    // Film 2's name cut by a line break before "row:1=".
    const QByteArray cutName = Replaced(Saved(8,
                                              [](int n, Registo_Filme &f) {
                                                  if (n == 2)
                                                      f.Nome = "Beta row:1=x";
                                              }),
                                        " row:1=", " \nrow:1=");
    const QByteArray spaces = " \t \t \t \t \t \t \t \t ";
    const QByteArray noBreak =
        QString(" \t \t \t \t \t \t \t \t ").replace(' ', QChar(0x00A0)).toUtf8();
    const QString moved = " 1 row held no text at all and was left out: the films after it are "
                          "saved under other row numbers.";
    const QString spacesMoved =
        kSpaceRow + " The films after the rows left out are saved under other row numbers.";
    const Case cases[] = {
        {"the last row of spaces", row(8, spaces), kAllRead + kSpaceRow + kKept, Names(1, 7)},
        {"the last row of no-break spaces", row(8, noBreak), kAllRead + kSpaceRow + kKept,
         Names(1, 7)},
        {"the last row, spaces without TABs", row(8, "   "), kAllRead + kSpaceRow + kKept,
         Names(1, 7)},
        {"the last row, three TABs", row(8, "\t\t\t"), kAllRead + kSpaceRow + kKept, Names(1, 7)},
        {"the last row of empty cells", row(8, "\t\t\t\t\t\t\t\t"), {}, Names(1, 7)},
        {"the last row empty", row(8, ""), {}, Names(1, 7)},
        {"a row of spaces before films", row(3, spaces), kAllRead + spacesMoved + kKept,
         Names(1, 8, {3})},
        {"a row of empty cells before films", row(3, "\t\t\t\t\t\t\t\t"), kAllRead + moved + kKept,
         Names(1, 8, {3})},
        // A row of no film is no film announced either.
        {"the last row empty, and a film's key lost",
         Replaced(row(8, ""), "\r\nrow:3=", "\r\nrow:3-"), NotRead(1) + Counts("7", 6) + kKept,
         Names(1, 7, {3})},
        // The rows left blank by films that could not be read move no film.
        {"the last row empty, and a film's line cut by a line break", rowOf(cutName, 8, ""),
         NotRead(1) + Counts("7", 6) + kKept, Names(1, 7, {2})},
    };
    for (const Case &c : cases)
        Check(c);
}

// A file that ends in the middle of a line (the program ends every line it
// writes, so the file was cut short there), and rows of no film inside and
// outside the file's counts of its rows. The films a count announces are
// its rows but the heading and the rows of no film it counts (a row past a
// count is not among them); a film's line cut by the end of the file is a
// film that could not be read unless what stands before the cut is a whole
// row; and a film line found beyond what the counts announce is told as
// found, so that the counts, the films found and read and the films lost
// agree in one message.
TEST(DamagedCatalogue, ACutFileAndRowsOfNoFilmAreToldByWhatTheFileAnnouncesAndHolds)
{
    const QByteArray three = Saved(3);
    ASSERT_TRUE(three.endsWith("capa 3 é.jpg\r\n"));
    const auto cutAfter = [](const QByteArray &bytes, const QByteArray &at) {
        EXPECT_EQ(bytes.count(at), 1) << at.toStdString();
        return bytes.left(bytes.indexOf(at) + at.size());
    };
    const auto counts = [](QByteArray bytes, const QByteArray &layout, const QByteArray &data) {
        bytes = Replaced(bytes, "\r\nRows=4\r\n",
                         layout.isEmpty() ? "\r\n" : "\r\nRows=" + layout + "\r\n");
        return Replaced(bytes, "\r\nrows=4\r\n",
                        data.isEmpty() ? "\r\n" : "\r\nrows=" + data + "\r\n");
    };
    const auto lineEnds = [](QByteArray bytes, const QByteArray &end) {
        return bytes.replace("\r\n", end);
    };
    const QString spaceRows = " 2 rows held only spaces or TABs and were left out.";
    const QString lastCut = " The file ends before the end of its last line: the cover path of "
                            "the film in that line may be cut short.";
    const auto found = [](const QString &announced, int found, int read) {
        return QStringLiteral(" Films the file announces: %1. Films found in it: %2. Films read: "
                              "%3.")
            .arg(announced)
            .arg(found)
            .arg(read);
    };
    // Five films announced (Rows=6, rows=6) and a sixth film's line below them.
    QByteArray six = Saved(6);
    six = Replaced(Replaced(six, "\r\nRows=7\r\n", "\r\nRows=6\r\n"), "\r\nrows=7\r\n",
                   "\r\nrows=6\r\n");
    const Case cases[] = {
        // Cut right after a row's key: that film is lost, wherever it stands.
        {"cut after the last row's key", cutAfter(three, "row:3="),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        {"cut after a middle row's key", cutAfter(three, "row:2="),
         NotRead(2) + Counts("3", 1) + kKept, Names(1, 1)},
        {"cut inside the last row's key", cutAfter(three, "row:3"),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        {"cut after the last row's Id", cutAfter(three, "row:3=3"),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        {"cut after the last film's name", cutAfter(three, "row:3=3\tNoite Ação 3"),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        {"LF line ends, cut after the last row's key", cutAfter(lineEnds(three, "\n"), "row:3="),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        {"CR line ends, cut after the last row's key", cutAfter(lineEnds(three, "\r"), "row:3="),
         NotRead(1) + Counts("3", 2) + kKept, Names(1, 2)},
        // Cut in the last cell: the film is read, and its cover may be cut.
        {"cut in the last cover", cutAfter(three, "/capas/capa 3"), kAllRead + lastCut + kKept,
         Names(1, 3)},
        {"cut before the last line end", three.chopped(2), kAllRead + lastCut + kKept, Names(1, 3)},
        {"LF line ends, cut before the last one", lineEnds(three, "\n").chopped(1),
         kAllRead + lastCut + kKept, Names(1, 3)},
        // Only the last line end's LF is gone: every film is whole.
        {"cut between the last CR and LF", three.chopped(1), {}, Names(1, 3)},
        // The counts missing or damaged beside the cut.
        {"no counts, cut after the last row's key", cutAfter(counts(three, "", ""), "row:3="),
         NotRead(1) + found("no count", 3, 2) + kKept, Names(1, 2)},
        {"no Data count, cut after the last row's key", cutAfter(counts(three, "4", ""), "row:3="),
         NotRead(1) + Counts("3 in one place, no count in another", 2) + kKept, Names(1, 2)},
        {"counts of fewer rows, cut after the last row's key",
         cutAfter(counts(three, "2", "2"), "row:3="), NotRead(1) + found("1", 3, 2) + kKept,
         Names(1, 2)},
        // Rows of no film past the counts are not taken from them.
        {"a row of spaces past both counts", three + "row:4=   \r\n",
         kAllRead + Counts("3", 3) + kSpaceRow + kKept, Names(1, 3)},
        {"an empty row past both counts", three + "row:4=\r\n", kAllRead + Counts("3", 3) + kKept,
         Names(1, 3)},
        {"rows of spaces counted by one count only",
         counts(three, "4", "6") + "row:4=   \r\nrow:5=   \r\n",
         kAllRead + Counts("3", 3) + spaceRows + kKept, Names(1, 3)},
        {"rows of spaces counted by the other count only",
         counts(three, "6", "4") + "row:4=   \r\nrow:5=   \r\n",
         kAllRead + Counts("3", 3) + spaceRows + kKept, Names(1, 3)},
        {"rows of spaces inside both counts",
         counts(three, "6", "6") + "row:4=   \r\nrow:5=   \r\n", kAllRead + spaceRows + kKept,
         Names(1, 3)},
        // A film's line past the counts that cannot be read.
        {"a sixth film cut off by the file's end past a count of five",
         cutAfter(six, "row:6=6\tNoite"), NotRead(1) + found("5", 6, 5) + kKept, Names(1, 5)},
        {"a sixth film cut off, its line end kept, past a count of five",
         cutAfter(six, "row:6=6\tNoite") + "\r\n", NotRead(1) + found("5", 6, 5) + kKept,
         Names(1, 5)},
    };
    for (const Case &c : cases)
        Check(c);
}

// A film's line cut by line breaks into pieces that look like rows, the
// same ones again and again: the pieces are no films, so none stood twice.
TEST(DamagedCatalogue, PiecesOfAFilmsLineThatRepeatAreNoFilmsStandingTwice)
{
    const QString pieces = QStringLiteral(" row:4=x row:3=y").repeated(4);
    const QByteArray inName = Saved(2, [&](int n, Registo_Filme &f) {
        if (n == 2)
            f.Nome = "Beta" + pieces;
    });
    const QByteArray inCover = Saved(2, [&](int n, Registo_Filme &f) {
        if (n == 2)
            f.Capa = "/capas/beta" + pieces;
    });
    const Case cases[] = {
        {"in a name", QByteArray(inName).replace(" row:", "\nrow:"),
         NotRead(1) + Counts("2", 1) + kKept, Names(1, 1)},
        {"in the last cell", QByteArray(inCover).replace(" row:", "\nrow:"), kAllRead + kKept,
         Names(1, 2)},
    };
    for (const Case &c : cases)
        Check(c);
}
