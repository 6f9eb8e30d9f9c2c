// The updater as Options/Update runs it (its start routine, window, signal
// handling), with OK pressed once the window is up: a test starts it as a
// process and acts on it from outside. Its program clock stands still, so
// no time-out of the download passes however long the test takes to act.
#include "Actualizador/Form_Download/Form_Download.h"
#include "Actualizador/Module_Geral.h"
#include "platform/System/ProgramClock.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Update"));
    const platform::ManualClock clock;
    return Actualizador::Module_Geral::Main([](Actualizador::Form_Download &window) {
        QTimer::singleShot(0, &window, [&window] { window.Botao_Ok_Click(); });
    });
}
