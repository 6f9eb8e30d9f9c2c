// The updater's window is worked from the keyboard alone: Tab and Shift+Tab
// go from box to box in the order they stand, and no box keeps the focus.
#include "Actualizador/Form_Download/Form_Download.h"
#include "Actualizador/Module_Geral.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/TempProgramFolder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(UpdaterKeyboard, TabGoesThroughTheWindowInOrder)
{
    TempProgramFolder prog;
    prog.write(QStringLiteral("Options/Properties.ini"),
               QStringLiteral("[Path]\nLocation_Of_Program=%1/\n[Preferences]\nLanguage=English\n"
                              "[Information]\nProgram=Quorlen\n")
                   .arg(prog.path())
                   .toUtf8());
    Actualizador::Module_Geral::Iniciar(prog.file(QStringLiteral("Options")));
    Actualizador::Form_Download window;
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(test_support::focusTraps(&window), QStringList());
    EXPECT_EQ(test_support::tabCycle(window.Text_Pasta_Destino),
              QStringList(
                  {"Text_Pasta_Destino", "Check_Iniciar_Programa", "Botao_Ok", "Botao_Cancelar"}));
}
