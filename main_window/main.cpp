#include "foundation/Class_Ini.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Setup/Form_Setup.h"
#include "foundation/Module_Geral.h"
#include "main_window/Form_Principal.h"
#include "main_window/StartupProbe.h"
#include "media/Wmp/Wmp.h"
#include "platform/System/ProgramFolder.h"
#include "platform/System/Version.h"
#include "platform/Web/WebBrowser.h"
#include "platform/Window/Events.h"

#include <QApplication>

#include <memory>

// Quorlen takes no arguments: everything it needs lies in its own folder.
int main(int argc, char **argv)
{
    // Playback through one chosen media backend, and the web engine's
    // requirements, must be settled before the application object exists.
    // The OpenGL context the web engine shares with the window is not among
    // them: made at the start it would load the system's OpenGL driver for
    // a view most starts never show (WebBrowser::shareGraphicsContexts).
    Wmp::chooseBackend();
    platform::WebBrowser::prepareEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Version::productName());

    // A catalogue file that cannot be read says so in the program's own
    // message box, with the document model's title and text.
    Class_Ini::setMessageHook([](const QString &title, const QString &text) {
        Form_Mensagem box;
        box.setCaption(title);
        box.setKind(QStringLiteral("Error"));
        box.setMessage(text);
        box.execModal();
    });

    // The windows are single: each is built (its load runs) on first use and
    // lives until the program ends.
    std::unique_ptr<Form_Principal> principal;
    std::unique_ptr<Form_Setup> setup;

    const auto loadMain = [&]() -> Form_Principal & {
        if (!principal)
            principal = std::make_unique<Form_Principal>();
        return *principal;
    };

    startup_probe::installIfAsked([&] { return principal.get(); });

    Module_Geral::StartWindows janelas;
    janelas.Mostrar_Principal = [&] {
        loadMain().show();
        platform::prepareWindowPixels(principal.get());
    };
    janelas.Mostrar_Setup = [&] {
        // OK hands the chosen language to the main window (loading it) and
        // shows it; Cancel, the close button and Esc end the program.
        setup = std::make_unique<Form_Setup>(
            [&](const QString &language) {
                Form_Principal &main = loadMain();
                main.setLanguage(language);
                main.show();
            },
            &Module_Geral::endStartLeavingNothing);
        // A setup that could not make the program's folders has said so and
        // stays closed; with no window open the program then ends.
        if (setup->loaded())
            setup->show();
    };

    return Module_Geral::Executar(platform::ProgramFolder::ofExecutable(), janelas);
}
