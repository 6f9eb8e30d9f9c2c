// The record editor on a bare window, driven through a host that records
// what the editor asks of it: what it needs of the main window is all in
// its host.
#include "main_window/RecordEditor/RecordEditor.h"
#include "library/FilmCatalogue.h"
#include "tests/library/catalogue/Fixtures.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

struct RecordedHost
{
    RecordedHost()
    {
        Fill(films.master(), {Film("4", "Amélie", "Comedy", "3")});
        Fill(list, {Film("4", "Amélie", "Comedy", "3")});
        films.setView(&list);
        list.setRow(1);

        RecordEditorHost host;
        host.filmList = [this]() -> platform::FlexGrid & { return list; };
        host.catalogue = [this]() -> library::FilmCatalogue & { return films; };
        const auto step = [this](const char *name) { return [this, name] { steps << name; }; };
        host.Ocultar_Objectos = step("close pop-ups");
        host.Repor_Imagens = step("reset hover");
        host.Ocultar_Frames = step("hide pages");
        host.showEditingButtons = step("OK and Cancel");
        host.showLibrary = step("library");
        host.rebuildTiles = step("tiles");
        host.Lista_Filmes_EnterCell = step("selection");
        host.libraryMessage = [this](const QString &kind, const QString &text) {
            steps << kind + ": " + text;
        };
        host.tellIfCoverRefused = [this](const QString &path) { steps << "cover " + path; };
        // The key's name stands for its text.
        host.languageTextOf = [](const LanguageKey &key) { return QString::fromLatin1(key.name); };
        editor = std::make_unique<RecordEditor>(std::move(host), &window);
        editor->connectEvents();
    }

    QWidget window;
    library::FilmCatalogue films;
    platform::FlexGrid list;
    QStringList steps;
    std::unique_ptr<RecordEditor> editor;
};

} // namespace

// New, a missing field, OK, then Edit and OK: the films reach the catalogue
// and the list, and every other step is asked of the host, in order.
TEST(RecordEditor, WritesAndRewritesFilmsThroughItsHostAlone)
{
    RecordedHost h;
    RecordEditor &e = *h.editor;
    e.Botao_Novo_Click();
    EXPECT_FALSE(e.Frame_Dados->isHidden());
    EXPECT_TRUE(e.Editando_Registo);
    EXPECT_EQ(h.steps,
              QStringList({"close pop-ups", "reset hover", "hide pages", "OK and Cancel"}));

    h.steps.clear();
    e.Botao_Ok_Click();
    EXPECT_FALSE(e.Frame_Erro->isHidden());
    EXPECT_EQ(e.Label_Erro->text(), "Error_Name");
    EXPECT_EQ(h.steps, QStringList({"close pop-ups"}));

    h.steps.clear();
    e.Text_Nome->setText(" Bacurau ");
    e.Text_Categoria->setText("Western");
    e.Text_Tipo->setText("Film");
    e.starClicked(4);
    e.Botao_Ok_Click();
    EXPECT_EQ(Cells(h.films.master(), ColName), QStringList({"Amélie", "Bacurau"}));
    EXPECT_EQ(h.films.master().TextMatrix(2, ColId), "5");
    EXPECT_EQ(h.films.master().TextMatrix(2, ColRating), "4");
    EXPECT_EQ(Cells(h.list, ColName), QStringList({"Amélie", "Bacurau"}));
    EXPECT_EQ(h.steps,
              QStringList({"close pop-ups", "tiles", "hide pages", "library", "selection"}));
    EXPECT_FALSE(e.Editando_Registo);
    EXPECT_TRUE(e.Frame_Erro->isHidden());
    EXPECT_EQ(e.Text_Nome->text(), "");

    // Edit opens the selected film; OK writes to it.
    h.list.setRow(1);
    e.Botao_Editar_Click();
    EXPECT_EQ(e.Mode, "editar");
    EXPECT_EQ(e.Text_Nome->text(), "Amélie");
    EXPECT_EQ(e.Text3->text(), "3");
    e.Text_Nome->setText("Le Fabuleux Destin d'Amélie Poulain");
    e.Botao_Ok_Click();
    EXPECT_EQ(Cells(h.films.master(), ColName),
              QStringList({"Le Fabuleux Destin d'Amélie Poulain", "Bacurau"}));
    EXPECT_EQ(h.films.master().TextMatrix(1, ColId), "4");
    EXPECT_EQ(h.list.TextMatrix(1, ColName), "Le Fabuleux Destin d'Amélie Poulain");
}
