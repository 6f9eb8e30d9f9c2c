#include "library/Catalogue.h"
#include "library/Drops/FilmDrops.h"
#include "library/FilmCatalogue.h"
#include "platform/Grid/FlexGrid.h"
#include "tests/support/TempProgramFolder.h"

#include "foundation/Module_Geral.h"

#include <gtest/gtest.h>

using namespace library;

namespace {

// A catalogue whose master holds films with the given Ids (category "Drama"
// for odd Ids, "Comedy" for even ones) and a view showing one category; its
// saves (never loaded, it writes nothing) are counted through its host.
struct Catalogue
{
    FilmCatalogue films;
    platform::FlexGrid &master = films.master();
    platform::FlexGrid view;
    int saves = 0;
    int rebuilds = 0;
    int syncs = 0;
    QStringList messages;
    QStringList changedCovers;
    // What the drops tell is counted and noted.
    FilmDrops drops{films};

    explicit Catalogue(const QList<int> &ids)
    {
        QObject::connect(&drops, &FilmDrops::filmsAdded, [this] { ++rebuilds; });
        QObject::connect(&drops, &FilmDrops::selectionMoved, [this] { ++syncs; });
        QObject::connect(&drops, &FilmDrops::coverChanged,
                         [this](const QString &path) { changedCovers << path; });
        QObject::connect(
            &drops, &FilmDrops::message,
            [this](const QString &kind, const QString &text) { messages << kind + ": " + text; });
        QObject::connect(&films, &FilmCatalogue::filmsChanged, [this] { ++saves; });
        films.setView(&view);
        master.setRows(1);
        catalogue::shapeGrid(master);
        for (int id : ids) {
            const int r = master.Rows();
            master.setRows(r + 1);
            master.setRowTexts(r, {QString::number(id), QStringLiteral("Film %1").arg(id),
                                   id % 2 ? "Drama" : "Comedy", "Filme", "3", "", "",
                                   QStringLiteral("/v/%1.avi").arg(id), ""});
        }
        catalogue::shapeGrid(master);
        catalogue::showAll(master, view);
    }
};

} // namespace

TEST(FilmDropsTest, NamesAndCoverExtensions)
{
    const std::pair<const char *, const char *> names[] = {
        {"/films/Alien.avi", "Alien"}, {"/films/my.film.v2.mkv", "my.film.v2"},
        {"/films/README", "README"},   {"/films/Season 1/", "Season 1"},
        {"/films/.hidden", ".hidden"}, {"C:\\Films\\Old.AVI", "Old"},
    };
    for (const auto &[path, name] : names)
        EXPECT_EQ(filmNameFromPath(path), QString::fromUtf8(name)) << path;

    const std::pair<const char *, bool> covers[] = {
        {"/c/a.jpg", true},     {"/c/a.JPG", true},  {"/c/a.Bmp", true},
        {"/c/a.jpeg", false},   {"/c/a.png", false}, {"/c/a.gif", false},
        {"/c/photojpg", false}, {"/c.jpg/a", false}, {"/c/a.jpg.png", false},
    };
    for (const auto &[path, accepted] : covers)
        EXPECT_EQ(isCoverPicture(path), accepted) << path;

    // A name with a TAB or a line break cannot break the catalogue's rows.
    const QStringList cells = filmFromFile(7, "/f/bad\tname\n.avi");
    EXPECT_FALSE(cells.at(1).contains('\t'));
    EXPECT_FALSE(cells.at(1).contains('\n'));
}

// Dropped files become films at the end of the master and of whatever the
// view shows, with Ids after the highest (not after the last row, which
// would repeat an Id after deletions); the selected film stays selected.
TEST(FilmDropsTest, DroppedFilesBecomeFilmsWithFreshIds)
{
    Catalogue c({1, 2, 9, 4, 5});
    catalogue::filterCategory(c.master, c.view, "Drama"); // Ids 1, 9, 5
    c.view.select(2, 0, 2, 8);                            // film 9
    c.drops.dropFilms({"/in/a.avi", "/in/b.clip.mp4", "/in/notes.txt"});

    ASSERT_EQ(catalogue::filmCount(c.master), 8);
    ASSERT_EQ(catalogue::filmCount(c.view), 6);
    const QStringList expected[] = {
        {"10", "a", "Another", "Filme", "0", "", "", "/in/a.avi", ""},
        {"11", "b.clip", "Another", "Filme", "0", "", "", "/in/b.clip.mp4", ""},
        {"12", "notes", "Another", "Filme", "0", "", "", "/in/notes.txt", ""},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.master.rowTexts(6 + i), expected[i]);
        EXPECT_EQ(c.view.rowTexts(4 + i), expected[i]);
    }
    EXPECT_EQ(c.master.TextMatrix(3, 1), "Film 9"); // nothing else changed
    EXPECT_EQ(c.view.Row(), 2);
    EXPECT_EQ(c.view.ColSel(), 8);
    EXPECT_EQ(c.master.Row(), 3);
    EXPECT_EQ(c.rebuilds, 1);
    EXPECT_EQ(c.saves, 1);

    // An empty catalogue starts at Id 1.
    Catalogue empty({});
    empty.drops.dropFilms({"/in/first.avi"});
    EXPECT_EQ(empty.master.TextMatrix(1, 0), "1");
    EXPECT_EQ(empty.view.TextMatrix(1, 1), "first");
}

// At the capacity the films that fit are added and saved, and the user is
// told that the rest were refused; a drop on a full catalogue adds and saves
// nothing but still says so, never silently.
TEST(FilmDropsTest, DropsBeyondTheCapacityAreRefusedWithTheMessage)
{
    TempProgramFolder folder;
    folder.write("Languages/English.lng",
                 "[Message]\r\nError_Library_Full=The library is full\r\n");
    Module_Geral::Caminho_Idioma = folder.file("Languages/English.lng");

    QList<int> ids;
    for (int i = 1; i <= catalogue::kMaxFilms - 1; ++i)
        ids << i;
    Catalogue c(ids);
    c.drops.dropFilms({"/in/a.avi", "/in/b.avi", "/in/c.avi"});
    EXPECT_EQ(catalogue::filmCount(c.master), catalogue::kMaxFilms);
    EXPECT_EQ(c.master.TextMatrix(catalogue::kMaxFilms, 1), "a");
    EXPECT_EQ(c.saves, 1);
    EXPECT_EQ(c.messages, QStringList{"Error: The library is full"});

    c.saves = 0;
    c.messages.clear();
    c.drops.dropFilms({"/in/d.avi"});
    EXPECT_EQ(catalogue::filmCount(c.master), catalogue::kMaxFilms);
    EXPECT_EQ(c.saves, 0);
    EXPECT_EQ(c.messages, QStringList{"Error: The library is full"});

    // A drop that fits says nothing.
    Catalogue roomy({1});
    roomy.drops.dropFilms({"/in/e.avi"});
    EXPECT_TRUE(roomy.messages.isEmpty());
}

// A picture dropped on the third tile of a filtered view becomes the cover
// of that view's third film, in the view and in its master row, and that
// film becomes the selected one; files of other kinds are refused one by
// one with the message, and the others of the drop are still taken.
TEST(FilmDropsTest, CoverDropsOnTilesAndOnThePanel)
{
    TempProgramFolder folder;
    Module_Geral::programFolder() = platform::ProgramFolder(folder.path());
    Module_Geral::Caminho_Idioma = folder.file("Languages/English.lng");

    Catalogue c({1, 2, 3, 4, 5, 6});
    catalogue::filterCategory(c.master, c.view, "Comedy"); // Ids 2, 4, 6
    c.view.select(1, 0, 1, 8);
    c.drops.dropCoverOnTile(2, {"/p/one.png", "/p/cover.JPG"});

    EXPECT_EQ(c.messages.size(), 1);
    EXPECT_TRUE(c.messages.value(0).startsWith("Error: ")) << c.messages.value(0).toStdString();
    EXPECT_GT(c.messages.value(0).size(), 12);
    EXPECT_EQ(c.view.TextMatrix(3, 8), "/p/cover.JPG");
    EXPECT_EQ(c.master.TextMatrix(6, 8), "/p/cover.JPG");
    EXPECT_EQ(c.master.TextMatrix(2, 8), "");
    EXPECT_EQ(c.view.Row(), 3);
    EXPECT_EQ(c.master.Row(), 6);
    EXPECT_EQ(c.saves, 1);
    EXPECT_EQ(c.changedCovers, QStringList{"/p/cover.JPG"});

    // On the cover panel: the selected film's cover; each accepted picture
    // is saved at once and the last one stays.
    c.saves = 0;
    c.view.select(1, 0, 1, 8); // film 2
    c.drops.dropCoverOnPanel({"/p/a.jpg", "/p/b.bmp"});
    EXPECT_EQ(c.master.TextMatrix(2, 8), "/p/b.bmp");
    EXPECT_EQ(c.view.TextMatrix(1, 8), "/p/b.bmp");
    EXPECT_EQ(c.saves, 2);

    // A tile's film takes its cover even while the list selects no film.
    c.view.select(0, 0, 0, 8);
    c.drops.dropCoverOnTile(0, {"/p/first.jpg"});
    EXPECT_EQ(c.master.TextMatrix(2, 8), "/p/first.jpg");
    EXPECT_EQ(c.view.Row(), 1);

    // With no film in the view a cover drop does nothing at all.
    Catalogue empty({});
    empty.drops.dropCoverOnTile(0, {"/p/a.jpg"});
    empty.drops.dropCoverOnPanel({"/p/a.jpg", "/p/x.png"});
    EXPECT_EQ(empty.saves, 0);
    EXPECT_TRUE(empty.messages.isEmpty());
}

// A path holding a TAB or a line break (LF, CR, CR LF, U+2028) cannot stand
// in a cell of the catalogue file as it is: cleaned, it would name another
// file after a restart. Dropped as a film or as a cover it is refused, with
// a message naming the file and the cause; the other files of the drop are
// taken.
TEST(FilmDropsTest, PathsTheCatalogueCannotHoldAreRefusedWithTheirNames)
{
    TempProgramFolder folder;
    Module_Geral::programFolder() = platform::ProgramFolder(folder.path());
    Module_Geral::Caminho_Idioma = folder.file("Languages/English.lng");
    const auto refused = [](const QString &path) {
        return "Error: The file " + path +
               " cannot be kept in the catalogue: its name holds a TAB or a line break, which "
               "the catalogue file cannot store. Rename the file and try again.";
    };
    const auto column = [](const platform::FlexGrid &grid, int c) {
        QStringList cells;
        for (int r = 1; r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, c);
        return cells;
    };
    const char *breaks[] = {"\t", "\n", "\r", "\r\n", "\u2028"};
    for (const char *cut : breaks) {
        const QString film = QStringLiteral("/in/a%1b.avi").arg(QString::fromUtf8(cut));
        const QString cover = QStringLiteral("/p/a%1b.jpg").arg(QString::fromUtf8(cut));
        SCOPED_TRACE(QString(cut).toUtf8().toPercentEncoding().toStdString());

        Catalogue c({1});
        c.drops.dropFilms({film});
        EXPECT_EQ(catalogue::filmCount(c.master), 1);
        EXPECT_EQ(c.saves, 0);
        EXPECT_EQ(c.messages, QStringList{refused(film)});

        c.messages.clear();
        c.drops.dropFilms({"/in/c.avi", film, "/in/d.avi"});
        EXPECT_EQ(column(c.master, catalogue::ColVideo),
                  QStringList({"/v/1.avi", "/in/c.avi", "/in/d.avi"}));
        EXPECT_EQ(c.messages, QStringList{refused(film)});

        c.messages.clear();
        c.saves = 0;
        c.drops.dropCoverOnTile(0, {cover, "/p/good.jpg"});
        c.view.select(2, 0, 2, 8);
        c.drops.dropCoverOnPanel({cover});
        EXPECT_EQ(column(c.master, catalogue::ColCover), QStringList({"/p/good.jpg", "", ""}));
        EXPECT_EQ(c.messages, QStringList({refused(cover), refused(cover)}));
        EXPECT_EQ(c.saves, 1);
    }

    // Several at once: how many, and the first.
    Catalogue c({});
    c.drops.dropFilms({"/in/a\tb.avi", "/in/c\nd.avi"});
    EXPECT_EQ(catalogue::filmCount(c.master), 0);
    EXPECT_EQ(
        c.messages,
        QStringList{"Error: 2 files cannot be kept in the catalogue, among them /in/a\tb.avi: "
                    "their names hold a TAB or a line break, which the catalogue file cannot "
                    "store. Rename them and try again."});
}
