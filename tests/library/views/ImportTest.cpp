#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Form_Adicionar_Pasta/FolderScan.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "platform/Grid/FlexGrid.h"
#include "tests/support/FolderAnswer.h"
#include "tests/support/Hang.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

using namespace library;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A tree with look-alike names, nesting, a link that leads back up the tree
// (an endless walk for a walker that follows links) and, when the test is
// not run by root (who reads everything), a folder that cannot be read.
struct Tree
{
    QTemporaryDir dir;
    QString root = dir.path();
    bool unreadable = ::geteuid() != 0;

    Tree()
    {
        for (const char *name :
             {"a.AVI", "b.avi", "Navi", "x.xavi", "film.avix", "top/c.avi", "top/deep/d.Avi",
              "top/deep/notes.txt", "z/e.avi", "closed/hidden.avi"})
            touch(root + "/" + name);
        QFile::link(root + "/top", root + "/top/deep/loop");
        QFile::link(root + "/b.avi", root + "/top/link-to-b.avi");
        if (unreadable)
            ::chmod(QFile::encodeName(root + "/closed").constData(), 0);
    }
    ~Tree() { ::chmod(QFile::encodeName(root + "/closed").constData(), 0700); }

    QStringList expected() const
    {
        // Breadth first, names in order within a folder.
        QStringList files{root + "/a.AVI", root + "/b.avi"};
        if (!unreadable)
            files << root + "/closed/hidden.avi";
        files << root + "/top/c.avi" << root + "/top/link-to-b.avi" << root + "/z/e.avi"
              << root + "/top/deep/d.Avi";
        return files;
    }
};

using test_support::FolderAnswer;

struct ImportFixture : testing::Test
{
    TempProgramFolder program;
    // Never loaded, the catalogue writes nothing; its saves are counted
    // through its host.
    library::FilmCatalogue films;
    platform::FlexGrid &master = films.master();
    platform::FlexGrid view;
    int saves = 0;
    int rebuilds = 0;
    int syncs = 0;
    // What the import tells is counted.
    library::FilmDrops drops{films};
    std::unique_ptr<Form_Adicionar_Pasta> window;

    void SetUp() override
    {
        Module_Geral::programFolder() = platform::ProgramFolder(program.path());
        Module_Geral::Lingua_Actual = "English";
        QObject::connect(&films, &library::FilmCatalogue::filmsChanged, [this] { ++saves; });
        films.setView(&view);
        master.setRows(1);
        catalogue::shapeGrid(master);
        for (int id = 1; id <= 10; ++id) {
            master.setRows(id + 1);
            master.setRowTexts(
                id, {QString::number(id), "Old", "Drama", "Filme", "0", "", "", "/v.avi", ""});
        }
        catalogue::shapeGrid(master);
        catalogue::showAll(master, view);
        view.select(4, 0, 4, 8);
        QObject::connect(&drops, &library::FilmDrops::filmsAdded, [this] { ++rebuilds; });
        QObject::connect(&drops, &library::FilmDrops::selectionMoved, [this] { ++syncs; });
        window = std::make_unique<Form_Adicionar_Pasta>(drops);
        window->show();
    }
    void TearDown() override { DialogProvider::setCurrent(nullptr); }

    void chooseFolder(const QString &folder)
    {
        DialogProvider::setCurrent(std::make_shared<FolderAnswer>(folder));
        QTest::mouseClick(window->Botao_Pesquisar, Qt::LeftButton);
    }
    void clickStart() { QTest::mouseClick(window->Botao_Iniciar_Pesquisa, Qt::LeftButton); }
};

} // namespace

TEST(FolderWalkTest, TakesExactlyTheRealFilesAndEnds)
{
    const std::pair<const char *, bool> names[] = {
        {"a.AVI", true}, {"b.avi", true},      {"Navi", false},      {"clip.xavi", false},
        {".avi", true},  {"film.avix", false}, {"a.avi.txt", false},
    };
    for (const auto &[name, taken] : names)
        EXPECT_EQ(hasExtension(name, "avi"), taken) << name;

    Tree tree;
    EXPECT_EQ(walkFolderTree(tree.root, "avi"), tree.expected());
    EXPECT_EQ(walkFolderTree(tree.root + "/", "AVI"), tree.expected());
    EXPECT_TRUE(walkFolderTree(tree.root + "/no-such-folder", "avi").isEmpty());
    // A stop before the first folder finds nothing.
    EXPECT_TRUE(walkFolderTree(tree.root, "avi", [] { return false; }).isEmpty());
}

// Three files found for a catalogue of ten films become films 11 to 13 at
// the end of both grids; the window saves, rebuilds the views, re-selects
// the film it found selected, and closes.
TEST_F(ImportFixture, ImportsTheFoundFilesSavesAndCloses)
{
    QTemporaryDir dir;
    for (const char *name : {"one.avi", "sub/two.AVI", "sub/deeper/three.avi", "skip.mp4"})
        touch(dir.path() + "/" + name);
    chooseFolder(dir.path());
    EXPECT_EQ(window->Text_Pesquisar_Musica->text(), dir.path());
    clickStart();
    ASSERT_TRUE(test_support::waitUntil([&] { return !window->isVisible(); })) << "hung";

    ASSERT_EQ(catalogue::filmCount(master), 13);
    ASSERT_EQ(catalogue::filmCount(view), 13);
    const QString names[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        const QStringList row = master.rowTexts(11 + i);
        EXPECT_EQ(row.value(0), QString::number(11 + i));
        EXPECT_EQ(row.value(1), names[i]);
        EXPECT_EQ(row.mid(2, 3), (QStringList{"Another", "Filme", "0"}));
        EXPECT_EQ(view.rowTexts(11 + i), row);
    }
    EXPECT_EQ(window->ProgressBar1->Max(), 2);
    EXPECT_EQ(view.Row(), 4);
    EXPECT_EQ(view.ColSel(), 8);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_GE(syncs, 1);
}

// A system that gives the walk no thread of its own: the walk runs on the
// window thread instead, and the import ends as it would have.
TEST_F(ImportFixture, WithoutAThreadTheWalkRunsOnTheWindowThread)
{
    FolderScan::setThreadStartHook([] {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    QTemporaryDir dir;
    for (const char *name : {"one.avi", "sub/two.AVI", "sub/deeper/three.avi", "skip.mp4"})
        touch(dir.path() + "/" + name);
    chooseFolder(dir.path());
    clickStart();
    FolderScan::setThreadStartHook({});
    ASSERT_TRUE(test_support::waitUntil([&] { return !window->isVisible(); })) << "hung";
    EXPECT_EQ(catalogue::filmCount(master), 13);
    EXPECT_EQ(master.rowTexts(13).value(1), QStringLiteral("three"));
    EXPECT_EQ(saves, 1);
}

// Two files found with room for one: that one is added and saved, and the
// user is told that the other was refused, instead of a window closing as
// if everything had been imported.
TEST_F(ImportFixture, FilesBeyondTheCapacityAreRefusedWithTheMessage)
{
    master.setRows(catalogue::kMaxFilms);
    for (int id = 11; id < catalogue::kMaxFilms; ++id)
        master.setRowTexts(
            id, {QString::number(id), "Old", "Drama", "Filme", "0", "", "", "/v.avi", ""});
    catalogue::showAll(master, view);
    QStringList messages;
    QObject::connect(
        &drops, &library::FilmDrops::message,
        [&messages](const QString &kind, const QString &text) { messages << kind << text; });
    window = std::make_unique<Form_Adicionar_Pasta>(drops);
    window->show();

    QTemporaryDir dir;
    touch(dir.path() + "/one.avi");
    touch(dir.path() + "/two.avi");
    chooseFolder(dir.path());
    clickStart();
    ASSERT_TRUE(test_support::waitUntil([&] { return !window->isVisible(); })) << "hung";
    window.reset();

    EXPECT_EQ(catalogue::filmCount(master), catalogue::kMaxFilms);
    EXPECT_EQ(master.TextMatrix(catalogue::kMaxFilms, 1), "one");
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0), "Error");
    EXPECT_FALSE(messages.at(1).isEmpty());
}

TEST_F(ImportFixture, NothingFoundLeavesTheWindowOpenAndTheCatalogueAlone)
{
    QTemporaryDir dir;
    touch(dir.path() + "/movie.mkv");
    chooseFolder(dir.path());
    clickStart();
    ASSERT_TRUE(test_support::waitUntil([&] { return !window->A_Pesquisar; })) << "hung";
    // Whatever the walk's end posted has been handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Label_Contador->text(), "Files found [0]");
    EXPECT_TRUE(window->Text_Pesquisar_Musica->text().isEmpty());
    EXPECT_TRUE(window->Botao_Iniciar_Pesquisa->isEnabled());
    EXPECT_EQ(catalogue::filmCount(master), 10);
    EXPECT_EQ(saves, 0);
    // An empty folder box makes the start button do nothing.
    clickStart();
    EXPECT_FALSE(window->A_Pesquisar);
}

// Stop adds exactly what was found so far, once; closing while walking adds
// nothing. Both hold whatever the walk had reached, so the tree is large
// enough that the request usually comes in the middle.
TEST_F(ImportFixture, StopAddsWhatWasFoundAndCloseAddsNothing)
{
    QTemporaryDir dir;
    for (int i = 0; i < 400; ++i)
        touch(dir.path() + QStringLiteral("/d%1/e%2/f%3.avi").arg(i % 20).arg(i).arg(i));

    chooseFolder(dir.path());
    clickStart();
    clickStart(); // the stop request
    EXPECT_FALSE(window->Botao_Iniciar_Pesquisa->isEnabled());
    // A stop before the first file leaves the window open and idle.
    ASSERT_TRUE(test_support::waitUntil([&] {
        return !window->isVisible() || window->Botao_Iniciar_Pesquisa->isEnabled();
    })) << "hung";
    const int found = int(window->List1().size());
    EXPECT_EQ(window->isVisible(), found == 0);
    EXPECT_EQ(catalogue::filmCount(master), 10 + found);
    EXPECT_EQ(saves, found > 0 ? 1 : 0);

    // A new opening starts afresh; closed mid-walk, by Esc or by the window
    // manager, it adds nothing.
    const int before = catalogue::filmCount(master);
    const std::function<void(Form_Adicionar_Pasta *)> closers[] = {
        [](Form_Adicionar_Pasta *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](Form_Adicionar_Pasta *w) { EXPECT_TRUE(w->windowHandle()->close()); },
    };
    for (const auto &close : closers) {
        saves = 0;
        window = std::make_unique<Form_Adicionar_Pasta>(drops);
        window->show();
        EXPECT_TRUE(window->Text_Pesquisar_Musica->text().isEmpty());
        chooseFolder(dir.path());
        clickStart();
        close(window.get());
        EXPECT_FALSE(window->isVisible());
        // The walk's end reaches the closed window on its own thread (the
        // window leaves its searching state then); only after it has been
        // handled is "nothing added" a finding.
        ASSERT_TRUE(test_support::waitUntil([&] { return !window->A_Pesquisar; })) << "hung";
        EXPECT_EQ(catalogue::filmCount(master), before);
        EXPECT_EQ(saves, 0);
        window.reset(); // waits for the walk's thread
    }
}
