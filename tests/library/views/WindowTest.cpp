#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageKeys.h"
#include "foundation/LanguageText.h"
#include "foundation/MessageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "library/Icons/TileStrip.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"
#include "platform/System/ProgramClock.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/FolderAnswer.h"
#include "tests/support/Hang.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/HeldHttpServer.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/RequiredCases.h"
#include "tests/support/StuckDecoder.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TurnedJpeg.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// The real main window in a temporary program folder, on the icon view.
struct Window : testing::Test
{
    TempProgramFolder folder;
    std::unique_ptr<Form_Principal> w;
    QStringList messages;

    void SetUp() override
    {
        folder.write("Options/Properties.ini",
                     "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=1\n"
                     "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
        start();
    }
    // Opens the window on the folder (again: the next run of the program).
    void start()
    {
        w.reset();
        w = test_support::OpenMainWindow(folder.path(), test_support::RecordMessagesIn(messages),
                                         {1000, 700});
        w->Icon_Visao_Click(1);
    }
    void TearDown() override { DialogProvider::setCurrent(nullptr); }

    // A file manager offers a move; the window takes a copy.
    static void drop(QWidget *target, QPoint at, const QStringList &files)
    {
        EXPECT_EQ(test_support::dropFiles(target, at, files, Qt::CopyAction | Qt::MoveAction,
                                          Qt::MoveAction),
                  Qt::CopyAction);
    }
    int films() const { return catalogue::filmCount(test_support::MasterOf(*w)); }
    library::TileStrip *icons() const { return test_support::IconTiles(*w); }

    // Runs `open`, which is to bring up the folder import: the import window
    // is answered with `tree` as its folder and its walk started. True when
    // an import window was shown; returns once it has closed.
    static bool importThrough(const QString &tree, const std::function<void()> &open)
    {
        DialogProvider::setCurrent(std::make_shared<test_support::FolderAnswer>(tree));
        bool shown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<Form_Adicionar_Pasta *>(top)) {
                    shown = dialog->isVisible();
                    EXPECT_EQ(dialog->Pesquisar_pela_Extensao, "avi");
                    dialog->Botao_Pesquisar_Click();
                    QTest::mouseClick(dialog->Botao_Iniciar_Pesquisa, Qt::LeftButton);
                }
        });
        open();
        return shown;
    }

    // The colour at a fraction of a tile's cover, once the paints have had
    // the covers they asked for decoded.
    QRgb tilePixel(int tile, double x, double y) const
    {
        library::CoverCache &covers = icons()->covers();
        (void)icons()->grab();
        {
            const test_support::HangWatchdog watchdog("the covers' decodes never ended");
            covers.waitForDecodes();
        }
        QCoreApplication::processEvents();
        const QRect r = icons()->tileRect(tile);
        return icons()->grab().toImage().pixel(r.x() + int(r.width() * x),
                                               r.y() + int(r.height() * y));
    }
    // The colour at a fraction of the cover panel's picture.
    QRgb panelPixel(double x, double y) const
    {
        const QImage panel = w->findChild<QLabel *>("Imagem_Capa")->pixmap().toImage();
        return panel.pixel(int(panel.width() * x), int(panel.height() * y));
    }
    // Waits for the cover panel to show `colour` at a fraction of its
    // picture (covers are decoded off the window thread); false when it
    // hung.
    bool panelShows(double x, double y, QColor colour) const
    {
        return test_support::waitUntil(
            [&] { return test_support::NearColour(panelPixel(x, y), colour); });
    }
    // Waits for tile `tile` to show `colour` at a fraction of its cover.
    bool tileShows(int tile, double x, double y, QColor colour) const
    {
        return test_support::waitUntil(
            [&] { return test_support::NearColour(tilePixel(tile, x, y), colour); });
    }
};

// Writes a one-colour JPEG at `path` whose modification time is `age`
// seconds from now, so that two writes in one second still differ.
void writeCover(const QString &path, QColor colour, int age)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(age),
                                 QFileDevice::FileModificationTime));
}

} // namespace

// Files dropped on the empty icon page become films with Ids from 1; the
// empty texts give way to tiles, and the catalogue file is written.
TEST_F(Window, DroppedFilesBecomeTilesAndAreSaved)
{
    EXPECT_TRUE(test_support::Control(*w, "Label_Lista_Vazia(0)")->isVisible());
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300},
         {"/films/Alien.avi", "/films/Heat.1995.mkv"});
    ASSERT_EQ(films(), 2);
    EXPECT_EQ(test_support::MasterOf(*w).rowTexts(1).mid(0, 3),
              (QStringList{"1", "Alien", "Another"}));
    EXPECT_EQ(test_support::ListOf(*w)->cells().TextMatrix(2, 1), "Heat.1995");
    EXPECT_FALSE(test_support::Control(*w, "Label_Lista_Vazia(0)")->isVisible());
    EXPECT_EQ(icons()->count(), 2);
    EXPECT_TRUE(QFile::exists(folder.file("Data/Library.ini")));

    // More dropped on the tiles' background go after them.
    drop(icons(), {700, 20}, {"/films/Up.avi"});
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(3, 0), "3");
    EXPECT_EQ(icons()->count(), 3);

    // A click on the second tile selects its film in the list; a picture
    // dropped on the third becomes that film's cover.
    QTest::mouseClick(icons(), Qt::LeftButton, {}, icons()->tileRect(1).center());
    EXPECT_EQ(test_support::ListOf(*w)->cells().Row(), 2);
    EXPECT_EQ(
        test_support::Control(*test_support::Control(*w, "Frame_Icons"), "Contorno_Icon")->pos(),
        icons()->tileRect(1).topLeft());
    drop(icons(), icons()->tileRect(2).center(), {"/covers/up.jpg"});
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(3, 8), "/covers/up.jpg");
    EXPECT_EQ(test_support::ListOf(*w)->cells().Row(), 3);
    EXPECT_TRUE(messages.isEmpty());

    // What was saved reads back whole.
    platform::FlexGrid reread;
    catalogue::load(reread, folder.file("Data/Library.ini"));
    EXPECT_EQ(catalogue::filmCount(reread), 3);
    EXPECT_EQ(reread.TextMatrix(3, 8), "/covers/up.jpg");
}

// An icon view emptied after a long list (a search with no match, a clear)
// has no scroll bar, also after the window is resized.
TEST_F(Window, AnEmptiedIconViewHasNoScrollBarAfterAResize)
{
    QStringList files;
    for (int i = 0; i < 60; ++i)
        files << QStringLiteral("/films/Film %1.avi").arg(i);
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, files);
    ASSERT_EQ(films(), 60);
    ASSERT_TRUE(test_support::Control<QScrollBar>(*w, "Scroll_Lista_Icons")->isVisible());
    const struct
    {
        const char *how;
        std::function<void()> empty;
    } ways[] = {
        {"search with no match",
         [this] {
             w->findChild<QLineEdit *>("Text_Pesquisa")->setText(QStringLiteral("no such film"));
             QTest::mouseClick(w->findChild<QWidget *>("Image_Lupa"), Qt::LeftButton, {}, {4, 4});
         }},
        {"clear", [this] { test_support::LibraryOf(*w).Limpar_Campos(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        start(); // a fresh window on the long list
        ASSERT_TRUE(test_support::Control<QScrollBar>(*w, "Scroll_Lista_Icons")->isVisible());
        way.empty();
        EXPECT_FALSE(test_support::Control<QScrollBar>(*w, "Scroll_Lista_Icons")->isVisible());
        for (QSize size : {QSize(1010, 720), QSize(900, 650)}) {
            w->resize(size);
            QCoreApplication::processEvents();
            EXPECT_FALSE(test_support::Control<QScrollBar>(*w, "Scroll_Lista_Icons")->isVisible())
                << size.width();
        }
        w->Icon_Visao_Click(2);
        w->resize(1000, 700);
        QCoreApplication::processEvents();
        EXPECT_FALSE(test_support::Control<QScrollBar>(*w, "Scroll_Frame_Galeria")->isVisible());
    }
}

// The Add Folder button opens the import window modally; its import lands in
// the window's catalogue and views.
TEST_F(Window, AddFolderImportsIntoTheWindow)
{
    QTemporaryDir tree;
    for (const char *name : {"a.avi", "sub/b.AVI", "sub/c.txt"}) {
        QDir().mkpath(QFileInfo(tree.path() + "/" + name).path());
        QFile(tree.path() + "/" + name).open(QIODevice::WriteOnly);
    }
    EXPECT_TRUE(importThrough(tree.path(), [&] {
        test_support::Click(test_support::Control(*w, "Botao_Adicionar_Pasta"));
    }));
    ASSERT_EQ(films(), 2);
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(1, 1), "a");
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(2, 1), "b");
    EXPECT_EQ(icons()->count(), 2);
    EXPECT_EQ(test_support::GalleryTiles(*w)->count(), 2);
    EXPECT_TRUE(QFile::exists(folder.file("Data/Library.ini")));
}

// Started on the list view, with neither the icon view nor the gallery ever
// shown, the toolbar's Add Folder button opens the import and the list and
// the cover panel take drops; the views shown afterwards hold every film.
TEST_F(Window, AddFolderAndDropsWorkBeforeAnyTileViewWasShown)
{
    w.reset();
    folder.write("Options/Properties.ini",
                 "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=0\n"
                 "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
    w = test_support::OpenMainWindow(folder.path(), test_support::RecordMessagesIn(messages),
                                     {1000, 700});
    ASSERT_TRUE(test_support::Control(*w, "Frame_Centro")->isVisible());
    ASSERT_FALSE(test_support::Control(*w, "Frame_Icons")->isVisible());
    ASSERT_FALSE(test_support::Control(*w, "Frame_Galeria")->isVisible());

    QTemporaryDir tree;
    QFile(tree.path() + "/a.avi").open(QIODevice::WriteOnly);
    EXPECT_TRUE(importThrough(tree.path(), [&] {
        QTest::mouseClick(test_support::Button(*w, "Botao_Adicionar_Pasta"), Qt::LeftButton, {},
                          test_support::Button(*w, "Botao_Adicionar_Pasta")->rect().center());
    })) << "no import window opened";
    ASSERT_EQ(films(), 1);

    drop(test_support::ListOf(*w)->viewport(), {20, 40}, {"/films/b.avi"});
    ASSERT_EQ(films(), 2);
    test_support::ListOf(*w)->cells().select(2, 0, 2, 8);
    drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {"/covers/b.jpg"});
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(2, 8), "/covers/b.jpg");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    w->Icon_Visao_Click(1);
    EXPECT_EQ(icons()->count(), 2);
    w->Icon_Visao_Click(2);
    EXPECT_EQ(test_support::GalleryTiles(*w)->count(), 2);
}

// The list takes dropped files as films (its own grid handler never sees the
// drop), and the cover panel takes a picture for the selected film.
TEST_F(Window, ListAndCoverPanelTakeDropsAsCopies)
{
    w->Icon_Visao_Click(0);
    drop(test_support::ListOf(*w)->viewport(), {20, 40}, {"/films/a.avi", "/films/b.avi"});
    ASSERT_EQ(films(), 2);
    EXPECT_EQ(test_support::ListOf(*w)->cells().TextMatrix(2, 7), "/films/b.avi");
    test_support::ListOf(*w)->cells().select(2, 0, 2, 8);
    drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {"/covers/b.bmp", "/covers/b.gif"});
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(2, 8), "/covers/b.bmp");
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(1, 8), "");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error: "));
}

// After a film whose Id is the largest a cell holds (18 digits), dropped
// and imported films take the lowest Ids no film holds, each its own, and
// the next start finds the catalogue clean.
TEST_F(Window, DroppedAndImportedFilmsAfterTheLargestIdKeepIdsOfTheirOwn)
{
    platform::FlexGrid films;
    catalogue::shapeGrid(films);
    films.setRows(3);
    films.setRowTexts(0, {"Id", "Name", "Category", "Type", "Rating", "", "", "", ""});
    films.setRowTexts(1, {"999999999999999999", "Last", "Drama", "Filme", "0", "", "", "", ""});
    films.setRowTexts(2, {"2", "Second", "Drama", "Filme", "0", "", "", "", ""});
    ASSERT_EQ(catalogue::save(films, folder.file("Data/Library.ini"), true),
              catalogue::SaveResult::Written);
    start();
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, {"/films/a.avi", "/films/b.avi"});
    QTemporaryDir tree;
    QFile(tree.path() + "/c.avi").open(QIODevice::WriteOnly);
    EXPECT_TRUE(importThrough(tree.path(), [&] {
        test_support::Click(test_support::Control(*w, "Botao_Adicionar_Pasta"));
    }));
    const auto ids = [this] {
        QStringList cells;
        for (int r = 1; r < test_support::MasterOf(*w).Rows(); ++r)
            cells << test_support::MasterOf(*w).TextMatrix(r, catalogue::ColId);
        return cells;
    };
    const QStringList expected = {"999999999999999999", "2", "1", "3", "4"};
    EXPECT_EQ(ids(), expected);
    start();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(ids(), expected);
}

// A file whose path holds a TAB or a line break, dropped as a film on the
// list or a view, as a cover on the panel or a tile, or found by the folder
// import, is refused with a message naming it and the cause: stored, its
// path would come back after a restart as the name of another file. The
// other files of the drop or the import are taken.
TEST_F(Window, PathsTheCatalogueCannotHoldAreRefusedWithAMessage)
{
    const auto refused = [](const QString &path) {
        return "Error: The file " + path +
               " cannot be kept in the catalogue: its name holds a TAB or a line break, which "
               "the catalogue file cannot store. Rename the file and try again.";
    };
    const auto video = [this](int row) {
        return test_support::MasterOf(*w).TextMatrix(row, catalogue::ColVideo);
    };
    const auto cover = [this](int row) {
        return test_support::MasterOf(*w).TextMatrix(row, catalogue::ColCover);
    };
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300},
         {"/films/a\tb.avi", "/films/good.avi"});
    EXPECT_EQ(messages, QStringList{refused("/films/a\tb.avi")});
    ASSERT_EQ(films(), 1);
    EXPECT_EQ(video(1), "/films/good.avi");

    messages.clear();
    drop(icons(), icons()->tileRect(0).center(), {"/covers/a\u2028b.jpg"});
    EXPECT_EQ(messages, QStringList{refused("/covers/a\u2028b.jpg")});
    EXPECT_EQ(cover(1), "");

    w->Icon_Visao_Click(0);
    messages.clear();
    drop(test_support::ListOf(*w)->viewport(), {20, 40}, {"/films/c\rd.avi", "/films/e\nf.avi"});
    EXPECT_EQ(messages, QStringList{"Error: 2 files cannot be kept in the catalogue, among them "
                                    "/films/c\rd.avi: their names hold a TAB or a line break, "
                                    "which the catalogue file cannot store. Rename them and try "
                                    "again."});
    EXPECT_EQ(films(), 1);
    test_support::ListOf(*w)->cells().select(1, 0, 1, 8);
    messages.clear();
    drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {"/covers/c\r\nd.jpg"});
    EXPECT_EQ(messages, QStringList{refused("/covers/c\r\nd.jpg")});
    EXPECT_EQ(cover(1), "");

    // The folder import finds files of such names on the disk.
    QTemporaryDir tree;
    for (const QString &name :
         {QString("tab\tname.avi"), QString("line\nbreak.avi"), QString("plain.avi")})
        ASSERT_TRUE(QFile(tree.path() + "/" + name).open(QIODevice::WriteOnly));
    messages.clear();
    EXPECT_TRUE(importThrough(tree.path(), [&] {
        test_support::Click(test_support::Control(*w, "Botao_Adicionar_Pasta"));
    }));
    ASSERT_EQ(films(), 2);
    EXPECT_EQ(video(2), tree.path() + "/plain.avi");
    EXPECT_EQ(messages, QStringList{"Error: 2 files cannot be kept in the catalogue, among them " +
                                    tree.path() +
                                    "/line\nbreak.avi: their names hold a TAB or a line break, "
                                    "which the catalogue file cannot store. Rename them and try "
                                    "again."});

    // What was taken names the same files after a restart.
    messages.clear();
    start();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_EQ(films(), 2);
    EXPECT_EQ(video(1), "/films/good.avi");
    EXPECT_EQ(video(2), tree.path() + "/plain.avi");
}

// Dropped and imported films, and a dropped cover, survive a restart: the
// next run shows them as tiles, and the outline follows the list's
// selection.
TEST_F(Window, FilmsSurviveARestart)
{
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300},
         {"/films/a.avi", "/films/b.avi", "/films/c.avi"});
    drop(icons(), icons()->tileRect(1).center(), {"/covers/b.jpg"});
    start();
    ASSERT_EQ(films(), 3);
    EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(2, 8), "/covers/b.jpg");
    EXPECT_EQ(icons()->count(), 3);
    EXPECT_EQ(test_support::GalleryTiles(*w)->count(), 3);
    EXPECT_EQ(icons()->captionText(2), "c");
    test_support::ListOf(*w)->cells().select(3, 0, 3, 8);
    EXPECT_EQ(
        test_support::Control(*test_support::Control(*w, "Frame_Icons"), "Contorno_Icon")->pos(),
        icons()->tileRect(2).topLeft());
    EXPECT_EQ(
        test_support::Control(*test_support::Control(*w, "Frame_Galeria"), "Contorno_Cover_Art")
            ->x(),
        test_support::GalleryTiles(*w)->tileRect(2).left());
}

// A phone photo stored on its side with a rotation flag shows upright both
// on its tile and in the cover panel.
TEST_F(Window, TurnedPhotoShowsUprightOnItsTileAndInThePanel)
{
    using test_support::NearColour;
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test_support::TurnedJpeg({160, 80}));
    file.close();
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, {"/films/a.avi"});
    drop(icons(), icons()->tileRect(0).center(), {photo});
    ASSERT_EQ(test_support::MasterOf(*w).TextMatrix(1, 8), photo);

    // Upright: red above, blue below (on its side it would be red left).
    EXPECT_TRUE(panelShows(0.75, 0.2, Qt::red)) << "hung";
    EXPECT_TRUE(NearColour(panelPixel(0.25, 0.8), Qt::blue));
    EXPECT_TRUE(tileShows(0, 0.75, 0.2, Qt::red)) << "hung";
    EXPECT_TRUE(NearColour(tilePixel(0, 0.25, 0.8), Qt::blue));
}

// A cover is known by its file, not only by its path: a picture dropped
// again under the same path shows at once in the panel and on the tile, and
// a picture changed on disk shows at the next selection and the next paint.
TEST_F(Window, CoversFollowTheirFileUnderTheSamePath)
{
    QTemporaryDir dir;
    const QString cover = dir.filePath("cover.jpg");
    writeCover(cover, Qt::red, 0);
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, {"/films/a.avi", "/films/b.avi"});
    drop(icons(), icons()->tileRect(0).center(), {cover});
    EXPECT_TRUE(panelShows(0.5, 0.5, Qt::red)) << "hung";
    EXPECT_TRUE(tileShows(0, 0.5, 0.5, Qt::red)) << "hung";

    writeCover(cover, Qt::blue, 10);
    drop(icons(), icons()->tileRect(0).center(), {cover});
    EXPECT_TRUE(panelShows(0.5, 0.5, Qt::blue)) << "hung";
    EXPECT_TRUE(tileShows(0, 0.5, 0.5, Qt::blue)) << "hung";

    // Edited by another program while shown: a click on the film in the
    // list and the tile painted again show the new picture, without a
    // restart.
    writeCover(cover, Qt::green, 20);
    w->Icon_Visao_Click(0);
    QTest::mouseClick(test_support::ListOf(*w)->viewport(), Qt::LeftButton, {},
                      test_support::ListOf(*w)->cellRect(1, 1).center());
    w->Icon_Visao_Click(1);
    ASSERT_EQ(test_support::ListOf(*w)->cells().Row(), 1);
    EXPECT_TRUE(panelShows(0.5, 0.5, Qt::green)) << "hung";
    EXPECT_TRUE(tileShows(0, 0.5, 0.5, Qt::green)) << "hung";
}

// Web covers whose server holds every answer never hold back the local
// covers after them, in either tile view: twelve web covers, then six local
// ones. The local covers are painted while the server still holds the web
// covers (the program clock stands still, so no download ends by its
// time-out meanwhile); once the server answers, the web covers follow. The
// gallery shows a few covers at a time and is scrolled to its end and back,
// as a user looks through it.
TEST_F(Window, LocalCoversShowWhileTheServerHoldsTheWebCovers)
{
    QTemporaryDir dir;
    const QByteArray green = test_support::flatJpeg({64, 64}, Qt::green);
    QStringList locals;
    for (int i = 0; i < 6; ++i) {
        locals << dir.filePath(QStringLiteral("local%1.jpg").arg(i));
        writeCover(locals.last(), Qt::red, 0);
    }
    for (const int view : {1, 2}) {
        SCOPED_TRACE(view == 1 ? "icons" : "gallery");
        const platform::ManualClock clock;
        test_support::HeldHttpServer server([&](const QByteArray &) { return green; });
        ASSERT_TRUE(server.listening());
        platform::FlexGrid films;
        catalogue::shapeGrid(films);
        films.setRows(19);
        for (int i = 0; i < 18; ++i) {
            const QString cover =
                i < 12 ? server.url(QStringLiteral("/cover%1.jpg").arg(i)) : locals[i - 12];
            films.setRowTexts(i + 1, {QString::number(i + 1), QStringLiteral("Film %1").arg(i),
                                      "Drama", "Filme", "3", "", "", "/films/a.avi", cover});
        }
        ASSERT_EQ(catalogue::save(films, folder.file("Data/Library.ini"), true),
                  catalogue::SaveResult::Written);
        start();
        w->Icon_Visao_Click(view);
        library::TileStrip *strip = view == 1 ? icons() : test_support::GalleryTiles(*w);
        auto *bar = test_support::Control<QScrollBar>(*w, view == 1 ? "Scroll_Lista_Icons"
                                                                    : "Scroll_Frame_Galeria");
        // The web covers in view are asked for first, and held.
        ASSERT_TRUE(test_support::waitUntil([&] {
            (void)strip->grab();
            return server.held() > 0;
        })) << "hung: no web cover was asked for";
        // Every page painted on the way to the end, as a user scrolls.
        while (view == 2 && bar->value() < bar->maximum()) {
            QTest::keyClick(bar, Qt::Key_PageDown);
            QCoreApplication::processEvents();
        }
        const auto shows = [&](int tile, QColor colour) {
            const QRect r = strip->tileRect(tile);
            return test_support::NearColour(
                strip->grab(r).toImage().pixel(r.width() / 2, r.height() / 2), colour);
        };
        // The local covers in view (all in the icon view, the last ones in
        // the gallery): those scrolled past are no longer wanted.
        QList<int> localsInView;
        const QRect seen = strip->visibleRegion().boundingRect();
        for (int tile = 12; tile < 18; ++tile)
            if (strip->tileRect(tile).intersects(seen))
                localsInView << tile;
        ASSERT_EQ(localsInView.size() == 6, view == 1) << localsInView.size();
        ASSERT_FALSE(localsInView.isEmpty());
        const auto localsShown = [&] {
            for (const int tile : localsInView)
                if (!shows(tile, Qt::red))
                    return false;
            return true;
        };
        ASSERT_TRUE(test_support::waitUntil(localsShown))
            << "hung: the local covers wait for the web covers";
        // The icon view's web covers are still on their way.
        if (view == 1) {
            EXPECT_GT(server.held(), 0);
        }
        for (int tile = 0; tile < 12; ++tile)
            EXPECT_FALSE(shows(tile, Qt::green)) << tile;

        server.release();
        while (view == 2 && bar->value() > 0) {
            QTest::keyClick(bar, Qt::Key_PageUp);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(test_support::waitUntil([&] { return shows(0, Qt::green); }))
            << "hung: the web cover never came";
        w.reset();
    }
}

// The view icons look pressed while held; on release only the current
// view's icon stays pressed, and a full click switches the view.
TEST_F(Window, ViewIconsLookPressedWhileHeld)
{
    const auto picture = [](const char *kind, int i) {
        return Form_Skin::instance().picture(QStringLiteral("%1(%2)").arg(kind).arg(i)).toImage();
    };
    const auto shows = [&](int i, const char *kind) {
        return test_support::ViewIcon(*w, i)->pixmap().toImage() == picture(kind, i);
    };
    ASSERT_NE(picture("Icon_Visao_Down", 2), picture("Icon_Visao_Normal", 2));
    ASSERT_TRUE(shows(1, "Icon_Visao_Down"));
    ASSERT_TRUE(shows(2, "Icon_Visao_Normal"));
    const QPoint outside(-5, -5);

    // Pressed, then released off the icon: no click, back to normal.
    QTest::mousePress(test_support::ViewIcon(*w, 2), Qt::LeftButton);
    EXPECT_TRUE(shows(2, "Icon_Visao_Down"));
    QTest::mouseRelease(test_support::ViewIcon(*w, 2), Qt::LeftButton, {}, outside);
    EXPECT_TRUE(shows(2, "Icon_Visao_Normal"));
    EXPECT_EQ(Form_Skin::instance().Text_Visualizacao, "1");

    // The current view's icon stays pressed after its release.
    QTest::mousePress(test_support::ViewIcon(*w, 1), Qt::LeftButton);
    QTest::mouseRelease(test_support::ViewIcon(*w, 1), Qt::LeftButton, {}, outside);
    EXPECT_TRUE(shows(1, "Icon_Visao_Down"));

    // A full click switches the view: the new icon pressed, the old normal.
    QTest::mouseClick(test_support::ViewIcon(*w, 2), Qt::LeftButton);
    EXPECT_EQ(Form_Skin::instance().Text_Visualizacao, "2");
    EXPECT_TRUE(shows(2, "Icon_Visao_Down"));
    EXPECT_TRUE(shows(1, "Icon_Visao_Normal"));
}

namespace {

// The most resident memory the process has held since resetPeakMemory, in
// kB; -1 where the system does not tell.
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

// The tip label a tile shows when asked for its tip, or none.
QLabel *tileTipLabel(QWidget *strip, QPoint at)
{
    QHelpEvent ask(QEvent::ToolTip, at, strip->mapToGlobal(at));
    QApplication::sendEvent(strip, &ask);
    for (QWidget *tip : QApplication::topLevelWidgets())
        if (tip->objectName() == QLatin1String("qtooltip_label") && tip->isVisible())
            return static_cast<QLabel *>(tip);
    return nullptr;
}

// The text a tile's tip shows when asked for one, as the reader sees it.
QString tileTip(QWidget *strip, QPoint at)
{
    const QLabel *tip = tileTipLabel(strip, at);
    if (!tip)
        return QString();
    const QString text = tip->text();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The width of the columns in which `widget` draws something in `box` that
// it does not draw when `showing` has set no text: what a text shows of
// itself, whatever lies behind it.
int inkWidth(QWidget *widget, QRect box, const std::function<void(const QString &)> &showing,
             const QString &text)
{
    showing(QString());
    const QImage without = widget->grab(box).toImage();
    showing(text);
    const QImage with = widget->grab(box).toImage();
    int left = with.width();
    int right = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

} // namespace

// A film whose name is 8 MB costs the window no more than a short name does:
// selecting it and leaving it again in each view, with every paint that
// follows and its tile's tip, lays out what the cells can show, never the
// whole name (which took hundreds of MB and a second each time).
TEST_F(Window, AnEightMegabyteNameCostsOnlyWhatItsCellsShow)
{
    const QString huge = QStringLiteral("Long name ").repeated(800 * 1024) + QStringLiteral("end");
    platform::FlexGrid films;
    catalogue::shapeGrid(films);
    films.setRows(4);
    films.setRowTexts(1, {"1", "Alpha", "Drama", "Filme", "3", "", "", "", ""});
    films.setRowTexts(2, {"2", huge, "Drama", "Filme", "3", "", "", "", ""});
    films.setRowTexts(3, {"3", "<i>Gamma</i>", "Drama", "Filme", "3", "", "", "", ""});
    ASSERT_EQ(catalogue::save(films, folder.file("Data/Library.ini"), true),
              catalogue::SaveResult::Written);
    films.setRows(1);
    start();
    ASSERT_EQ(test_support::ListOf(*w)->cells().TextMatrix(2, 1).size(), huge.size());
    w->repaint();
    if (!resetPeakMemory())
        QUORLEN_SKIP_UNLESS_REQUIRED("the system does not tell the memory a process held at most");
    const qint64 before = peakMemoryKb();

    QStringList tips;
    for (const int view : {1, 2, 0}) {
        w->Icon_Visao_Click(view);
        for (const int row : {2, 1, 2, 3}) {
            if (view == 0) {
                QWidget *list = test_support::ListOf(*w)->viewport();
                QTest::mouseClick(list, Qt::LeftButton, {},
                                  test_support::ListOf(*w)->cellRect(row, 1).center());
            } else {
                library::TileStrip *strip = view == 1 ? icons() : test_support::GalleryTiles(*w);
                const QPoint tile = strip->tileRect(row - 1).center();
                QTest::mouseClick(strip, Qt::LeftButton, {}, tile);
                tips << tileTip(strip, tile);
            }
            ASSERT_EQ(test_support::ListOf(*w)->cells().Row(), row);
            w->repaint(); // everything shown, painted again at once
        }
    }
    // The name itself takes 16 MB: work in proportion to it would take more.
    const qint64 grown = peakMemoryKb() - before;
    EXPECT_LT(grown, huge.size() * 2 / 1024) << grown << " kB more at the peak";
    ASSERT_EQ(tips.size(), 8);
    EXPECT_EQ(tips[1], "Alpha");
    EXPECT_EQ(tips[3], "<i>Gamma</i>"); // as written, not read as markup
    const int screenWidth = w->screen()->availableGeometry().width();
    for (const QString &tip : tips)
        EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(tip), screenWidth)
            << "a tip of " << tip.size() << " characters";
    EXPECT_TRUE(tips[0].startsWith("Long name Long name ")) << tips[0].left(40).toStdString();
}

// A film's name that looks like markup is drawn as the characters it holds
// in every view: its cell in the list, its caption under an icon and in the
// gallery take the width of those characters, as a name of the same widths
// that does not look like markup ('<' and '>' as '=', as wide in a text
// font), never that of the bold "x" markup would make of it.
TEST_F(Window, AMarkupLookingNameIsDrawnAsWritten)
{
    platform::FlexGrid films;
    catalogue::shapeGrid(films);
    films.setRows(3);
    films.setRowTexts(1, {"1", "Alpha", "Drama", "Filme", "3", "", "", "", ""});
    films.setRowTexts(2, {"2", "Beta", "Drama", "Filme", "3", "", "", "", ""});
    ASSERT_EQ(catalogue::save(films, folder.file("Data/Library.ini"), true),
              catalogue::SaveResult::Written);
    start();
    platform::FlexGrid &cells = test_support::ListOf(*w)->cells();
    const auto named = [&](const QString &name) { cells.setTextMatrix(2, 1, name); };
    const QString names[] = {"<b>x</b>", "<i>Tom</i> &amp; <u>Jerry</u>"};
    for (const int view : {0, 1, 2}) {
        w->Icon_Visao_Click(view);
        QWidget *widget = nullptr;
        QRect box;
        if (view == 0) {
            widget = test_support::ListOf(*w)->viewport();
            box = test_support::ListOf(*w)->cellRect(2, 1);
        } else {
            library::TileStrip *strip = view == 1 ? icons() : test_support::GalleryTiles(*w);
            widget = strip;
            box = strip->captionRect(1);
        }
        for (const QString &name : names) {
            SCOPED_TRACE(QStringLiteral("view %1: %2").arg(view).arg(name).toStdString());
            ASSERT_TRUE(Qt::mightBeRichText(name));
            QString twin = name;
            twin.replace('<', '=').replace('>', '=');
            ASSERT_FALSE(Qt::mightBeRichText(twin));
            const int shown = inkWidth(widget, box, named, name);
            const int plain = inkWidth(widget, box, named, twin);
            EXPECT_GT(plain, 20);
            EXPECT_NEAR(shown, plain, 3);
        }
    }
}

// A tile's tip is the film's name on one line, as written, in both tile
// views: a short name that looks like markup is not laid out in a narrow
// box broken inside its words, a long one is elided within the screen.
TEST_F(Window, ATileTipIsTheNameOnOneLineAsWritten)
{
    const QString markup = "<b>Bold</b> &amp; <i>italic</i> words, said the title";
    const QString spaced = "Tom  &  Jerry   in   Paris";
    const QString longer = "<i>" + QStringLiteral("a long name ").repeated(400) + "</i>";
    platform::FlexGrid films;
    catalogue::shapeGrid(films);
    films.setRows(4);
    films.setRowTexts(1, {"1", markup, "Drama", "Filme", "3", "", "", "", ""});
    films.setRowTexts(2, {"2", spaced, "Drama", "Filme", "3", "", "", "", ""});
    films.setRowTexts(3, {"3", longer, "Drama", "Filme", "3", "", "", "", ""});
    ASSERT_EQ(catalogue::save(films, folder.file("Data/Library.ini"), true),
              catalogue::SaveResult::Written);
    start();
    const int screenWidth = w->screen()->availableGeometry().width();
    for (const int view : {1, 2}) {
        w->Icon_Visao_Click(view);
        library::TileStrip *strip = view == 1 ? icons() : test_support::GalleryTiles(*w);
        for (const int tile : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("view %1, tile %2").arg(view).arg(tile).toStdString());
            const QPoint at = strip->tileRect(tile).center();
            const QString shown = tileTip(strip, at);
            if (tile == 2) {
                EXPECT_TRUE(shown.startsWith("<i>a long name a long name "));
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.right(20).toStdString();
            } else {
                EXPECT_EQ(shown, tile == 0 ? markup : spaced);
            }
            const QLabel *label = tileTipLabel(strip, at);
            ASSERT_NE(label, nullptr);
            const QFontMetrics metrics(label->font());
            EXPECT_LT(label->height(), 2 * metrics.lineSpacing()) << "more than one line";
            EXPECT_GE(label->width(), metrics.horizontalAdvance(shown));
            EXPECT_LE(label->width(), screenWidth);
        }
    }
    QToolTip::hideText();
}

namespace {

// Every hostile picture of the table as a file named as a cover is
// (".jpg": the drop takes BMP and JPEG names, the decoder reads what the
// bytes are).
QStringList writeHostileCovers(const QString &folder)
{
    QStringList paths;
    const QList<test_support::HostilePicture> &table = test_support::hostilePictures();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString path = QStringLiteral("%1/hostile%2.jpg").arg(folder).arg(i);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(table[i].bytes) >= 0);
        paths << path;
    }
    return paths;
}

} // namespace

// Hostile pictures as covers, dropped on the tiles and on the panel: once
// every decode has ended (each by its own bounds), the panel shows no cover
// for a bomb, and a refused cover is told once, when it was dropped.
TEST_F(Window, HostileCoversShowAsNoCoverAndAreToldOnce)
{
    QTemporaryDir dir;
    const QStringList covers = writeHostileCovers(dir.path());
    QStringList films;
    for (qsizetype i = 0; i < covers.size(); ++i)
        films << QStringLiteral("/films/%1.avi").arg(i);
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, films);
    ASSERT_EQ(this->films(), int(covers.size()));
    for (qsizetype i = 0; i < covers.size(); ++i) {
        drop(icons(), icons()->tileRect(int(i)).center(), {covers[i]});
        QCoreApplication::processEvents();
    }
    // The first picture, a bomb of pure work (too slow), on the panel.
    w->Icon_Visao_Click(0);
    test_support::ListOf(*w)->cells().select(1, 0, 1, 8);
    drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {covers[0]});
    ASSERT_TRUE(test_support::waitUntil([] {
        return platform::pictures::deliveriesPending() == 0;
    })) << "hung: a decode never ended";
    EXPECT_EQ(w->findChild<QLabel *>("Imagem_Capa")->pixmap().toImage(),
              Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")).toImage());
    // Told when dropped, each drop once.
    EXPECT_EQ(messages.filter(QDir::toNativeSeparators(covers[0])).size(), 2);
    for (qsizetype i = 0; i < covers.size(); ++i)
        if (test_support::hostilePictures()[i].outcome ==
            test_support::HostilePicture::Outcome::Picture) {
            EXPECT_TRUE(messages.filter(QDir::toNativeSeparators(covers[i])).isEmpty());
        }
}

namespace {

// A BMP of `size` (24 bits a pixel, black) as large on disk as it says,
// its pixels a hole in the file that costs no disk.
void writeLargeBmp(const QString &path, QSize size)
{
    QByteArray header = test_support::written(QImage(1, 1, QImage::Format_RGB32), "BMP").left(54);
    const qint64 rowBytes = (qint64(size.width()) * 3 + 3) / 4 * 4;
    const qint64 fileBytes = 54 + rowBytes * size.height();
    const auto put32 = [&header](int at, qint64 value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    put32(2, fileBytes);
    put32(18, size.width());
    put32(22, size.height());
    put32(34, rowBytes * size.height());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(header), header.size());
    ASSERT_TRUE(file.resize(fileBytes));
}

} // namespace

// Every reason a cover cannot be shown is told as it is, in the message the
// cover panel gives when the cover is dropped (or chosen): a file that is
// not there, not a file, cannot be read, is larger than the program reads,
// is of no kind the program reads, is damaged, has too many pixels, would
// take too much memory, takes too long, and no decoder program at all.
// (A valid BMP of 34.7 MB was said to be missing, damaged or of a kind not
// read, as was every other refusal but the picture's size and time.)
TEST_F(Window, ARefusedCoverIsToldWithItsTrueCause)
{
    namespace decoders = platform::pictures::decoders;
    using message_text::fill;
    QTemporaryDir dir;
    const QString languages = Module_Geral::Caminho_Idioma;
    const auto said = [&](const LanguageKey &key, const QString &path, const QString &value = {}) {
        const QString text = languageText(key, languages);
        return QStringLiteral("Error: ") +
               (value.isEmpty() ? fill(text, {path}) : fill(text, {path, value}));
    };
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return out.fileName();
    };
    const QString missing = dir.filePath("missing.jpg");
    const QString folderPath = dir.filePath("folder.jpg");
    ASSERT_TRUE(QDir().mkdir(folderPath));
    const QString pipe = dir.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString loop = dir.filePath("loop.jpg");
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString large = dir.filePath("large.bmp");
    writeLargeBmp(large, {3400, 3400});
    ASSERT_GT(QFileInfo(large).size(), platform::pictures::Limits{}.maxBytes);
    const QByteArray jpeg = test_support::flatJpeg({64, 48}, Qt::red);
    const QByteArray png = test_support::flatPng({40, 30}, Qt::blue);
    const QString megabytes = QString::number(platform::pictures::Limits{}.maxBytes >> 20);
    const struct Case
    {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"not there", missing, said(Lng::Message::Error_Cover_Missing, missing)},
        {"a folder", folderPath, said(Lng::Message::Error_Cover_Not_A_File, folderPath)},
        {"a pipe", pipe, said(Lng::Message::Error_Cover_Not_A_File, pipe)},
        {"a link to itself", loop,
         message_text::withDetails(said(Lng::Message::Error_Cover_Unreadable, loop),
                                   languageText(Lng::Message::Error_Details, languages),
                                   QString::fromLocal8Bit(std::strerror(ELOOP)))},
        {"a BMP of 3400 x 3400 (34.7 MB)", large,
         said(Lng::Message::Error_Cover_File_Too_Large, large, megabytes)},
        {"text", file("text.jpg", "hello"),
         said(Lng::Message::Error_Cover_Unknown_Kind, dir.filePath("text.jpg"))},
        {"empty", file("empty.jpg", {}),
         said(Lng::Message::Error_Cover_Unknown_Kind, dir.filePath("empty.jpg"))},
        {"a drawing",
         file("drawing.jpg", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"),
         said(Lng::Message::Error_Cover_Unknown_Kind, dir.filePath("drawing.jpg"))},
        {"a JPEG cut short", file("cut.jpg", jpeg.left(jpeg.size() / 10)),
         said(Lng::Message::Error_Cover_Damaged, dir.filePath("cut.jpg"))},
        {"a PNG cut short", file("cut.bmp", png.left(png.size() * 2 / 3)),
         said(Lng::Message::Error_Cover_Damaged, dir.filePath("cut.bmp"))},
        {"a PNG of 7000 x 7000", file("pixels.jpg", test_support::flatPng({7000, 7000})),
         said(Lng::Message::Error_Cover_Too_Large, dir.filePath("pixels.jpg"),
              QString::number(platform::pictures::Limits{}.maxPixels / 1000000))},
        {"a TIFF of floating-point RGBA, 4100 x 4100",
         file("memory.jpg", test_support::clearFloatTiff({4100, 4100})),
         said(Lng::Message::Error_Cover_Too_Much_Memory, dir.filePath("memory.jpg"),
              QString::number(platform::pictures::Limits{}.maxDecodedMegabytes))},
        {"a JPEG whose last scan repeats",
         file("work.jpg", test_support::jpegWithRepeatedScans(4000, 2000)),
         said(Lng::Message::Error_Cover_Too_Slow, dir.filePath("work.jpg"),
              QString::number(decoders::kDecodeCpuSeconds))},
    };
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, {"/films/a.avi"});
    w->Icon_Visao_Click(0);
    test_support::ListOf(*w)->cells().select(1, 0, 1, 8);
    // The bomb of work ends at a second of processor time, not three.
    decoders::TimeBounds quick;
    quick.cpuSeconds = 1;
    decoders::setTimeBounds(quick);
    const auto dropped = [&](const QString &path) {
        messages.clear();
        drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {path});
        EXPECT_TRUE(test_support::waitUntil([] {
            return platform::pictures::deliveriesPending() == 0;
        })) << "hung: a decode never ended";
        QStringList told = messages;
        told.removeDuplicates();
        return told;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropped(c.path), QStringList{c.message});
    }
    decoders::setTimeBounds({});
    // No decoder program: the installation is incomplete.
    const QString program = decoders::program();
    decoders::endAll(false);
    decoders::setProgram(dir.filePath("no-decoder"));
    EXPECT_EQ(dropped(file("good.jpg", jpeg)),
              QStringList{QStringLiteral("Error: ") +
                          fill(languageText(Lng::Message::Error_Pictures_Missing, languages),
                               {dir.filePath("no-decoder")})});
    decoders::setProgram(program);
    EXPECT_EQ(dropped(dir.filePath("good.jpg")), QStringList{});
}

// The window never waits on a picture: with every decode in a decoder that
// can never answer, covers dropped on the tiles and on the panel return,
// and a click on a tile, a key on the list and a click on a view's icon are
// each handled while those decodes are still under way. Then the stuck
// decoders are ended, and the cover of the film selected since comes. (The
// program clock stands still, so no decode ends by its deadline meanwhile.)
TEST_F(Window, ClicksAreHandledWhileNoDecodeCanEnd)
{
    const platform::ManualClock clock;
    const test_support::StuckDecoder stuck;
    platform::pictures::decoders::setProgram(stuck.program());
    platform::pictures::decoders::endAll(false); // any decoder made ready before
    QTemporaryDir dir;
    QStringList covers;
    QStringList films;
    for (int i = 0; i < 6; ++i) {
        covers << dir.filePath(QStringLiteral("%1.jpg").arg(i));
        writeCover(covers.last(), Qt::red, 0);
        films << QStringLiteral("/films/%1.avi").arg(i);
    }
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, films);
    {
        // A drop, a paint, a click or a key that waited for a decode would
        // wait here for ever.
        const test_support::HangWatchdog watchdog("the window waited for a decode");
        for (int i = 0; i < 6; ++i)
            drop(icons(), icons()->tileRect(i).center(), {covers[i]});
        drop(w->findChild<QWidget *>("Frame_Capa"), {10, 10}, {covers[0]});
        ASSERT_TRUE(test_support::waitUntil([&] {
            (void)icons()->grab();
            return stuck.working() >= 2;
        })) << "hung: no decoder took a picture";
        const int working = stuck.working();

        QTest::mouseClick(icons(), Qt::LeftButton, {}, icons()->tileRect(3).center());
        EXPECT_EQ(test_support::ListOf(*w)->cells().Row(), 4);
        EXPECT_EQ(test_support::Control(*test_support::Control(*w, "Frame_Icons"), "Contorno_Icon")
                      ->pos(),
                  icons()->tileRect(3).topLeft());
        QTest::mouseClick(test_support::ViewIcon(*w, 0), Qt::LeftButton);
        EXPECT_TRUE(test_support::ListOf(*w)->isVisible());
        test_support::ListOf(*w)->setFocus();
        QTest::keyClick(test_support::ListOf(*w), Qt::Key_Up);
        EXPECT_EQ(test_support::ListOf(*w)->cells().Row(), 3);
        (void)w->grab();
        // All of it while the decodes were under way: not one has ended.
        EXPECT_GE(stuck.working(), working);
        EXPECT_GT(platform::pictures::deliveriesPending(), 0);
    }

    // The stuck decoders ended, and the real one for what comes next.
    platform::pictures::decoders::setProgram(QStringLiteral(QUORLEN_PICTURE_DECODER));
    platform::pictures::decoders::endAll(false);
    ASSERT_TRUE(test_support::waitUntil([] {
        return platform::pictures::deliveriesPending() == 0;
    })) << "hung: an ended decode never came back";
    EXPECT_EQ(stuck.working(), 0);
    // The film selected last asked for its cover after the decode that
    // could not end: that one comes.
    EXPECT_TRUE(panelShows(0.5, 0.5, Qt::red)) << "hung";
}

// A 100-megapixel photo, as a phone's, shows as a cover: JPEG is decoded
// already shrunk to the panel's size.
TEST_F(Window, AHundredMegapixelPhotoShowsAsACover)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    QImage image(12000, 8400, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo, "JPG", 50));
    drop(test_support::Control(*w, "Frame_Icons"), {50, 300}, {"/films/a.avi"});
    drop(icons(), icons()->tileRect(0).center(), {photo});
    EXPECT_TRUE(panelShows(0.5, 0.5, Qt::red)) << "hung";
    EXPECT_TRUE(tileShows(0, 0.5, 0.5, Qt::red)) << "hung";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}
