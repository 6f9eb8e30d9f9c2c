/*
 * Starts the updater's Qt application and exits with Module_Geral::Main's result.
 */
#include "Actualizador/Module_Geral.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Update"));
    return Actualizador::Module_Geral::Main();
}
