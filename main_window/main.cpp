#include "foundation/Module_Geral.h"
#include "platform/ProgramFolder.h"
#include "platform/Version.h"

#include <QApplication>

// Quorlen takes no arguments: everything it needs lies in its own folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Version::productName());

    // The windows the start routine chooses between.
    const Module_Geral::Janelas_Iniciais janelas;
    return Module_Geral::Executar(platform::ProgramFolder::ofExecutable(), janelas);
}
