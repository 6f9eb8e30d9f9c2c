/*
 * Runs the transfer. OK checks the program name, the folder and the download address, then hands
 * them to dl. dl's events, progress, completion and errors come back to the handlers here. A
 * refusal is turned into its own language text through refusalKey and filled with the values that
 * text names. Every outcome reaches Terminar: code 0 on completion or cancel, code 1 through
 * mostrarErroEFim.
 */
#include "Actualizador/Form_Download/Form_Download.h"

#include "Actualizador/Module_Geral.h"
#include "Actualizador/dl/DownloadControl.h"
#include "Actualizador/dl/ReleaseCheck.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_Folder/Class_Dialog_Folder.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/LanguageText.h"
#include "foundation/MessageText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>

namespace Actualizador {

namespace {

QString textoIdioma(const LanguageKey &key)
{
    return languageText(key, Module_Geral::Caminho_Idioma);
}

// The language text of `key`, or `otherwise` when the file lacks it.
QString textoOu(const LanguageKey &key, const QString &otherwise)
{
    const QString text = textoIdioma(key);
    // An empty text is taken to mean the key is missing from the language file.
    return text.isEmpty() ? otherwise : text;
}

// The language key that says why an update was refused, or nothing for a
// lost connection, which the download-failed text describes. Every refusal
// names its own reason: "check your connection" would mislead the user, and
// so would "check the folder" for a full disk.
const LanguageKey *refusalKey(DownloadControl::Failure failure)
{
    using F = DownloadControl::Failure;
    switch (failure) {
    case F::Address:
        return &Lng::Update::Error_Address_Not_Allowed;
    case F::Redirect:
        return &Lng::Update::Error_Redirect_Not_Allowed;
    case F::NoKey:
        return &Lng::Update::Error_No_Release_Key;
    case F::BadKey:
        return &Lng::Update::Error_Bad_Release_Key;
    case F::NoStatement:
        return &Lng::Update::Error_No_Statement;
    case F::StatementUnreadable:
        return &Lng::Update::Error_Statement_Unreadable;
    case F::NotGenuine:
        return &Lng::Update::Error_Verify_Program;
    case F::VersionUnreadable:
        return &Lng::Update::Error_Version_Unreadable;
    case F::HashUnreadable:
        return &Lng::Update::Error_Hash_Unreadable;
    case F::OtherProgram:
        return &Lng::Update::Error_Other_Program;
    case F::NotNewer:
        return &Lng::Update::Error_Not_Newer;
    case F::NotAProgram:
        return &Lng::Update::Error_Not_A_Program;
    case F::ServerAnswer:
        return &Lng::Update::Error_Server_Answer;
    case F::SecureConnection:
        return &Lng::Update::Error_Secure_Connection;
    case F::FreeSpaceUnknown:
        return &Lng::Update::Error_Free_Space_Unknown;
    case F::NotEnoughSpace:
        return &Lng::Update::Error_Not_Enough_Space;
    case F::DestinationIsFolder:
        return &Lng::Update::Error_Destination_Is_Folder;
    case F::Disk:
        return &Lng::Update::Error_Write_Program;
    case F::DiskFull:
        return &Lng::Update::Error_Disk_Full;
    case F::DiskError:
        return &Lng::Update::Error_Disk_Error;
    case F::TooSlow:
        return &Lng::Update::Error_Download_Too_Slow;
    case F::None:
    case F::Connection:
        break;
    }
    // No key for None or Connection: the caller shows the general download-failed text instead.
    return nullptr;
}

} // namespace

QString Form_Download::destino() const
{
    // Joined with a separator: a folder typed without a final "/" is still
    // the folder that receives the file.
    const QString folder = Text_Pasta_Destino->text().trimmed();
    // A box holding only spaces counts as empty, which OK refuses.
    if (folder.isEmpty())
        return QString();
    // For example, "/opt/app/../app/" with "prog" gives "/opt/app/../app/prog", which cleanPath
    // shortens to "/opt/app/prog".
    return QDir::cleanPath(QDir(folder).absoluteFilePath(Nome_Programa));
}

void Form_Download::Botao_Pesquisar_Click()
{
    Class_Dialog_Folder dialog;
    dialog.sethwnd(this);
    // The dialog's title is the search button's tooltip text.
    dialog.BrowseFolder(Botao_Pesquisar->ToolTipText(), 0, false);
    if (dialog.Cancel())
        return;
    QString folder = dialog.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    Text_Pasta_Destino->setText(folder);
}

void Form_Download::Botao_Ok_Click()
{
    // Stops repeated clicks while OK is disabled, and any click after the updater has ended.
    if (!Botao_Ok->isEnabled() || terminado_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the wait cursor on every return. mostrarErroEFim restores it and sets it
    // again, so the set and restore calls stay paired.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Botao_Ok->setEnabled(false);
    Label_Estado_Transferencia->show();
    Line1->show();
    ProgressBar1->show();

    // The name and folder from the preferences and the box must name a file
    // inside the chosen folder; anything else is refused before a download,
    // saying which of the two is wrong.
    if (!ReleaseCheck::isPlainFileName(Nome_Programa)) {
        mostrarErroEFim(textoOu(Lng::Update::Error_Program_Name, Texto_Erro_Transferencia));
        return;
    }
    if (destino().isEmpty()) {
        mostrarErroEFim(textoOu(Lng::Update::Error_No_Folder, Texto_Erro_Transferencia));
        return;
    }
    if (Text_Servidor->text().trimmed().isEmpty()) {
        mostrarErroEFim(textoOu(Lng::Update::Error_No_Download_Address, Texto_Erro_Transferencia));
        return;
    }
    // destino is worked out again from the box as it is now.
    dl->DownloadFile(Text_Servidor->text(), destino());
}

void Form_Download::dl_DownloadEvents(const QString &)
{
    Botao_Ok->setEnabled(false);
    Botao_Cancelar->setEnabled(true);
}

void Form_Download::dl_DownloadProgress(const QString &intPercent)
{
    // One event per 1024 bytes: redraw the bar only when its value moves.
    const int value = qBound(0, intPercent.toInt(), 100);
    if (value != ProgressBar1->Value())
        ProgressBar1->setValue(value);
    Botao_Cancelar->setEnabled(true);
}

void Form_Download::dl_DowloadComplete()
{
    // The starter runs only when the box is checked; a failed start ends with code 1 instead of 0.
    if (Check_Iniciar_Programa->isChecked() && !starter_(destino())) {
        QString text = textoIdioma(Lng::Update::Error_Start_Program);
        if (text.isEmpty())
            text =
                QStringLiteral("The program was updated but could not be started:\r\n") + destino();
        mostrarErroEFim(text);
        return;
    }
    Terminar(0);
}

void Form_Download::dl_DownloadErrors(const QString &strError)
{
    const LanguageKey *key = refusalKey(dl->failure());
    if (!key) {
        mostrarErroEFim(Texto_Erro_Transferencia);
        return;
    }
    // The values each text names; a translation may leave one out.
    using F = DownloadControl::Failure;
    // The failure's detail, passed through message_text::bounded.
    const QString detail = message_text::bounded(dl->failureDetail());
    QStringList values;
    switch (dl->failure()) {
    case F::NotNewer:
        values = {dl->offeredVersion().text(), dl->runningVersion().text()};
        break;
    case F::OtherProgram:
        values = {Nome_Programa};
        break;
    case F::DestinationIsFolder:
        values = {message_text::bounded(destino())};
        break;
    case F::TooSlow:
        // Integer division turns bytes into kilobytes per second, rounded down.
        values = {QString::number(DownloadControl::kSlowestAverageBytesPerSecond / 1024)};
        break;
    default:
        values = {detail};
        break;
    }
    const QString text = textoIdioma(*key);
    // With no translation, dl's own message is shown. value() gives an empty string past the end
    // of the list, so a one-value text fills its second place with nothing.
    mostrarErroEFim(text.isEmpty() ? strError
                                   : message_text::fill(text, {values.value(0), values.value(1)}));
}

void Form_Download::Botao_Cancelar_Click()
{
    Cancelar();
}

void Form_Download::Cancelar()
{
    // The progress bar is visible only after OK, so a download can be running only then.
    if (ProgressBar1->isVisible())
        dl->cancel();
    Terminar(0);
}

void Form_Download::mostrarErroEFim(const QString &texto)
{
    // The message box is shown with the normal cursor; the wait cursor is set again afterwards so
    // the OK handler's guard still has one to restore.
    QApplication::restoreOverrideCursor();
    mostrarErro(texto);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Terminar(1);
}

void Form_Download::mostrarErro(const QString &texto)
{
    Form_Mensagem box;
    // The caption is always the fixed word "Update", whatever the language.
    box.setCaption(QStringLiteral("Update"));
    box.setKind(QStringLiteral("Error"));
    box.setMessage(texto);
    box.execModal();
}

} // namespace Actualizador
