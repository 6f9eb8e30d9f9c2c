// Wiring of the window's event handlers: tabs, toolbar, pop-ups, the
// Preferences and About pages, and the background areas whose only job is to
// close the pop-ups (click) or reset the hover colour (mouse move).
#include "main_window/Chrome/PlayerBar.h"
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/MouseHooks.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/CategoryBar.h"
#include "main_window/Pages/CoverPanel.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/Pages/SearchBox.h"

#include <array>

void Form_Principal::connectEvents()
{
    connectWindowEvents();
    connectPageEvents();
}

void Form_Principal::connectPageEvents()
{
    // Tabs: a click anywhere on a strip acts as a click on its caption.
    const std::array<void (Form_Principal::*)(), 5> separadores = {
        &Form_Principal::Label_Biblioteca_Click, &Form_Principal::Label_Video_Click,
        &Form_Principal::Label_Loja_Click, &Form_Principal::Label_Preferencias_Click,
        &Form_Principal::Label_Sobre_Click};
    connect(titleBar_, &TitleBar::tabChosen, this,
            [this, separadores](int i) { (this->*separadores[i])(); });
    connect(titleBar_, &TitleBar::viewChosen, this, &Form_Principal::Icon_Visao_Click);

    // Theme.
    connect(Barra_Menu, &ToolBar::themeClicked, this, [this] { Botao_Tema_Click(); });
    connect(Frame_Tema, &ThemePopup::themeChosen, this, [this](int i) { Pic_Frame_Tema_Click(i); });

    // The editor's arrows and page are wired by the editor.
    // The player bar's buttons, the speaker's volume pop-up included, are
    // wired with the video screen (createVideo).

    // Preferences.
    connect(Barra_Menu, &ToolBar::applyClicked, this, [this] { Botao_Aplicar_Click(); });
    connect(preferencesPage_, &PreferencesPage::languageChosen, this,
            [this] { Carregar_Idioma(); });

    // About and update.
    connect(Barra_Menu, &ToolBar::webClicked, this, [this] { Botao_Web_Click(); });
    connect(Barra_Menu, &ToolBar::updateClicked, this, [this] { Botao_Actualizar_Click(); });

    // Background areas: a click closes the pop-ups, a move resets the hover
    // colour of the full-screen strip.
    for (QWidget *w :
         std::initializer_list<QWidget *>{Barra_Botoes, libraryPage_->categoryBar(), Barra_Pesquisa,
                                          libraryPage_->coverPanel(), libraryPage_->filmList()})
        onMouse(w, MouseEvent::Clicked, [this] { Ocultar_Objectos(); });
    for (QWidget *w :
         std::initializer_list<QWidget *>{Barra_Botoes, libraryPage_->categoryBar(),
                                          libraryPage_->coverPanel(), libraryPage_->filmList()})
        onMouse(w, MouseEvent::Moved, [this] { Repor_Imagens(); });
    connect(Barra_Menu, &ToolBar::clicked, this, [this] { Ocultar_Objectos(); });
    connect(Barra_Menu, &ToolBar::pointerMoved, this, [this] { Repor_Imagens(); });
    connect(Barra_Pesquisa, &SearchBox::clicked, this, [this] { Ocultar_Objectos(); });
    connect(Barra_Pesquisa, &SearchBox::pointerMoved, this, [this] { Repor_Imagens(); });
    connect(preferencesPage_, &PreferencesPage::clicked, this, [this] { Ocultar_Objectos(); });
    connect(preferencesPage_, &PreferencesPage::pointerMoved, this, [this] { Repor_Imagens(); });
    connect(aboutPage_, &AboutPage::clicked, this, [this] { Ocultar_Objectos(); });
    connect(aboutPage_, &AboutPage::pointerMoved, this, [this] { Repor_Imagens(); });
    connect(libraryPage_->categoryBar(), &CategoryBar::pointerMoved, this,
            [this] { Repor_Imagens(); });
    connect(&libraryPage_->filmList()->cells(), &platform::FlexGrid::MouseMove, this,
            [this] { Repor_Imagens(); });
    // The video page, its seek bar, captions and full-screen strip, the club
    // page and the editor's page close the pop-ups and reset the hover
    // pictures themselves.
}
