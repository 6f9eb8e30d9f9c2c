#pragma once

#include <QString>

#include <array>

// The texts and settings the film library reads: interface texts from the
// current language file, column widths from the preferences file.
namespace Textos_Biblioteca {

// [Main] and [Message] of the current language file ("" when missing).
QString Main(const char *chave);
QString Mensagem_Texto(const char *chave);

// The texts of the category bar: [Main] Grid_Categories_All, then the 18
// categories in their fixed order. Read from the current language file
// once, and again only when that file or its path changes, so the counts
// that follow every save cost no file reads.
struct Textos_Categorias
{
    QString todas;
    std::array<QString, 18> categorias;
};
const Textos_Categorias &Categorias();

// Messages of the library's own safety checks. Each is read from [Message]
// under its key (below); a language file without the key gets the English
// text, so the user is never left with an empty box.
enum Mensagem_Propria {
    Erro_Ler_Catalogo,     // Error_Load_Library: the catalogue file could not be read
    Erro_Nao_Carregado,    // Error_Library_Not_Saved: a change not saved, no file in its place
    Erro_Gravar_Catalogo,  // Error_Save_Library: a save failed
    Erro_Catalogo_Cheio,   // Error_Library_Full: no room for another film (%1: films held)
    Catalogo_Danificado,   // Error_Library_Damaged: rows could not be read (%1: how many)
    Catalogo_Nao_Ficheiro, // Error_Library_Not_A_File: a folder or device in the file's place
    Erro_Guardar_Original, // Error_Library_Original_Not_Kept: the damaged file not kept first
};
QString Mensagem(Mensagem_Propria qual);
// The message with its %1 replaced by `numero`.
QString Mensagem(Mensagem_Propria qual, qint64 numero);
const char *Chave(Mensagem_Propria qual);

// Width in twips of film-list column `coluna` (1 to 8) from [Settings]
// Grid_Film_Col_<coluna>; a missing or damaged value gives 1500.
int Largura_Coluna(int coluna);

} // namespace Textos_Biblioteca
