#pragma once

#include "foundation/Frame/FramedDialog.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace controls {
class isButton;
class Q_Image;
class Q_ProgressBar;
} // namespace controls

namespace Actualizador {

class DownloadControl;

// The updater's one window: the folder that holds the program file, the
// start-after-update box, and OK and Cancel. OK downloads the new program
// file through `dl`; every path then ends the updater (endUpdater).
class Form_Download : public FramedDialog
{
    Q_OBJECT

public:
    explicit Form_Download(QWidget *parent = nullptr);
    ~Form_Download() override;

    QLabel *Label_Pasta = nullptr;
    ColourPanel *Barra_Text_Pasta_Destino = nullptr;
    QLineEdit *Text_Pasta_Destino = nullptr;
    OutlineShape *Contorno_Pasta_Destino = nullptr;
    controls::Q_Image *Botao_Pesquisar = nullptr;
    QCheckBox *Check_Iniciar_Programa = nullptr;
    controls::Q_Image *Pic_Iniciar_Programa = nullptr;
    QLabel *Label_Estado_Transferencia = nullptr;
    ColourPanel *Line1 = nullptr;
    controls::Q_ProgressBar *ProgressBar1 = nullptr;
    QLineEdit *Text_Servidor = nullptr;
    DownloadControl *dl = nullptr;
    controls::isButton *Botao_Ok = nullptr;
    controls::isButton *Botao_Cancelar = nullptr;

    // [Information] Program: the program file's name in the target folder.
    QString Nome_Programa;
    // [Update] Error_Download_Program: the message of a failed download.
    QString Texto_Erro_Transferencia;

    void Botao_Ok_Click();
    void Carregar_Idioma();
    // What Cancel does, for every other way to end the updater (the window
    // system's close, SIGTERM and SIGINT): a running download stops and its
    // work file goes, then the updater ends.
    void Cancelar();

    // Starts the new program without waiting for it; false when it could not
    // be started. Tests put their own in place.
    using ProgramStarter = std::function<bool(const QString &program)>;
    void setProgramStarter(ProgramStarter starter) { starter_ = std::move(starter); }
    // The program's own starter: detached, in the program's folder.
    static bool iniciarPrograma(const QString &program);

    // The file OK writes: the program's name inside the typed folder.
    QString destino() const;

Q_SIGNALS:
    // The updater is done (completed, failed, cancelled or closed): the
    // process ends with `code`.
    void endUpdater(int code);

protected:
    void Desenhar_Formulario() override;
    void closeButtonClicked() override;
    void escapePressed() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void removerRestosAnteriores();
    void criarControlos();
    void Botao_Pesquisar_Click();
    void Check_Iniciar_Programa_Click();
    void Pic_Iniciar_Programa_Click();
    void Botao_Cancelar_Click();
    void dl_DownloadErrors(const QString &strError);
    void dl_DownloadEvents(const QString &strEvent);
    void dl_DowloadComplete();
    void dl_DownloadProgress(const QString &intPercent);
    void mostrarErro(const QString &texto);
    // Shows the message with the normal cursor, then ends with a failure.
    void mostrarErroEFim(const QString &texto);
    void Terminar(int code);

    ProgramStarter starter_;
    bool terminado_ = false;
};

} // namespace Actualizador
