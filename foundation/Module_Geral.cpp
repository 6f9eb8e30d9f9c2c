#include "foundation/Module_Geral.h"

#include "foundation/Config.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <exception>

namespace Module_Geral {

platform::ProgramFolder &Pasta_Programa()
{
    static platform::ProgramFolder folder;
    return folder;
}

QString Caminho_Preferencias;
QString Caminho_Idioma;
QString Lingua_Actual;
int Twips_Por_Pixel_X = 0;
int Twips_Por_Pixel_Y = 0;
QString Resposta_Mensagem;
bool A_Arrastar_Form = false;
int Cursor_Anterior_X = 0;
int Cursor_Anterior_Y = 0;

namespace {

// Showing a window runs its load; a failure there is skipped and the start
// routine ends normally.
void showSkippingFailure(const std::function<void()> &show)
{
    if (!show)
        return;
    try {
        show();
    } catch (const std::exception &e) {
        qWarning("Window failed to open: %s", e.what());
    } catch (...) {
        qWarning("Window failed to open");
    }
}

bool anyWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return w->isVisible(); });
}

} // namespace

Resultado_Inicio Main(const platform::ProgramFolder &pasta, platform::SingleInstance &instancia,
                      const Janelas_Iniciais &janelas)
{
    if (instancia.anotherInstanceRuns())
        return Resultado_Inicio::Outra_Instancia;

    Pasta_Programa() = pasta;
    Caminho_Preferencias = pasta.preferencesFile();

    // Only an installed file holds "False"; every other value, a missing key
    // or file included, means the program has been set up.
    if (config::text(config::Key::InstalledProgram, Caminho_Preferencias) ==
        QLatin1String("False")) {
        showSkippingFailure(janelas.Mostrar_Setup);
        return Resultado_Inicio::Setup;
    }
    showSkippingFailure(janelas.Mostrar_Principal);
    return Resultado_Inicio::Principal;
}

int Executar(const platform::ProgramFolder &pasta, const Janelas_Iniciais &janelas)
{
    platform::SingleInstance instancia(pasta.file(QStringLiteral("Quorlen")));
    if (Main(pasta, instancia, janelas) == Resultado_Inicio::Outra_Instancia)
        return 0;
    // With no window open the event loop would never end.
    if (!anyWindowVisible())
        return 0;
    const int result = QCoreApplication::exec();
    instancia.holdUntilExit();
    return result;
}

QImage Carregar_Imagem(const QString &Caminho)
{
    return platform::pictures::load(Caminho);
}

bool Existe_Ficheiro_ou_Pasta(const QString &Caminho, bool Pasta)
{
    if (Caminho.isEmpty())
        return false;
    const QFileInfo info(Caminho);
    return Pasta ? info.isDir() : info.exists();
}

} // namespace Module_Geral
