// The film library's events on the main window: the film list, the category
// bar, the search box, the player bar's stars, the record buttons (and the
// editor's own events), the Add Folder button, files dropped on the
// list and the cover panel, and the Preferences page's clear-all and backup
// buttons.
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/PreferencesPage.h"

#include "library/Drops/DropFiles.h"
#include "library/Drops/FilmDrops.h"

#include <QApplication>

void Form_Principal::connectLibraryEvents()
{
    if (eventos_biblioteca_)
        return;
    eventos_biblioteca_ = true;

    // The list: a new selection shows its film; a double click or Enter
    // plays it, Delete deletes it, Space pauses or plays; files dropped on
    // it are added as films.
    connect(Frame_Centro, &FilmListPanel::selectionChanged, this, [this] { Lista_Filmes_Click(); });
    connect(Frame_Centro, &FilmListPanel::playRequested, this, [this] { Lista_Filmes_DblClick(); });
    connect(Frame_Centro, &FilmListPanel::deleteRequested, this,
            [this] { Botao_Eliminar_Click(); });
    connect(Frame_Centro, &FilmListPanel::pauseOrPlayRequested, this, [this] {
        if (filmLoaded())
            Botao_Pausa_Click();
        else
            Botao_Play_Click();
    });
    connect(Frame_Centro, &FilmListPanel::filesDropped, this,
            [this](const QStringList &files) { filmDrops_.dropFilms(files); });
    Frame_Centro->connectEvents();

    // A click on the category bar filters once, on its release; a selection
    // moved by the keys or by code filters at once.
    connect(Barra_Lateral, &CategoryBar::categoryChosen, this,
            [this] { Lista_Categorias_Click(); });

    Barra_Pesquisa->connectEvents();
    connect(Barra_Pesquisa, &SearchBox::searchRequested, this, [this] { Image_Lupa_Click(); });

    connect(Barra_Botoes, &PlayerBar::ratingChosen, this, [this](int estrelas) {
        Ocultar_Objectos();
        Classificar_Filme(estrelas);
    });

    // The editor's stars, drop-downs and file choices; the toolbar's record
    // buttons.
    Editor->connectEvents();
    connect(Barra_Menu, &ToolBar::newClicked, this, [this] { Editor->Botao_Novo_Click(); });
    connect(Barra_Menu, &ToolBar::editClicked, this, [this] { Editor->Botao_Editar_Click(); });
    connect(Barra_Menu, &ToolBar::deleteClicked, this, [this] { Botao_Eliminar_Click(); });
    connect(Barra_Menu, &ToolBar::cancelClicked, this, [this] { Editor->Botao_Cancelar_Click(); });
    connect(Barra_Menu, &ToolBar::okClicked, this, [this] { Editor->Botao_Ok_Click(); });

    // Films come in by the Add Folder button and by files dropped on the list
    // or the cover panel, whichever view is shown (the tiles take their drops
    // themselves, Form_Principal_Views.cpp).
    connect(Barra_Menu, &ToolBar::addFolderClicked, this,
            [this] { Botao_Adicionar_Pasta_Click(); });
    connectFilmDrops();
    library::FileDropTarget::install(
        Frame_Capa, [this](const QStringList &files) { filmDrops_.dropCoverOnPanel(files); });

    connect(preferencesPage_, &PreferencesPage::resetRequested, this,
            [this] { Botao_Reset_Click(); });
    connect(preferencesPage_, &PreferencesPage::backupRequested, this,
            [this] { Criar_Copia_Seguranca(); });
}
