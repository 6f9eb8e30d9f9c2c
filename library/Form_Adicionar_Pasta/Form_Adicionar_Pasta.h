#pragma once

#include "foundation/Frame/FramedDialog.h"
#include "library/Drops/FilmDrops.h"
#include "library/Form_Adicionar_Pasta/FolderScan.h"

#include <QColor>
#include <QLineEdit>

#include <memory>

class Class_Dialog_Folder;

namespace controls {
class isButton;
class Q_ProgressBar;
} // namespace controls

// The folder import window: the user picks a folder, the window walks its
// tree for files of the wanted extension, then adds each as a film to the
// catalogue, saves it, has the main window rebuild its views, and closes.
//
// The walk runs on a thread of its own, so the window stays responsive and
// Stop, the close button and Esc are served at once. The films are appended
// in one step after the walk: an import either adds every file found (and
// saves) or, closed while walking, adds nothing.
class Form_Adicionar_Pasta : public FramedDialog
{
    Q_OBJECT

public:
    explicit Form_Adicionar_Pasta(library::FilmDrops &drops, QWidget *parent = nullptr);
    ~Form_Adicionar_Pasta() override;

    // The wanted extension, without the dot; set by the opener.
    QString Pesquisar_pela_Extensao = QStringLiteral("avi");
    // True while a walk runs.
    bool A_Pesquisar = false;
    // The accent colour of the progress bar (the skin's).
    void setAccent(QColor colour);

    QLabel *Label_Pesquisar_Em = nullptr;
    ColourPanel *Barra_Text_Pesquisar_Musica = nullptr;
    QLineEdit *Text_Pesquisar_Musica = nullptr;
    OutlineShape *Contorno_Pesquisar_Musica = nullptr;
    QLabel *Botao_Pesquisar = nullptr;
    QLabel *Label_Contador = nullptr;
    QLabel *Label_Ficheiro = nullptr;
    QLabel *Label_Adicionando = nullptr;
    controls::Q_ProgressBar *ProgressBar1 = nullptr;
    controls::isButton *Botao_Iniciar_Pesquisa = nullptr;

    void Carregar_Idioma();
    // Chooses the start folder through the folder dialog.
    void Botao_Pesquisar_Click();
    // Starts the walk, or asks a running one to stop.
    void Botao_Iniciar_Pesquisa_Click();
    // The files the last walk found, in the order found.
    const QStringList &List1() const { return found_; }

protected:
    void Desenhar_Formulario() override;
    void escapePressed() override;
    void closeButtonClicked() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void Pesquisar_Ficheiros();
    void Parar_Pesquisa();
    void scanFinished();
    void showProgress();
    void Adicionar_Filmes_a_Biblioteca();
    void closeWindow();
    void setBusy(bool busy);

    library::FilmDrops &drops_;
    std::unique_ptr<Class_Dialog_Folder> Dialogo_Pasta;
    library::FolderScan scan_;
    QTimer *progressTimer_ = nullptr;
    QStringList found_;
    bool adding_ = false;
    bool closing_ = false;
    bool busy_ = false;
    QString captionIdle_;
    QString captionScanning_;
    QString infoFiles_;
    QString infoAdd1_;
    QString infoAdd2_;
};
