// The record editor in the main window: the library page makes it and
// passes on what it tells; the window follows its page opening and closing
// and forwards the toolbar's record buttons to the library page.
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/Pages/LibraryPage.h"
#include "media/Video/VideoScreen.h"

using namespace catalogue;

// What the window does when the editor tells it what happened.
void Form_Principal::connectEditor()
{
    // Its clicks and hovers the page passes on as its own (activated,
    // hovered), which the window follows already.
    connect(libraryPage_, &LibraryPage::editorOpening, this, [this] { Ocultar_Frames(); });
    connect(libraryPage_, &LibraryPage::editorOpened, this,
            [this] { Barra_Menu->showGroup(ToolBar::Group::Editor); });
    connect(libraryPage_, &LibraryPage::editorClosing, this, [this] { Ocultar_Frames(); });
    connect(libraryPage_, &LibraryPage::editorClosed, this, [this] {
        bool numero = false;
        const int vista = Form_Skin::instance().Text_Visualizacao.toInt(&numero);
        Icon_Visao_Click(numero ? vista : 0);
        Barra_Menu->showGroup(ToolBar::Group::Library);
        Video->showTimeCaptions();
        Barra_Botoes->showLibraryControls();
    });
    // What it wrote and selected, its cover choices and its messages the
    // library page follows (LibraryPage::hostEditor).
}
