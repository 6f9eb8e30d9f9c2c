// Not a test: lays the main window out in a temporary program folder and
// saves a picture of every tab in every skin at two sizes, for a person to
// look at. Usage: main_window_capturas <output folder>
#include "main_window/Form_Principal.h"

#include "tests/support/EditorControls.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>

#include <array>

using test_support::EditorOf;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    TempProgramFolder pasta;
    pasta.write("Options/Properties.ini", test_support::PicturePreferences(9000, 11900));
    const auto aberta = test_support::OpenMainWindow(pasta.path());
    Form_Principal &janela = *aberta;
    const char *skins[4] = {"Pink", "Blue", "Green", "Orange"};
    const QSize tamanhos[2] = {{793, 600}, {1280, 800}};
    for (int s = 0; s < 4; ++s) {
        janela.Aplicar_Skin(skins[s]);
        for (const QSize &t : tamanhos) {
            janela.resize(t);
            app.processEvents();
            for (int i = 0; i < 5; ++i) {
                test_support::Click(test_support::Tab(janela, i));
                app.processEvents();
                janela.grab().save(QDir(saida).filePath(QStringLiteral("mw_%1_%2x%3_tab%4.png")
                                                            .arg(skins[s])
                                                            .arg(t.width())
                                                            .arg(t.height())
                                                            .arg(i)));
            }
            janela.Label_Biblioteca_Click();
        }
    }
    // The editor page, and the view pages.
    janela.resize(1100, 760);
    EditorOf(janela).setEditing(true);
    janela.Label_Video_Click();
    janela.Label_Biblioteca_Click();
    app.processEvents();
    janela.grab().save(QDir(saida).filePath("mw_editor.png"));
    EditorOf(janela).setEditing(false);
    for (int v = 1; v < 3; ++v) {
        janela.Icon_Visao_Click(v);
        app.processEvents();
        janela.grab().save(QDir(saida).filePath(QStringLiteral("mw_vista%1.png").arg(v)));
    }
    janela.Icon_Visao_Click(0);
    // The pop-ups open.
    QWidget *tema = test_support::Control(janela, "Botao_Tema");
    test_support::Click(tema);
    // The pointer goes on to the pop-up: the button no longer shows it.
    QEvent fora(QEvent::Leave);
    QApplication::sendEvent(tema, &fora);
    app.processEvents();
    janela.grab().save(QDir(saida).filePath("mw_tema.png"));
    return 0;
}
