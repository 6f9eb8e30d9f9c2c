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

    // The list: Space pauses or plays; files dropped on it are added as
    // films. A new selection, a double click or Enter, Delete and the
    // category bar's choice are the page's own.
    connect(libraryPage_->filmList(), &FilmListPanel::pauseOrPlayRequested, this, [this] {
        if (filmLoaded())
            Botao_Pausa_Click();
        else
            Botao_Play_Click();
    });
    connect(libraryPage_->filmList(), &FilmListPanel::filesDropped, this,
            [this](const QStringList &files) { filmDrops_.dropFilms(files); });
    libraryPage_->connectEvents();

    Barra_Pesquisa->connectEvents();
    connect(Barra_Pesquisa, &SearchBox::searchRequested, this, [this] {
        Ocultar_Objectos();
        libraryPage_->search(Barra_Pesquisa->text());
    });

    connect(Barra_Botoes, &PlayerBar::ratingChosen, this, [this](int estrelas) {
        Ocultar_Objectos();
        libraryPage_->Classificar_Filme(estrelas);
    });

    // The editor's stars, drop-downs and file choices; the toolbar's record
    // buttons.
    libraryPage_->editor()->connectEvents();
    connect(Barra_Menu, &ToolBar::newClicked, this, [this] { libraryPage_->editor()->Botao_Novo_Click(); });
    connect(Barra_Menu, &ToolBar::editClicked, this, [this] { libraryPage_->editor()->Botao_Editar_Click(); });
    connect(Barra_Menu, &ToolBar::deleteClicked, this, [this] { libraryPage_->deleteSelectedFilm(); });
    connect(Barra_Menu, &ToolBar::cancelClicked, this, [this] { libraryPage_->editor()->Botao_Cancelar_Click(); });
    connect(Barra_Menu, &ToolBar::okClicked, this, [this] { libraryPage_->editor()->Botao_Ok_Click(); });

    // Films come in by the Add Folder button and by files dropped on the list
    // or the cover panel, whichever view is shown (the tiles take their drops
    // themselves, Form_Principal_Views.cpp).
    connect(Barra_Menu, &ToolBar::addFolderClicked, this,
            [this] { Botao_Adicionar_Pasta_Click(); });
    connectFilmDrops();
    library::FileDropTarget::install(libraryPage_->coverPanel(), [this](const QStringList &files) {
        filmDrops_.dropCoverOnPanel(files);
    });

    connect(preferencesPage_, &PreferencesPage::resetRequested, this,
            [this] { libraryPage_->clearAll(); });
    connect(preferencesPage_, &PreferencesPage::backupRequested, this,
            [this] { libraryPage_->Criar_Copia_Seguranca(); });
}
