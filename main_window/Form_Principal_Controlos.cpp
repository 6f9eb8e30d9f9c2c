// Creation of the main window's frame controls with their design state: title
// bar, tabs, toolbar, player bar and the library views (the editor page is
// made by the record editor, main_window/RecordEditor/).
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ResizeGrip.h"
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/SearchBox.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"

#include "media/Club/ClubView.h"

using namespace widget_making;

void Form_Principal::createTitleBar()
{
    Linha_Lateral_Esquerda = makePanel(this, "Linha_Lateral_Esquerda", window_colours::kLine);
    Linha_Lateral_Direita = makePanel(this, "Linha_Lateral_Direita", window_colours::kLine);

    titleBar_ = new TitleBar(this);
    Barra_Pesquisa = new SearchBox(titleBar_);
    // On a narrow window with long captions (Portuguese at the minimum
    // width) the last tab strip reaches under the search box; it stays in
    // front, above the view icons too, so it is whole and takes its own
    // clicks.
    Barra_Pesquisa->raise();
}

void Form_Principal::createToolBar()
{
    Barra_Menu = new ToolBar(this);
    // The club's browser buttons (close, reload) live in the toolbar.
    Barra_Menu->hostStreamButtons(Clube->Botao_Stream(0), Clube->Botao_Stream(1));

    Frame_Tema = new ThemePopup(this);
}

void Form_Principal::createPlayerBar()
{
    Barra_Botoes = new PlayerBar(this, window_colours::kButtonBar);
    resizeGrip_ = new ResizeGrip(Barra_Botoes);
    // The seek bar and the time captions come with the video screen.
    Barra_Botoes->createTransport();
    // The club browser's status line.
    Clube->moveStatusLineTo(Barra_Botoes);
    Barra_Botoes->createRating();
}

void Form_Principal::createLibrary()
{
    // The page shows the catalogue's films and answers what the catalogue
    // tells; what the page tells, the window does.
    libraryPage_ = new LibraryPage(Catalogo_, this);
    connect(libraryPage_, &LibraryPage::message, this,
            [this](const QString &tipo, const QString &texto) { libraryMessage(tipo, texto); });
    libraryPage_->setQuestion(
        [this](const QString &pergunta) { return askMainQuestion(pergunta); });
    connect(libraryPage_, &LibraryPage::activated, this, [this] { Ocultar_Objectos(); });
    connect(libraryPage_, &LibraryPage::hovered, this, [this] { Repor_Imagens(); });
    connect(libraryPage_, &LibraryPage::filmShown, this,
            [this](const QString &estrelas) { Barra_Botoes->showRating(estrelas); });
    connect(libraryPage_, &LibraryPage::playRequested, this,
            [this](int linha) { playFilmOfRow(linha); });
    connect(libraryPage_, &LibraryPage::searchReset, this, [this] { Barra_Pesquisa->clear(); });
}
