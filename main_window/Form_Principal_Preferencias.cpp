// The toolbar's Apply (the Preferences page's choices written), the About
// page's web-site button, the version check and the start of the updater.
#include "main_window/Chrome/ToolBar.h"
#include "main_window/Form_Principal.h"
#include "main_window/Pages/PreferencesPage.h"
#include "main_window/ProgramUpdates.h"

#include "foundation/Config.h"
#include "foundation/Module_Geral.h"
#include "main_window/CurrentLanguageText.h"

#include <QApplication>

void Form_Principal::setLanguage(const QString &name)
{
    preferencesPage_->setLanguage(name);
}

void Form_Principal::Botao_Aplicar_Click()
{
    Ocultar_Objectos();
    const QString ficheiro = Module_Geral::Caminho_Preferencias;
    const Qt::CheckState check = preferencesPage_->updateCheck();
    const QString valor_check = check == Qt::Checked            ? "1"
                                : check == Qt::PartiallyChecked ? "2"
                                                                : "0";
    const std::pair<config::Key, QString> escritas[3] = {
        {config::Key::Language, preferencesPage_->language()},
        {config::Key::PositionSidebar, preferencesPage_->side()},
        {config::Key::CheckForUpdates, valor_check}};
    // Reading each value back tells whether it reached the file as written,
    // and the confirmation is shown only when all did.
    bool escrito = true;
    for (const auto &[chave, valor] : escritas) {
        config::setText(chave, valor, ficheiro);
        if (config::text(chave, ficheiro) != valor.left(254).trimmed())
            escrito = false;
    }
    preferencesPage_->showSaved(escrito);
    Posicionar_Frames();
}

void Form_Principal::Botao_Web_Click()
{
    Ocultar_Objectos();
    if (Barra_Menu->webButtonWorded())
        updates_->openWebsite();
}

void Form_Principal::Verificar_Actualizacoes()
{
    // The window goes on meanwhile; the button changes when the answer, or
    // the time-out, comes.
    updates_->check();
    QApplication::restoreOverrideCursor();
}

void Form_Principal::showVersionCheck(Verificacao_Versao::Resultado resultado)
{
    switch (resultado) {
    case Verificacao_Versao::Resultado::Mostrar:
        Barra_Menu->showUpdate(true);
        break;
    case Verificacao_Versao::Resultado::Ocultar:
        Barra_Menu->showUpdate(false);
        break;
    case Verificacao_Versao::Resultado::Manter:
        break;
    }
    // The update button's room comes from the page's buttons, or goes back.
    Barra_Menu->placeGroups();
}

void Form_Principal::Botao_Actualizar_Click()
{
    Ocultar_Objectos();
    // On a failure the window stays open: closing it for an update that
    // will not happen would only lose the user's place.
    if (updates_->startUpdater())
        Botao_Fechar_Click();
}

void Form_Principal::showUpdaterFailure()
{
    const QString texto = currentLanguageText(Lng::Message::Error_Update_Not_Started);
    showMessage(QStringLiteral("Error"), texto);
}

void Form_Principal::createUpdates()
{
    updates_ = new ProgramUpdates(this);
    connect(updates_, &ProgramUpdates::versionChecked, this, &Form_Principal::showVersionCheck);
    connect(updates_, &ProgramUpdates::updaterFailed, this, &Form_Principal::showUpdaterFailure);
}
