// The tab switching (the title bar draws the tabs): the routine that hides
// every page before a tab shows its own, the side of the category bar, and
// the closing of the pop-ups.
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/CoverPanel.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/Pages/SearchBox.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

void Form_Principal::Ocultar_Frames()
{
    // Every page's parts hidden (a hidden part with the focus hands it on
    // to the next one shown); the editor's page loses its error bar, so
    // that it shows again without it.
    libraryPage_->hideParts();
    for (QWidget *w : std::initializer_list<QWidget *>{preferencesPage_, Clube, aboutPage_})
        w->hide();
    Barra_Menu->hideGroups();
    Barra_Pesquisa->hide();
    titleBar_->setViewIconsVisible(false);
    Video->hidePage();
    Barra_Botoes->hideControls();
    preferencesPage_->showSaved(false);
    Clube->fecharSeparador();
}

void Form_Principal::showLibraryPlayer()
{
    Video->showTimeCaptions();
    Barra_Botoes->showPlayer(Video->Em_Reproducao());
}

bool Form_Principal::openTab(int indice)
{
    // A click on a tab always closes the pop-ups; the selected tab does
    // nothing more.
    Ocultar_Objectos();
    if (titleBar_->tabSelected(indice))
        return false;
    titleBar_->resetTabs();
    Ocultar_Frames();
    titleBar_->selectTab(indice);
    return true;
}

void Form_Principal::Label_Biblioteca_Click()
{
    if (!openTab(0))
        return;
    if (libraryPage_->isEditing()) {
        libraryPage_->showEditor();
        Barra_Menu->showGroup(ToolBar::Group::Editor);
        return;
    }
    bool numero = false;
    const int vista = Form_Skin::instance().Text_Visualizacao.toInt(&numero);
    Icon_Visao_Click(numero ? vista : 0);
}

void Form_Principal::Label_Video_Click()
{
    if (!openTab(1))
        return;
    Video->showPage();
    Barra_Menu->showGroup(ToolBar::Group::Video);
    showLibraryPlayer();
}

void Form_Principal::Label_Loja_Click()
{
    if (!openTab(2))
        return;
    Clube->show();
    // The browser's buttons come back with an open browser; the first
    // opening builds the home page.
    Clube->abrirSeparador();
}

void Form_Principal::Label_Preferencias_Click()
{
    if (!openTab(3))
        return;
    preferencesPage_->show();
    Barra_Menu->showGroup(ToolBar::Group::Preferences);
}

void Form_Principal::Label_Sobre_Click()
{
    if (!openTab(4))
        return;
    aboutPage_->show();
    Barra_Menu->showGroup(ToolBar::Group::About);
}

void Form_Principal::Posicionar_Frames()
{
    libraryPage_->placeBar(preferencesPage_->barOnLeft());
}

void Form_Principal::Ocultar_Objectos()
{
    libraryPage_->closeDropDowns();
    preferencesPage_->closeLanguageList();
    Video->closeVolumeBar();
    Frame_Tema->hide();
}

void Form_Principal::Repor_Imagens()
{
    Video->resetFullScreenButton();
}
