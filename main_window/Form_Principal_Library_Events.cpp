// The film library's events on the main window's own parts: Space on the
// list (the player), the search box, the player bar's stars, the toolbar's
// record and Add Folder buttons, and the Preferences page's clear-all and
// backup buttons. The page's own parts are wired by the page
// (LibraryPage::connectEvents).
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/Pages/SearchBox.h"

void Form_Principal::connectLibraryEvents()
{
    if (libraryEventsConnected_)
        return;
    libraryEventsConnected_ = true;

    // Space on the list pauses or plays.
    connect(libraryPage_, &LibraryPage::pauseOrPlayRequested, this, [this] {
        if (seekTimerRunning())
            Botao_Pausa_Click();
        else
            Botao_Play_Click();
    });

    Barra_Pesquisa->connectEvents();
    connect(Barra_Pesquisa, &SearchBox::searchRequested, this, [this] {
        Ocultar_Objectos();
        libraryPage_->search(Barra_Pesquisa->text());
    });

    connect(Barra_Botoes, &PlayerBar::ratingChosen, this, [this](int estrelas) {
        Ocultar_Objectos();
        libraryPage_->Classificar_Filme(estrelas);
    });

    // The toolbar's record buttons.
    connect(Barra_Menu, &ToolBar::newClicked, this, [this] { libraryPage_->newRecord(); });
    connect(Barra_Menu, &ToolBar::editClicked, this, [this] { libraryPage_->editRecord(); });
    connect(Barra_Menu, &ToolBar::deleteClicked, this,
            [this] { libraryPage_->deleteSelectedFilm(); });
    connect(Barra_Menu, &ToolBar::cancelClicked, this, [this] { libraryPage_->cancelRecord(); });
    connect(Barra_Menu, &ToolBar::okClicked, this, [this] { libraryPage_->saveRecord(); });
    connect(Barra_Menu, &ToolBar::addFolderClicked, this,
            [this] { Botao_Adicionar_Pasta_Click(); });

    connect(preferencesPage_, &PreferencesPage::resetRequested, this,
            [this] { libraryPage_->clearAll(); });
    connect(preferencesPage_, &PreferencesPage::backupRequested, this,
            [this] { libraryPage_->Criar_Copia_Seguranca(); });
}
