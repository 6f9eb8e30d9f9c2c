#include "foundation/Form_Setup/Form_Setup.h"
#include "foundation/Module_Geral.h"
#include "platform/Events.h"
#include "platform/ProgramFolder.h"
#include "platform/Version.h"

#include <QApplication>

#include <memory>

// Quorlen takes no arguments: everything it needs lies in its own folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Version::productName());

    // The windows the start routine chooses between. Each is built on first
    // use and lives until the program ends.
    Module_Geral::Janelas_Iniciais janelas;
    std::unique_ptr<Form_Setup> setup;

    janelas.Mostrar_Setup = [&] {
        // The setup's OK hands the chosen language on and opens the main
        // window; Cancel, the close button and Esc end the program.
        setup = std::make_unique<Form_Setup>(
            [&](const QString &) {
                if (janelas.Mostrar_Principal)
                    janelas.Mostrar_Principal();
            },
            &platform::endProgram);
        // A setup that could not make the program's folders has said so and
        // stays closed; with no window open the program then ends.
        if (setup->loaded())
            setup->show();
    };

    return Module_Geral::Executar(platform::ProgramFolder::ofExecutable(), janelas);
}
