// Wiring of the window's event handlers: tabs, toolbar, pop-ups, the
// Preferences and About pages, the clicks that close the pop-ups and the
// pointer moves that reset the hover colour.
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

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStringList>

#include <array>

namespace {

// What a click leaves the pop-ups open on; a click anywhere else in the
// window closes them before the clicked control acts, as a drop-down closes
// when the user clicks elsewhere. The openers toggle their own and leave the
// others (the theme button closes the others itself, after reading whether
// its own was open); the volume pop-up keeps them all; the club page closes
// them itself, on the press; the window's own buttons, the club's stream
// buttons and the controls below do a job of their own that leaves them.
const QStringList kClicksLeavingPopUpsOpen = {
    "Botao_Tema",        "Botao_Mudo",       "Barra_Volume",     "Seta_Categoria",
    "Seta_Tipo",         "Seta_Lingua",      "Text_Lingua",      "Frame_Loja",
    "Botao_Stream(0)",   "Botao_Stream(1)",  "Botao_Fechar",     "Botao_Maximizar",
    "Botao_Restaurar",   "Botao_Minimizar",  "Botao_FullScreen", "Text_Capa",
    "Seta_Capa",         "Seta_Directorio",  "Estrela1",         "Estrela2",
    "Estrela3",          "Estrela4",         "Estrela5",         "Check_Actualizacoes",
    "Pic_Actualizacoes", "Opcao_Esquerda",   "Opcao_Direita",    "Pic_Esquerda",
    "Pic_Direita",       "Close_Informacao", "Botao_Reset",      "Botao_Copia_Seguranca"};
// The list pop-ups whose rows close what a choice closes (the language list
// only itself); their edges are background.
const QStringList kRowsLeavingPopUpsOpen = {"Combo_Categorias", "Combo_Tipo", "Lista_Linguas"};

// The background areas whose pointer moves put the full-screen strip back to
// its resting colour (besides the window itself): the title bar and its name,
// three of the tabs, the bars, the panes and pages, the search box, the player
// and the club page; a move that reaches none of them (over a button, a
// caption, a text box) keeps the strip lit.
const QStringList kAreasResettingHover = {"Barra_ControlBox",
                                          "Label_Titulo",
                                          "Separador_Biblioteca",
                                          "Separador_Video",
                                          "Separador_Preferencias",
                                          "Barra_Menu",
                                          "Barra_Botoes",
                                          "Barra_Lateral",
                                          "Frame_Capa",
                                          "Frame_Centro",
                                          "Text_Pesquisa",
                                          "Frame_Dados",
                                          "Frame_Preferencias",
                                          "Frame_Sobre",
                                          "Frame_Video",
                                          "Wmp",
                                          "Frame_Loja"};
// The lists whose rows reset it too.
const QStringList kRowsResettingHover = {"Lista_Categorias", "Lista_Filmes"};

bool resetsHover(const QWidget *moved, const QWidget *window)
{
    if (moved == window || kAreasResettingHover.contains(moved->objectName()))
        return true;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(moved->parentWidget());
    return area && area->viewport() == moved && kRowsResettingHover.contains(area->objectName());
}

bool leavesPopUpsOpen(const QWidget *clicked, const QWidget *window)
{
    if (qobject_cast<const QScrollBar *>(clicked))
        return true;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(clicked->parentWidget());
    if (area && area->viewport() == clicked && kRowsLeavingPopUpsOpen.contains(area->objectName()))
        return true;
    for (const QWidget *w = clicked; w && w != window; w = w->parentWidget())
        if (kClicksLeavingPopUpsOpen.contains(w->objectName()))
            return true;
    return false;
}

} // namespace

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

    // A click closes the pop-ups.
    watchClicks(this, [this](QWidget *clicked) {
        if (!leavesPopUpsOpen(clicked, this))
            Ocultar_Objectos();
    });
    // A move over a background area resets the hover colour of the
    // full-screen strip.
    watchMoves(this, [this](QWidget *moved) {
        if (resetsHover(moved, this))
            Repor_Imagens();
    });
}
