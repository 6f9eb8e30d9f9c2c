// Films that arrive in an empty catalogue by a drop or by Add Folder: the
// first of them is selected, so Play, Edit and the stars act on a film and
// never on the list's heading row.
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_File/Dialog_Provider.h"
#include "library/Catalogue.h"
#include "library/Drops/FilmDrops.h"
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"
#include "main_window/Form_Principal.h"
#include "tests/support/EditorControls.h"
#include "tests/support/FolderAnswer.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using test_support::EditorControls;
using test_support::EditorOf;

namespace {

// Fixture for films arriving in an empty catalogue: a temporary program folder, a temporary tree
// holding two empty films, and the main window opened on that folder.
struct FirstFilms : testing::Test
{
    TempProgramFolder folder;
    QTemporaryDir tree;
    std::unique_ptr<Form_Principal> w;
    QStringList messages;

    void SetUp() override
    {
        // The preferences are written before the window opens, so it starts with them (English, no
        // full screen, no update check).
        folder.write("Options/Properties.ini",
                     "[Settings]\nInstalled_Program=True\nFullScreen=False\nVisualization=0\n"
                     "[Preferences]\nLanguage=English\nCheck_For_Updates=0\n");
        // Makes b.avi and sub/c.avi as empty files: mkpath creates the sub folder first, and
        // opening for writing creates the file.
        for (const char *name : {"b.avi", "sub/c.avi"}) {
            QDir().mkpath(QFileInfo(tree.path() + "/" + name).path());
            QFile(tree.path() + "/" + name).open(QIODevice::WriteOnly);
        }
        w = test_support::OpenMainWindow(folder.path(), test_support::RecordMessagesIn(messages),
                                         {1000, 700});
    }
    // Clears the folder answer that Importar installs, so no other test gets it.
    void TearDown() override { DialogProvider::setCurrent(nullptr); }

    platform::FlexGrid &Lista() { return test_support::ListOf(*w)->cells(); }

    // Drops the files on the list's viewport at (20, 40), sending a drag-enter and then the drop,
    // as a real drag would.
    void Largar(const QStringList &files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        QWidget *alvo = test_support::ListOf(*w)->viewport();
        QDragEnterEvent enter({20, 40}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(alvo, &enter);
        QDropEvent drop({20, 40}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(alvo, &drop);
    }
    // Runs Add Folder on the tree: the folder dialog is answered with the tree's path. The zero
    // timer is queued before the click and finds the Add Folder window among the top-level
    // widgets, chooses the folder and starts the search.
    void Importar()
    {
        DialogProvider::setCurrent(std::make_shared<test_support::FolderAnswer>(tree.path()));
        QTimer::singleShot(0, [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<Form_Adicionar_Pasta *>(top)) {
                    dialog->Botao_Pesquisar_Click();
                    QTest::mouseClick(dialog->Botao_Iniciar_Pesquisa, Qt::LeftButton);
                }
        });
        test_support::Click(test_support::Control(*w, "Botao_Adicionar_Pasta"));
    }
    // The selection shows the film of view row `linha`: both grids point at
    // it, and Edit opens the editor on it.
    void EsperarSelecionado(int linha, const QString &nome)
    {
        EXPECT_EQ(Lista().Row(), linha);
        // Column 1 of the master grid's current row holds the film's name.
        EXPECT_EQ(test_support::MasterOf(*w).TextMatrix(test_support::MasterOf(*w).Row(), 1), nome);
        EditorOf(*w).Botao_Editar_Click();
        EXPECT_TRUE(EditorOf(*w).isVisible());
        EXPECT_EQ(EditorControls(*w).Text_Nome->text(), nome);
        // Cancels the editor so it is closed again for the next check.
        EditorOf(*w).Botao_Cancelar_Click();
    }
};

} // namespace

TEST_F(FirstFilms, ADropOnAnEmptyListSelectsTheFirstNewFilm)
{
    // One row is the heading alone: the catalogue starts empty.
    ASSERT_EQ(Lista().Rows(), 1);
    Largar({tree.path() + "/b.avi", tree.path() + "/sub/c.avi"});
    ASSERT_EQ(Lista().Rows(), 3);
    EsperarSelecionado(1, "b");

    // With a film selected, a later drop keeps that selection.
    Lista().select(2, 0, 2, Lista().Cols() - 1);
    // Dropping b.avi again adds a fourth row, so a repeated file is added again.
    Largar({tree.path() + "/b.avi"});
    ASSERT_EQ(Lista().Rows(), 4);
    EsperarSelecionado(2, "c");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FirstFilms, AnImportIntoAnEmptyCatalogueSelectsTheFirstNewFilm)
{
    Importar();
    ASSERT_EQ(Lista().Rows(), 3);
    EsperarSelecionado(1, "b");

    Lista().select(2, 0, 2, Lista().Cols() - 1);
    Importar();
    // A second import of the same tree adds both films again: 3 + 2 = 5 rows.
    ASSERT_EQ(Lista().Rows(), 5);
    EsperarSelecionado(2, "c");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// For example, Caso{0, 4, 1, 4}: noted row 0 is the heading, and one film added at row 4 gives 4.
// Caso{2, 4, 3, 2} keeps the selected film at row 2. Caso{0, 1, 0, 0} adds nothing, so row 0
// stays. Caso{-1, 3, 1, 3} treats -1 like no film selected.
TEST(RowAfterAppend, KeepsASelectedFilmOrTakesTheFirstNewOne)
{
    struct Caso
    {
        int noted, firstNew, added, expected;
    };
    for (const Caso &c : {Caso{0, 1, 2, 1}, Caso{0, 4, 1, 4}, Caso{2, 4, 3, 2}, Caso{0, 1, 0, 0},
                          Caso{-1, 3, 1, 3}})
        EXPECT_EQ(library::rowAfterAppend(c.noted, c.firstNew, {c.added, 0}), c.expected)
            << c.noted << " " << c.firstNew << " " << c.added;
}
