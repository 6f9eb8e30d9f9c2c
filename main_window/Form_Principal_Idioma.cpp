// Interface texts of the main window, from section Main of the language file.
#include "main_window/Chrome/ThemePopup.h"
#include "main_window/Chrome/TitleBar.h"
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/AboutPage.h"
#include "main_window/Pages/FilmListPanel.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/Pages/LibraryPage.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/RecordEditor/RecordEditor.h"

#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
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
    auto T = [&](const LanguageKey &chave) { return languageText(chave, ficheiro); };

    titleBar_->loadTexts(ficheiro);
    Barra_Menu->loadTexts(ficheiro);
    Frame_Tema->loadTexts(ficheiro);
    preferencesPage_->loadTexts(ficheiro);
    libraryPage_->editor()->Carregar_Idioma();
    aboutPage_->loadTexts(ficheiro);

    for (platform::FlexGrid *g : {&libraryPage_->filmList()->cells(), &MSFlexGrid1}) {
        g->setTextMatrix(0, catalogue::ColId, QStringLiteral("Id"));
        int coluna = catalogue::ColName;
        for (const LanguageKey &chave : Lng::kColumnHeadingKeys)
            g->setTextMatrix(0, coluna++, T(chave));
    }
    libraryPage_->filmList()->repaintList();
    for (TileFrame *pagina : {static_cast<TileFrame *>(libraryPage_->iconsFrame()),
                              static_cast<TileFrame *>(libraryPage_->galleryFrame())})
        pagina->setEmptyTexts(T(Lng::Main::Label_No_Movie_Available),
                              T(Lng::Main::Label_Click_Here));

    // What follows the new texts: tabs and button groups re-spaced, the
    // club browser's buttons with them.
    layOutTabs();
    Barra_Menu->placeGroups();
    // The video page's strip and the club's links, titles and plates.
    Video->Carregar_Idioma();
    Clube->Carregar_Idioma();
}
