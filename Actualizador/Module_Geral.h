#pragma once

#include <QString>

#include <functional>

namespace Actualizador {
class Form_Download;
}

// The updater's program-wide values and its start routine. The updater runs
// from the main program's Options folder and reads that program's
// preferences file; it never writes it.
namespace Actualizador::Module_Geral {

// The updater's own folder + "/Properties.ini".
extern QString Caminho_Preferencias;
// [Path] Location_Of_Program: the installation folder.
extern QString Localizacao_Programa;
// [Preferences] Language: the language name.
extern QString Idioma_Programa;
// The language file of the updater's texts, set by Form_Download's
// Carregar_Idioma (the message box reads the same file).
extern QString Caminho_Idioma;

// Reads the three values above from the preferences file in `ownFolder` and
// points the shared services (message box, language lookups) at the main
// program's folder (the one that holds `ownFolder`) and language.
void Iniciar(const QString &ownFolder);

// The entry point: Iniciar with the folder of the running updater, then the
// window. Returns the window's exit code once the updater has ended.
// `shown` runs once the window is on screen (tests press OK through it).
int Main(const std::function<void(Form_Download &)> &shown = {});

} // namespace Actualizador::Module_Geral
