#include "foundation/Module_Geral.h"

namespace Module_Geral {

platform::ProgramFolder &Pasta_Programa()
{
    static platform::ProgramFolder folder;
    return folder;
}

QString Caminho_Preferencias;
QString Caminho_Idioma;
QString Lingua_Actual;
int Twips_Por_Pixel_X = 0;
int Twips_Por_Pixel_Y = 0;
QString Resposta_Mensagem;
bool A_Arrastar_Form = false;
int Cursor_Anterior_X = 0;
int Cursor_Anterior_Y = 0;

} // namespace Module_Geral
