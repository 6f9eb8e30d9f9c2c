// The record editor on a bare window, driven through its host alone: what
// it does shows in the catalogue (in memory and on disk), in the film list
// and on its page.
#include "main_window/RecordEditor/RecordEditor.h"
#include "library/FilmCatalogue.h"
#include "tests/library/catalogue/Fixtures.h"
#include "tests/support/EditorControls.h"
#include "tests/support/TempProgramFolder.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

struct RecordedHost
{
    RecordedHost()
    {
        // A catalogue file of one film, loaded, so that every save reaches
        // the disk.
        platform::FlexGrid onDisk;
        Fill(onDisk, {Film("4", "Amélie", "Comedy", "3")});
        EXPECT_EQ(save(onDisk, library(), true), SaveResult::Written);
        films.load(platform::ProgramFolder(folder.path()));
        films.setView(&list);
        films.showAll(list);
        list.setRow(1);

        RecordEditorHost host;
        // The key's name stands for its text.
        host.languageTextOf = [](const LanguageKey &key) { return QString::fromLatin1(key.name); };
        editor = new RecordEditor(list, films, std::move(host), &window);
        editor->connectEvents();
        QObject::connect(editor, &RecordEditor::filmWritten, [this] { steps << "tiles"; });
        // What the disk holds when the list's selection is handled: the
        // save comes first.
        QObject::connect(editor, &RecordEditor::filmSelected, [this] {
            steps << "selection";
            namesAtSelection = namesOnDisk();
        });
    }

    QString library() const { return folder.file("Data/Library.ini"); }
    QStringList namesOnDisk() const
    {
        platform::FlexGrid grid;
        load(grid, library());
        return Cells(grid, ColName);
    }

    TempProgramFolder folder;
    QWidget window;
    library::FilmCatalogue films;
    platform::FlexGrid list;
    QStringList steps;
    QStringList namesAtSelection;
    RecordEditor *editor = nullptr; // owned by the window
};

} // namespace

// New, a missing field, OK, then Edit and OK: the page opens and closes,
// a missing field adds nothing, and each film reaches the catalogue, the
// disk and the list, saved before the list's selection is handled.
TEST(RecordEditor, WritesAndRewritesFilmsThroughItsHostAlone)
{
    RecordedHost h;
    RecordEditor &e = *h.editor;
    const test_support::EditorControls c(e);
    e.Botao_Novo_Click();
    EXPECT_FALSE(e.isHidden());
    EXPECT_TRUE(e.isEditing());
    EXPECT_EQ(e.mode(), "novo");

    e.Botao_Ok_Click();
    EXPECT_FALSE(c.Frame_Erro->isHidden());
    EXPECT_EQ(c.Label_Erro->text(), "Error_Name");
    EXPECT_TRUE(e.isEditing());
    EXPECT_EQ(h.films.filmCount(), 1);
    EXPECT_EQ(h.namesOnDisk(), QStringList({"Amélie"}));
    EXPECT_FALSE(h.steps.contains("selection"));

    c.Text_Nome->setText(" Bacurau ");
    c.Text_Categoria->setText("Western");
    c.Text_Tipo->setText("Film");
    e.starClicked(4);
    e.Botao_Ok_Click();
    EXPECT_EQ(Cells(h.films.master(), ColName), QStringList({"Amélie", "Bacurau"}));
    EXPECT_EQ(h.films.master().TextMatrix(2, ColId), "5");
    EXPECT_EQ(h.films.master().TextMatrix(2, ColRating), "4");
    EXPECT_EQ(Cells(h.list, ColName), QStringList({"Amélie", "Bacurau"}));
    EXPECT_EQ(h.namesAtSelection, QStringList({"Amélie", "Bacurau"}));
    EXPECT_EQ(h.list.Row(), 1); // the film selected before stays selected
    EXPECT_TRUE(h.steps.contains("tiles"));
    EXPECT_FALSE(e.isEditing());
    EXPECT_TRUE(c.Frame_Erro->isHidden());
    EXPECT_EQ(c.Text_Nome->text(), "");

    // Edit opens the selected film; OK writes to it.
    h.list.setRow(1);
    e.Botao_Editar_Click();
    EXPECT_EQ(e.mode(), "editar");
    EXPECT_EQ(c.Text_Nome->text(), "Amélie");
    EXPECT_EQ(c.Text3->text(), "3");
    c.Text_Nome->setText("Le Fabuleux Destin d'Amélie Poulain");
    h.namesAtSelection.clear();
    e.Botao_Ok_Click();
    const QStringList rewritten({"Le Fabuleux Destin d'Amélie Poulain", "Bacurau"});
    EXPECT_EQ(Cells(h.films.master(), ColName), rewritten);
    EXPECT_EQ(h.films.master().TextMatrix(1, ColId), "4");
    EXPECT_EQ(h.list.TextMatrix(1, ColName), "Le Fabuleux Destin d'Amélie Poulain");
    EXPECT_EQ(h.namesAtSelection, rewritten);
    EXPECT_EQ(h.namesOnDisk(), rewritten);
}
