#pragma once

#include "platform/System/ProgramFolder.h"

#include <QString>

#include <functional>

namespace platform {
class SingleInstance;
}

// Program-wide values shared by every window of the program. Each starts
// empty or zero and lives for the whole run.
namespace Module_Geral {

// The program's folder; set once at start (tests set a temporary one).
platform::ProgramFolder &programFolder();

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

// The two windows the program can open with, each shown modeless by its
// action (its load runs inside). An empty action opens nothing.
struct StartWindows
{
    std::function<void()> Mostrar_Setup;
    std::function<void()> Mostrar_Principal;
};

enum class StartResult {
    AnotherInstance, // another instance runs: nothing was shown or written
    LockRefused,     // the program's lock cannot be taken: the user was told
    Setup,           // the first-run setup window was asked for
    Principal,       // the main window was asked for
};

// The start routine: ends at once when another instance of the program runs
// (`instancia` keeps this one's claim for the rest of the run), and ends
// after saying so, naming the file and the system's reason, when the lock
// cannot be taken where the catalogue is saved; otherwise sets
// programFolder and Caminho_Preferencias from `pasta` and opens the setup
// window when [Settings] Installed_Program is exactly "False", the main window
// otherwise. A failure inside a window's show is skipped.
StartResult Main(const platform::ProgramFolder &pasta, platform::SingleInstance &instancia,
                 const StartWindows &janelas);

// The whole run of the program for `pasta`: a single-instance claim, Main,
// then the event loop for as long as a window is open. Returns the exit code.
int Executar(const platform::ProgramFolder &pasta, const StartWindows &janelas);

// Ends a start that wrote nothing (a cancelled first-run setup) with
// `status`: the lock file the run made goes first, so a cancelled setup
// leaves the program folder as it found it.
void endStartLeavingNothing(int status);

// With Pasta true: whether Caminho names an existing folder. With Pasta
// false: whether it names anything that exists. Never fails; "" is false.
bool Existe_Ficheiro_ou_Pasta(const QString &Caminho, bool Pasta);

} // namespace Module_Geral
