#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

// Program-wide values shared by every window of the program. Each starts
// empty or zero and lives for the whole run.
namespace Module_Geral {

// The program's folder; set once at start (tests set a temporary one).
platform::ProgramFolder &Pasta_Programa();

// Full path of Options/Properties.ini, set by the start routine.
extern QString Caminho_Preferencias;
// Full path of the language file whose texts were loaded last.
extern QString Caminho_Idioma;
// The current language name (the main window's Text_Lingua hands it on):
// the message box and the folder import read it from here, so they never
// need the main window to exist.
extern QString Lingua_Actual;
// The screen's twips per pixel, stored by each window's load.
extern int Twips_Por_Pixel_X;
extern int Twips_Por_Pixel_Y;
// The answer of the last question: "Sim", "Nao" or empty.
extern QString Resposta_Mensagem;
// Title-bar drag state, one for all windows.
extern bool A_Arrastar_Form;
extern int Cursor_Anterior_X;
extern int Cursor_Anterior_Y;

} // namespace Module_Geral
