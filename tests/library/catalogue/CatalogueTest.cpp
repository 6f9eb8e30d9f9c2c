#include "tests/library/catalogue/Fixtures.h"

#include "foundation/Class_Ini.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>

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

// The older program's file: Id gaps, a repeated Id and a blank row.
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
    EXPECT_EQ(report.idsRenumbered, 1);
    EXPECT_EQ(Cells(master, ColName), QStringList({"Cidade de Deus", "O Auto da Compadecida",
                                                   "Les Misérables", "Amélie", "Tropa de Elite"}));
    // The second film with Id 4 gets one past the highest Id (7).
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
}

// A file that holds films the load cannot read is a failed load: saving
// over it would lose them. Rows that were blank in the file are no loss.
TEST(CatalogueLoad, DamagedFilesFailUnlessOnlyBlankRowsWereLeftOut)
{
    struct Case
    {
        const char *name;
        QByteArray from, to;
        LoadResult expected;
    };
    const Case cases[] = {
        {"rows not a number", "rows=7", "rows=seven", LoadResult::Failed},
        {"a film row of eight cells", "\tC:\\Filmes\\Auto.avi\t\r\n", "\tC:\\Filmes\\Auto.avi\r\n",
         LoadResult::Failed},
        {"no Data section", "[Data]", "[Dados]", LoadResult::Failed},
        {"a line that stops the parse", "[Data]", "[\r\n[Data]", LoadResult::Failed},
        {"a blank row only", "row:2=2\tO Auto", "row:2=\r\nx=2\tO Auto", LoadResult::Loaded},
    };
    QuietIniBoxes boxes;
    const QByteArray original = ReadAll(DataFile("older_library.ini"));
    for (const Case &c : cases) {
        TempProgramFolder folder;
        QByteArray bytes = original;
        ASSERT_TRUE(bytes.contains(c.from)) << c.name;
        bytes.replace(c.from, c.to);
        folder.write("Data/Library.ini", bytes);
        FlexGrid master;
        EXPECT_EQ(load(master, folder.file("Data/Library.ini")).result, c.expected) << c.name;
    }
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
    EXPECT_EQ(report.idsRenumbered, 3);
    EXPECT_EQ(Cells(master, ColId), QStringList({"3", "8", "9", "10", "7"}));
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

TEST(CatalogueSave, AFailedWriteOrRemovalSaysSo)
{
    TempProgramFolder folder;
    // A folder in the file's place can be neither written over nor removed.
    const QString file = folder.file("Data/Library.ini");
    QDir().mkpath(file + "/inside");
    FlexGrid master;
    Fill(master, {Film("1", "Alpha", "Drama")});
    EXPECT_EQ(save(master, file, true), SaveResult::Failed);
    master.setRows(1);
    EXPECT_EQ(save(master, file, true), SaveResult::Failed);
    EXPECT_TRUE(QFileInfo(file).isDir());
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
