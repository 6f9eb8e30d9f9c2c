#include "Actualizador/Module_Geral.h"

#include "Actualizador/EndSignals.h"
#include "Actualizador/Form_Download/Form_Download.h"
#include "foundation/Config.h"
#include "foundation/Module_Geral.h"

#include <QApplication>
#include <QDir>

namespace Actualizador::Module_Geral {

QString Caminho_Preferencias;
QString Localizacao_Programa;
QString Idioma_Programa;
QString Caminho_Idioma;

void Iniciar(const QString &ownFolder)
{
    Caminho_Preferencias = QDir(ownFolder).filePath(QStringLiteral("Properties.ini"));
    // Read whole: a long install folder must not be cut.
    Localizacao_Programa = config::text(config::Key::LocationOfProgram, Caminho_Preferencias);
    Idioma_Programa = config::text(config::Key::Language, Caminho_Preferencias);

    // The updater ships in the Options folder of the program it updates:
    // that program's Languages/ lie beside Options/, wherever the updater was
    // started from and whatever folder a release is to be installed in (an
    // empty or new one holds no language files). The window and the shared
    // message box build their language paths from here.
    ::Module_Geral::programFolder() =
        platform::ProgramFolder(QDir(ownFolder).absoluteFilePath(QStringLiteral("..")));
    ::Module_Geral::Lingua_Actual = Idioma_Programa;
    ::Module_Geral::Caminho_Preferencias = Caminho_Preferencias;
}

int Main(const std::function<void(Form_Download &)> &shown)
{
    Iniciar(QCoreApplication::applicationDirPath());
    Form_Download window;
    QObject::connect(&window, &Form_Download::endUpdater, qApp,
                     [](int code) { QCoreApplication::exit(code); });
    // Asked to end from outside: as Cancel, so no work file stays behind.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &window, &Form_Download::Cancelar);
    window.show();
    if (shown)
        shown(window);
    return QApplication::exec();
}

} // namespace Actualizador::Module_Geral
