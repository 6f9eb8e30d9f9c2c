/*
 * Asks a server for the newest version, starts the updater with this build's version and opens the
 * program's web site. check keeps the running request in check_, so a new check replaces the one
 * under way, and passes the answer on as versionChecked. startUpdater records in failed_ whether
 * the start failed, for updaterFailedToStart.
 */
#include "main_window/ProgramUpdates.h"

#include "foundation/Module_Geral.h"
#include "platform/System/Version.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

ProgramUpdates::ProgramUpdates(QObject *parent) : QObject(parent) {}

void ProgramUpdates::check()
{
    // The callback runs when the request ends, on an answer or on the time limit.
    check_ = Verificacao_Versao::Verificar(
        server_, Verificacao_Versao::Tempo_Limite_ms,
        [this](Verificacao_Versao::Resultado resultado) { Q_EMIT versionChecked(resultado); });
}

bool ProgramUpdates::startUpdater()
{
    const QString programa = Module_Geral::programFolder().updaterProgram();
    const QFileInfo info(programa);
    const QString versao = QStringLiteral("%1.%2.%3")
                               .arg(platform::Version::major())
                               .arg(platform::Version::minor())
                               .arg(platform::Version::revision());
    // The start is not tried when the file is missing or not executable; otherwise the updater
    // runs detached, with the Options folder as its working folder and "--installed-version
    // major.minor.revision" as its arguments.
    failed_ = !info.isFile() || !info.isExecutable() ||
              !QProcess::startDetached(programa, {QStringLiteral("--installed-version"), versao},
                                       Module_Geral::programFolder().file("Options"));
    if (failed_)
        Q_EMIT updaterFailed();
    return !failed_;
}

void ProgramUpdates::openWebsite() const
{
    const QUrl url(website_.trimmed());
    // Only a web address goes to the default browser.
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https"))
        QDesktopServices::openUrl(url);
}
