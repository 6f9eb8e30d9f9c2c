// The record editor in the main window: the window makes it with its host
// (the film list, the catalogue, the steps around a change, messages and
// texts) and forwards its record buttons to it.
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "main_window/RecordEditor/RecordEditor.h"
#include "media/Video/VideoScreen.h"

using namespace catalogue;

// What the window does when the editor tells it what happened.
void Form_Principal::connectEditor(RecordEditor &editor)
{
    connect(&editor, &RecordEditor::activated, this, [this] { Ocultar_Objectos(); });
    connect(&editor, &RecordEditor::hovered, this, [this] { Repor_Imagens(); });
    connect(&editor, &RecordEditor::opening, this, [this] { Ocultar_Frames(); });
    connect(&editor, &RecordEditor::opened, this,
            [this] { Barra_Menu->showGroup(ToolBar::Group::Editor); });
    connect(&editor, &RecordEditor::closing, this, [this] { Ocultar_Frames(); });
    connect(&editor, &RecordEditor::closed, this, [this] {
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
