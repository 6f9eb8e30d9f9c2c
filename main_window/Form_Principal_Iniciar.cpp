// One-time layout at start-up: the tile templates of the icon and gallery
// views and the club browser's toolbar buttons. A resize moves none of it.
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/GalleryFrame.h"
#include "main_window/Pages/IconsFrame.h"
#include "main_window/Pages/LibraryPage.h"

#include "foundation/Form_Skin/Form_Skin.h"

void Form_Principal::Iniciando_Programa()
{
    Loja_Carregada = false;

    // Icon tile template.
    libraryPage_->iconsFrame()->placeTemplates(Form_Skin::instance().size("Icon_Sem_Capa"));

    // Gallery tile template.
    libraryPage_->galleryFrame()->placeTemplates(Form_Skin::instance().size("Imagem_Cover_Art"));
    libraryPage_->setGallerySpacing(20);

    // The club browser's two buttons take the place of the library's first
    // toolbar buttons.
    Barra_Menu->placeStreamButtons();
}
