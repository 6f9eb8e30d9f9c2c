// The Preferences page (language, update check, side of the category bar,
// Apply), the About page's web-site button, the version check and the start
// of the updater.
#include "main_window/Form_Principal.h"
#include "main_window/Verificacao_Versao.h"
#include "main_window/WidgetMaking.h"

#include "foundation/Config.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "platform/System/Version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

void Form_Principal::Seta_Lingua_Click()
{
    Lista_Linguas->setVisible(!Lista_Linguas->isVisible());
    if (Lista_Linguas->isVisible())
        Lista_Linguas->raise();
}

void Form_Principal::Lista_Linguas_Click()
{
    platform::FlexGrid &g = Lista_Linguas->cells();
    if (g.Row() < 1)
        return;
    Text_Lingua->setText(g.TextMatrix(g.Row(), 1));
    Lista_Linguas->hide();
    Carregar_Idioma();
    Text_Lingua->setFocus();
}

void Form_Principal::Check_Actualizacoes_Click()
{
    Pic_Actualizacoes->setPixmap(Check_Actualizacoes->checkState() == Qt::Checked
                                     ? widget_making::skinPicture("Check_Over")
                                     : widget_making::skinPicture("Check_Normal"));
}

void Form_Principal::Pic_Actualizacoes_Click()
{
    // Any ticked state (also the dimmed third one) unticks.
    Check_Actualizacoes->setCheckState(
        Check_Actualizacoes->checkState() != Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
}

void Form_Principal::chooseSide(bool esquerda)
{
    setLabelText(Label_Posicionamento, esquerda ? QStringLiteral("Left") : QStringLiteral("Right"));
    Pic_Esquerda->setPixmap(esquerda ? widget_making::skinPicture("Opcao_Over")
                                     : widget_making::skinPicture("Opcao_Normal"));
    Pic_Direita->setPixmap(esquerda ? widget_making::skinPicture("Opcao_Normal")
                                    : widget_making::skinPicture("Opcao_Over"));
}

void Form_Principal::Opcao_Esquerda_Click()
{
    chooseSide(true);
}

void Form_Principal::Opcao_Direita_Click()
{
    chooseSide(false);
}

void Form_Principal::Botao_Aplicar_Click()
{
    Ocultar_Objectos();
    const QString ficheiro = Module_Geral::Caminho_Preferencias;
    const QString valor_check = Check_Actualizacoes->checkState() == Qt::Checked            ? "1"
                                : Check_Actualizacoes->checkState() == Qt::PartiallyChecked ? "2"
                                                                                            : "0";
    const std::pair<config::Key, QString> escritas[3] = {
        {config::Key::Language, Text_Lingua->text()},
        {config::Key::PositionSidebar, Label_Posicionamento->text()},
        {config::Key::CheckForUpdates, valor_check}};
    // Reading each value back tells whether it reached the file as written,
    // and the confirmation is shown only when all did.
    bool escrito = true;
    for (const auto &[chave, valor] : escritas) {
        config::setText(chave, valor, ficheiro);
        if (config::text(chave, ficheiro) != valor.left(254).trimmed())
            escrito = false;
    }
    Frame_Informacao->setVisible(escrito);
    Posicionar_Frames();
}

void Form_Principal::Botao_Web_Click()
{
    Ocultar_Objectos();
    if (Botao_Web->Caption().isEmpty())
        return;
    const QUrl url(Website.trimmed());
    // Only a web address goes to the default browser.
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https"))
        QDesktopServices::openUrl(url);
}

void Form_Principal::Verificar_Actualizacoes()
{
    // The window goes on meanwhile; the button changes when the answer, or
    // the time-out, comes.
    versionCheck_ = Verificacao_Versao::Verificar(Servidor, Tempo_Limite_Versao_ms,
                                                  [this](Verificacao_Versao::Resultado resultado) {
                                                      switch (resultado) {
                                                      case Verificacao_Versao::Resultado::Mostrar:
                                                          Botao_Actualizar->show();
                                                          break;
                                                      case Verificacao_Versao::Resultado::Ocultar:
                                                          Botao_Actualizar->hide();
                                                          break;
                                                      case Verificacao_Versao::Resultado::Manter:
                                                          break;
                                                      }
                                                      // The update button's room comes from the
                                                      // page's buttons, or goes back.
                                                      layOutMenuBarGroups();
                                                  });
    QApplication::restoreOverrideCursor();
}

void Form_Principal::Botao_Actualizar_Click()
{
    Ocultar_Objectos();
    const QString programa = Module_Geral::programFolder().updaterProgram();
    const QFileInfo info(programa);
    Actualizador_Falhou = !info.isFile() || !info.isExecutable() ||
                          !QProcess::startDetached(programa,
                                                   {QStringLiteral("--installed-version"),
                                                    QStringLiteral("%1.%2.%3")
                                                        .arg(platform::Version::major())
                                                        .arg(platform::Version::minor())
                                                        .arg(platform::Version::revision())},
                                                   Module_Geral::programFolder().file("Options"));
    if (Actualizador_Falhou) {
        // The window stays open: closing it for an update that will not
        // happen would only lose the user's place.
        showUpdaterFailure();
        return;
    }
    Botao_Fechar_Click();
}

void Form_Principal::showUpdaterFailure()
{
    const QString texto =
        languageText(Lng::Message::Error_Update_Not_Started, Module_Geral::Caminho_Idioma);
    showMainMessage(QStringLiteral("Error"), texto);
}
