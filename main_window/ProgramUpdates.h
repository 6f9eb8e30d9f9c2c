#pragma once

#include "main_window/Verificacao_Versao.h"
#include "platform/Net/Http.h"

#include <QObject>
#include <QString>

// The program's side of its updates: the online version check, the start
// of the updater and the program's web site. The addresses come from
// [Information] of the preferences file at start-up; the window shows what
// the check and the updater tell.
class ProgramUpdates : public QObject
{
    Q_OBJECT
public:
    explicit ProgramUpdates(QObject *parent = nullptr);

    // Where the version check goes (scheme and host) and the web site.
    void setServer(const QString &address) { server_ = address; }
    const QString &server() const { return server_; }
    void setWebsite(const QString &address) { website_ = address; }
    const QString &website() const { return website_; }
    // Asks the server for the newest version without waiting for it; a newer
    // check cancels the one under way, and so does the end of this object.
    // It gives up after Verificacao_Versao::Tempo_Limite_ms on the program
    // clock. versionChecked tells the outcome.
    void check();
    bool checking() const { return check_.running(); }
    // Starts the updater with this build's version. False, and
    // updaterFailed, when it could not be started.
    bool startUpdater();
    // Whether the last start of the updater failed.
    bool updaterFailedToStart() const { return failed_; }
    // The web site in the default browser, when it is a web address.
    void openWebsite() const;

Q_SIGNALS:
    // What the server's answer, or its absence, asks of the update button.
    void versionChecked(Verificacao_Versao::Resultado resultado);
    void updaterFailed();

private:
    QString server_;
    QString website_;
    platform::HttpRequest check_;
    bool failed_ = false;
};
