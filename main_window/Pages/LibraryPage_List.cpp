// The library page's list steps: the film list filled from the catalogue
// and formatted, the category bar's counts, the selection that ties the list
// to the master grid, playing and rating, the category filter and the name
// search. The data work is done by the catalogue functions
// (library/Catalogue.h) and the catalogue object (library/FilmCatalogue.h);
// these steps move data between them and the page's parts.
#include "main_window/Pages/LibraryPage.h"

#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "library/Textos_Biblioteca.h"
#include "main_window/Pages/BusyCursor.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/CoverPanel.h"
#include "main_window/Pages/FilmListPanel.h"

using namespace catalogue;

// ---- fill and format

void LibraryPage::Preenche_Lista_Filmes()
{
    BusyCursor ampulheta;
    catalogue_.showAll(Frame_Centro->cells());
    Formatar_Lista_Filmes();
    if (filmCount(catalogue_.master()) == 0)
        return;
    refreshLibraryViews();
}

void LibraryPage::Formatar_Lista_Filmes()
{
    platform::FlexGrid &g = Frame_Centro->cells();
    shapeGrid(g);
    g.setAllowUserResizing(1); // columns only
    // A film is picked as a whole row, whichever cell is clicked.
    g.setSelectionMode(platform::FlexGrid::SelectionByRow);
    g.setRowHeight(0, 270);
    g.setTextMatrix(0, ColId, QStringLiteral("Id"));
    g.setColAlignment(ColId, platform::FlexGrid::AlignLeftTop);
    g.setColWidth(ColId, 0);
    for (int c = ColName; c < ColumnCount; ++c) {
        g.setTextMatrix(0, c, Textos_Biblioteca::Main(kHeaderKeys[c - 1]));
        g.setColAlignment(c, platform::FlexGrid::AlignLeftTop);
        g.setColWidth(c, Textos_Biblioteca::columnWidth(c));
    }
}

void LibraryPage::Formatar_Lista_Categorias()
{
    Barra_Lateral->Formatar_Lista_Categorias();
}

void LibraryPage::Preenche_Lista_Categorias()
{
    platform::FlexGrid &master = catalogue_.master();
    if (filmCount(master) == 0) {
        Barra_Lateral->Formatar_Lista_Categorias();
        return;
    }
    // The texts are read once for the whole count (and kept while the
    // language file stays the same).
    const Textos_Biblioteca::CategoryTexts &textos = Textos_Biblioteca::Categorias();
    Barra_Lateral->showCounts(textos.todas, textos.categorias,
                              countCategories(master, textos.categorias));
    // The master's current row follows the film selected in the list.
    const platform::FlexGrid &lista = Frame_Centro->cells();
    if (const int linha = masterRowOf(master, lista, lista.Row()); linha > 0)
        master.setRow(linha);
}

void LibraryPage::Limpar_Campos()
{
    Frame_Capa->showNoCover();
    Apagar_Objectos_Criados();
}

// ---- selection, playing and rating

void LibraryPage::Lista_Filmes_Click()
{
    Q_EMIT activated();
    const platform::FlexGrid &lista = Frame_Centro->cells();
    if (lista.Rows() < 2)
        return;
    platform::FlexGrid &master = catalogue_.master();
    const int linha = masterRowOf(master, lista, lista.Row());
    if (linha < 1)
        return;
    if (master.Row() != linha)
        master.setRow(linha);
    Q_EMIT filmShown(lista.TextMatrix(lista.Row(), ColRating));
    Frame_Capa->showCover(lista.TextMatrix(lista.Row(), ColCover));
}

void LibraryPage::Lista_Filmes_EnterCell()
{
    Lista_Filmes_Click();
}

void LibraryPage::Lista_Filmes_DblClick()
{
    Q_EMIT hovered();
    const platform::FlexGrid &lista = Frame_Centro->cells();
    if (lista.Rows() < 2 || lista.Row() < 1)
        return;
    // The video screen tells a film without a video file, opens the film,
    // names it in the title bar and shows the video page.
    Q_EMIT playRequested(lista.Row());
}

void LibraryPage::Classificar_Filme(int Classificacao)
{
    const platform::FlexGrid &lista = Frame_Centro->cells();
    if (lista.Rows() < 2)
        return;
    const auto id = idOfRow(lista, lista.Row());
    if (!id || !catalogue_.rate(*id, Classificacao))
        return;
    Lista_Filmes_EnterCell();
}

// ---- category filter and name search

void LibraryPage::Lista_Categorias_Click()
{
    Q_EMIT activated();
    BusyCursor ampulheta;
    Q_EMIT searchReset();
    const int linha = Barra_Lateral->selectedRow();
    if (linha == 1)
        catalogue_.showAll(Frame_Centro->cells());
    else if (linha >= 2 && linha <= 19)
        Filtar_Categorias(Textos_Biblioteca::Main(kCategoryKeys[linha - 2]));
    else
        return;
    refreshLibraryViews();
}

void LibraryPage::Filtar_Categorias(const QString &categoria_selecionada)
{
    filterCategory(catalogue_.master(), Frame_Centro->cells(), categoria_selecionada);
}

void LibraryPage::search(const QString &name)
{
    if (searchName(catalogue_.master(), Frame_Centro->cells(), name))
        refreshLibraryViews();
}

// After every rebuild of the list: the tiles follow it, and the first film
// becomes the selected one (with no film, the display stays as it was).
void LibraryPage::refreshLibraryViews()
{
    Apagar_Objectos_Criados();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    platform::FlexGrid &lista = Frame_Centro->cells();
    if (lista.Rows() >= 2)
        lista.select(1, ColId, 1, lista.Cols() - 1);
    Lista_Filmes_Click();
}
