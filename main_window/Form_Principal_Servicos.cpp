// Operations of the film library and the video screen that the shell calls
// during start-up, tab switching and skin changes. The ones whose whole
// behaviour is plain window state are done here; those marked below belong
// to the library and video code, which fills them.
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/SearchBox.h"

#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Skin/Form_Skin.h"

// ---- library: the catalogue, the film list and the category bar are the
// library page's, main_window/Pages/LibraryPage*.cpp.

// ---- library: the view switch

void Form_Principal::Icon_Visao_Click(int Index)
{
    if (Index < 0 || Index > 2)
        Index = 0;
    Ocultar_Objectos();
    Form_Skin &skins = Form_Skin::instance();
    skins.Text_Visualizacao = QString::number(Index);
    titleBar_->showViewChosen(Index);
    // Only while the library tab is selected does the view show itself.
    if (!titleBar_->tabSelected(0) || libraryPage_->isEditing())
        return;
    Ocultar_Frames();
    libraryPage_->showView(Index);
    Barra_Menu->showGroup(ToolBar::Group::Library);
    Barra_Pesquisa->show();
    titleBar_->setViewIconsVisible(true);
    showLibraryPlayer();
}

// ---- video screen and club: Form_Principal_Video.cpp, Form_Principal_Loja.cpp

void Form_Principal::showMessage(const QString &tipo, const QString &texto)
{
    if (messageHandler_)
        messageHandler_(tipo, texto);
    else
        Mostrar_Mensagem(tipo, texto);
}

bool Form_Principal::askMainQuestion(const QString &question)
{
    // Its own box's answer decides, never one an earlier box left behind.
    return askInMessageBox(question);
}
