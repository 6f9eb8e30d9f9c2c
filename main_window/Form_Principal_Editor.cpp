// The record editor in the main window: the window makes it and forwards its
// record buttons to it; and Delete, which takes the selected film out of the
// catalogue without opening the page.
#include "main_window/Form_Principal.h"

#include "library/Catalogue.h"
#include "library/Textos_Biblioteca.h"
#include "main_window/RecordEditor/RecordEditor.h"

using namespace catalogue;

void Form_Principal::createEditor()
{
    Editor = std::make_unique<RecordEditor>(*this);
}

void Form_Principal::Botao_Eliminar_Click()
{
    Ocultar_Objectos();
    Repor_Imagens();
    const platform::FlexGrid &lista = Lista_Filmes->dados();
    if (lista.Rows() < 2)
        return;
    // The film is taken now: the answer cannot redirect the delete.
    const auto id = idOfRow(lista, lista.Row());
    const int linha = masterRowOf(MSFlexGrid1, lista, lista.Row());
    if (!id || linha < 1)
        return;
    MSFlexGrid1.setRow(linha);
    if (!askLibraryQuestion(Textos_Biblioteca::messageText(Lng::Message::Question_Delete_Record) +
                            QStringLiteral("\r\n") + lista.TextMatrix(lista.Row(), ColName)))
        return;
    Catalogo_.remove(*id);
    Guardar_a_Bilbioteca_dos_Filmes();
    Limpar_Campos();
    Preenche_Lista_Icons();
    Preenche_Lista_Galeria();
    Lista_Filmes_EnterCell();
}
