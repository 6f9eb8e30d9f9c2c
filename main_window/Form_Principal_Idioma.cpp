// Interface texts of the main window, from section Main of the language file.
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"

#include "foundation/Idioma.h"
#include "foundation/Module_Geral.h"
#include "media/Club/ClubView.h"
#include "media/Video/VideoScreen.h"

void Form_Principal::Carregar_Idioma()
{
    using namespace Module_Geral;
    // A language name that could leave Languages/ names no file, so every
    // text reads empty as for a missing language.
    Caminho_Idioma = Idioma::languageFilePath(programFolder(), preferencesPage_->language());
    Lingua_Actual = preferencesPage_->language();
    const QString ficheiro = Caminho_Idioma;

    titleBar_->loadTexts(ficheiro);
    Barra_Menu->loadTexts(ficheiro);
    Frame_Tema->loadTexts(ficheiro);
    preferencesPage_->loadTexts(ficheiro);
    aboutPage_->loadTexts(ficheiro);
    libraryPage_->loadTexts(ficheiro);

    // What follows the new texts: tabs and button groups re-spaced, the
    // club browser's buttons with them.
    layOutTabs();
    Barra_Menu->placeGroups();
    // The video page's strip and the club's links, titles and plates.
    Video->Carregar_Idioma();
    Clube->Carregar_Idioma();
}
