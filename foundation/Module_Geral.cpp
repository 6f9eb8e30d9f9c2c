#include "foundation/Module_Geral.h"

#include "foundation/Config.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Ler_INI.h"
#include "foundation/MessageText.h"
#include "platform/System/SingleInstance.h"
#include "platform/Window/Events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

#include <exception>

namespace Module_Geral {

platform::ProgramFolder &programFolder()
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

// The claim of the running start, for a cancelled setup to give back.
platform::SingleInstance *runningClaim = nullptr;

// The texts of the language the preferences name: nothing else has named a
// language yet when the start speaks.
QString startText(const LanguageKey &key, const char *english)
{
    if (Lingua_Actual.isEmpty())
        Lingua_Actual = config::text(config::Key::Language, Caminho_Preferencias);
    const QString text =
        languageText(key, Idioma::languageFilePath(programFolder(), Lingua_Actual));
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

void tellLockRefused(const platform::SingleInstance::Refusal &refusal)
{
    const QString message =
        message_text::fill(startText(Lng::Message::Error_Lock_Refused,
                                     "Quorlen cannot start: the file %1 cannot be opened or "
                                     "locked."),
                           {message_text::bounded(QDir::toNativeSeparators(refusal.path))});
    Mostrar_Mensagem(
        QStringLiteral("Error"),
        message_text::withDetails(message, startText(Lng::Message::Error_Details, "Details: %1"),
                                  message_text::bounded(refusal.reason)));
}

// A UTF-16 preferences file is read but never written: without a word the
// user's changes of settings would simply not last.
void tellPreferencesKeptAsTheyAre()
{
    const QString message = message_text::fill(
        startText(Lng::Message::Error_Preferences_Utf16,
                  "The preferences file %1 is written in UTF-16: changes to its settings are "
                  "not saved into it."),
        {message_text::bounded(QDir::toNativeSeparators(Caminho_Preferencias))});
    Mostrar_Mensagem(QStringLiteral("Information"), message);
}

bool anyWindowVisible()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return w->isVisible(); });
}

} // namespace

StartResult Main(const platform::ProgramFolder &pasta, platform::SingleInstance &instancia,
                 const StartWindows &janelas)
{
    switch (instancia.claimProgram()) {
    case platform::SingleInstance::Start::Alone:
        break;
    case platform::SingleInstance::Start::AnotherRuns:
        return StartResult::AnotherInstance;
    case platform::SingleInstance::Start::LockRefused:
        programFolder() = pasta;
        Caminho_Preferencias = pasta.preferencesFile();
        tellLockRefused(instancia.refusal());
        return StartResult::LockRefused;
    }
    programFolder() = pasta;
    Caminho_Preferencias = pasta.preferencesFile();
    if (isUtf16Ini(Caminho_Preferencias))
        tellPreferencesKeptAsTheyAre();

    // Only an installed file holds "False"; every other value, a missing key
    // or file included, means the program has been set up.
    if (config::text(config::Key::InstalledProgram, Caminho_Preferencias) ==
        QLatin1String("False")) {
        showSkippingFailure(janelas.Mostrar_Setup);
        return StartResult::Setup;
    }
    showSkippingFailure(janelas.Mostrar_Principal);
    return StartResult::Principal;
}

int Executar(const platform::ProgramFolder &pasta, const StartWindows &janelas)
{
    platform::SingleInstance instancia(pasta.file(QStringLiteral("Quorlen")));
    runningClaim = &instancia;
    const auto forget = qScopeGuard([] { runningClaim = nullptr; });
    const StartResult inicio = Main(pasta, instancia, janelas);
    if (inicio == StartResult::AnotherInstance)
        return 0;
    if (inicio == StartResult::LockRefused)
        return 1;
    // With no window open the event loop would never end.
    if (!anyWindowVisible())
        return 0;
    const int result = QCoreApplication::exec();
    instancia.holdUntilExit();
    return result;
}

void endStartLeavingNothing(int status)
{
    if (runningClaim)
        runningClaim->releaseLeavingNothing();
    platform::endProgram(status);
}

bool Existe_Ficheiro_ou_Pasta(const QString &Caminho, bool Pasta)
{
    if (Caminho.isEmpty())
        return false;
    const QFileInfo info(Caminho);
    return Pasta ? info.isDir() : info.exists();
}

} // namespace Module_Geral
