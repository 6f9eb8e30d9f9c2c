// A stand-in for the program in the single-instance test: the real start
// routine with windows that only report which one was asked for. With a
// third argument "spawn" the window starts a program that outlives it, as
// the main window starts the updater, and writes its process id beside the
// marker ("<marker>.child"). A message box the start shows is answered
// at once, its text written beside the marker ("<marker>.message").
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Module_Geral.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString marker = QString::fromLocal8Bit(argv[2]);
    const bool spawn = argc > 3 && qstrcmp(argv[3], "spawn") == 0;
    std::unique_ptr<QWidget> window;
    const auto open = [&](const char *which) {
        window = std::make_unique<QWidget>();
        window->show();
        qint64 child = 0;
        if (spawn && QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("300")},
                                             QString(), &child)) {
            QFile pid(marker + QStringLiteral(".child"));
            if (pid.open(QIODevice::WriteOnly))
                pid.write(QByteArray::number(child));
        }
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write(which);
    };
    // The start's message box is modal: it is read and closed from inside
    // its own event loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<Form_Mensagem *>(w); box && box->isVisible()) {
                QFile file(marker + QStringLiteral(".message"));
                if (file.open(QIODevice::WriteOnly))
                    file.write(box->Label_Mensagem->text().toUtf8());
                file.close();
                box->close();
            }
    });
    answer.start(20);
    Module_Geral::StartWindows janelas;
    janelas.Mostrar_Setup = [&] { open("setup"); };
    janelas.Mostrar_Principal = [&] { open("main"); };
    return Module_Geral::Executar(platform::ProgramFolder(folder), janelas);
}
