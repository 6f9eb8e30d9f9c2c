// The film library on the main window: the toolbar's Add Folder. The catalogue's load, the list,
// the selection, rating, the filter and the search, Delete, clear-all, the backup copy, the drops
// and the folder import are the library page's (main_window/Pages/LibraryPage*.cpp).
#include "main_window/Form_Principal.h"
#include "main_window/Pages/LibraryPage.h"

void Form_Principal::Botao_Adicionar_Pasta_Click()
{
    Ocultar_Objectos();
    libraryPage_->importFolder(Cor_Tema());
}
