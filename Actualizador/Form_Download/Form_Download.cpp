/*
 * Builds the updater's window and ends it. The constructor creates the controls, then Form_Load
 * fills their texts from the language file and their values from the preferences file, removes
 * work files left by earlier runs, and centres the window. The check box and the picture over it
 * stay in step through Check_Iniciar_Programa_Click. The close button, Esc and the window system's
 * close all reach Terminar. Terminar acts only once: it cancels any download, hides the window and
 * emits endUpdater with the exit code.
 */
#include "Actualizador/Form_Download/Form_Download.h"

#include "Actualizador/Form_Skin/Form_Skin.h"
#include "Actualizador/Module_Geral.h"
#include "Actualizador/dl/DownloadControl.h"

#include "Actualizador/dl/ReleaseCheck.h"
#include "Actualizador/dl/WorkFile.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Config.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Screen.h"
#include <QCoreApplication>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

namespace Actualizador {

namespace {

const QColor kCentre(0xF9, 0xF9, 0xF9);
const QColor kLine1(0xC0, 0xC0, 0xC0);

QString preferencia(config::Key key)
{
    // Reads from Module_Geral::Caminho_Preferencias, so Module_Geral::Iniciar must have set that
    // path before the window is built.
    return config::text(key, Module_Geral::Caminho_Preferencias);
}

// These picture buttons have one look: the same picture while hovered and
// pressed (a state without a picture would show as an empty dark square).
void setOnePicture(controls::Q_Image *image, const QPixmap &picture)
{
    image->setPicture(picture);
    image->setPictureHover(picture);
    image->setPictureDown(picture);
}

controls::isButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new controls::isButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setStyle(8);
    button->resize(80, 25);
    return button;
}

} // namespace

bool Form_Download::iniciarPrograma(const QString &program)
{
    // Runs the program with no arguments and with its own folder as the working directory, without
    // waiting for it; false when the process could not be started.
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

// starter_ starts as the real starter; setProgramStarter can replace it before OK is pressed.
Form_Download::Form_Download(QWidget *parent) : FramedDialog(parent), starter_(iniciarPrograma)
{
    setObjectName(QStringLiteral("Form_Download"));
    // The controls must exist before Form_Load writes their texts and values.
    criarControlos();
    Form_Load();
}

Form_Download::~Form_Download() = default;

void Form_Download::criarControlos()
{
    const Form_Skin &skin = Form_Skin::instance();

    Label_Pasta = new platform::PlainLabel(Frame_Centro);
    Label_Pasta->setObjectName(QStringLiteral("Label_Pasta"));

    const FramedTextBox box = makeFramedTextBox(
        Frame_Centro, QStringLiteral("Barra_Text_Pasta_Destino"),
        QStringLiteral("Text_Pasta_Destino"), QStringLiteral("Contorno_Pasta_Destino"));
    Barra_Text_Pasta_Destino = box.bar;
    Text_Pasta_Destino = box.text;
    Contorno_Pasta_Destino = box.outline;
    // Takes the skin's full box size here; Desenhar_Formulario later resets only the width and
    // keeps this height.
    Barra_Text_Pasta_Destino->resize(skin.size(QStringLiteral("Caixa_de_Texto")));
    Botao_Pesquisar = new controls::Q_Image(Barra_Text_Pasta_Destino);
    Botao_Pesquisar->setObjectName(QStringLiteral("Botao_Pesquisar"));
    setOnePicture(Botao_Pesquisar, skin.picture(QStringLiteral("Botao_Pesquisar")));
    Botao_Pesquisar->setCursor(Qt::PointingHandCursor);
    connect(Botao_Pesquisar, &controls::Q_Image::Click, this,
            &Form_Download::Botao_Pesquisar_Click);

    Check_Iniciar_Programa = new QCheckBox(Frame_Centro);
    Check_Iniciar_Programa->setObjectName(QStringLiteral("Check_Iniciar_Programa"));
    // Starts checked, matching the Check_Over picture given to Pic_Iniciar_Programa below.
    Check_Iniciar_Programa->setChecked(true);
    connect(Check_Iniciar_Programa, &QCheckBox::clicked, this,
            &Form_Download::Check_Iniciar_Programa_Click);
    Pic_Iniciar_Programa = new controls::Q_Image(Frame_Centro);
    Pic_Iniciar_Programa->setObjectName(QStringLiteral("Pic_Iniciar_Programa"));
    setOnePicture(Pic_Iniciar_Programa, skin.picture(QStringLiteral("Check_Over")));
    connect(Pic_Iniciar_Programa, &controls::Q_Image::Click, this,
            &Form_Download::Pic_Iniciar_Programa_Click);

    Line1 = new ColourPanel(kLine1, Frame_Centro);
    Line1->setObjectName(QStringLiteral("Line1"));
    // Line1, the state caption and the progress bar stay hidden until Botao_Ok_Click shows them.
    Line1->hide();
    // The state caption sits on the line with the panel's colour behind it,
    // as a group title.
    Label_Estado_Transferencia = new platform::PlainLabel(Frame_Centro);
    Label_Estado_Transferencia->setObjectName(QStringLiteral("Label_Estado_Transferencia"));
    // The filled background hides Line1 behind the caption, so the line looks broken around the
    // text.
    Label_Estado_Transferencia->setAutoFillBackground(true);
    QPalette statePalette = Label_Estado_Transferencia->palette();
    statePalette.setColor(QPalette::Window, kCentre);
    Label_Estado_Transferencia->setPalette(statePalette);
    Label_Estado_Transferencia->hide();
    ProgressBar1 = new controls::Q_ProgressBar(Frame_Centro);
    ProgressBar1->setObjectName(QStringLiteral("QProgressBar"));
    // A maximum of 100 matches the percentages that dl_DownloadProgress clamps to 0–100.
    ProgressBar1->setMax(100);
    ProgressBar1->hide();

    Text_Servidor = new QLineEdit(Frame_Centro);
    Text_Servidor->setObjectName(QStringLiteral("Text_Servidor"));
    // Never shown; it only holds the download address read in Form_Load.
    Text_Servidor->hide();

    dl = new DownloadControl(this);
    dl->setObjectName(QStringLiteral("dl"));
    dl->setRunningVersion(
        ReleaseCheck::installedVersion(QCoreApplication::arguments(), dl->runningVersion()));
    connect(dl, &DownloadControl::DownloadErrors, this, &Form_Download::dl_DownloadErrors);
    connect(dl, &DownloadControl::DownloadEvents, this, &Form_Download::dl_DownloadEvents);
    connect(dl, &DownloadControl::DowloadComplete, this, &Form_Download::dl_DowloadComplete);
    connect(dl, &DownloadControl::DownloadProgress, this, &Form_Download::dl_DownloadProgress);

    Botao_Ok = makeButton(Frame_Botoes, "Botao_Ok");
    Botao_Cancelar = makeButton(Frame_Botoes, "Botao_Cancelar");
    connect(Botao_Ok, &controls::isButton::Click, this, &Form_Download::Botao_Ok_Click);
    connect(Botao_Cancelar, &controls::isButton::Click, this, &Form_Download::Botao_Cancelar_Click);
}

void Form_Download::Form_Load()
{
    // The language texts come first: adjustSize on the labels and the check box gives the heights
    // that Desenhar_Formulario adds up into the window's size.
    Carregar_Idioma();
    Desenhar_Formulario();
    Arredondar_Cantos(this);
    // Nome_Programa must be set before removerRestosAnteriores, which tests it.
    Nome_Programa = preferencia(config::Key::Program);
    removerRestosAnteriores();
    ::Module_Geral::Twips_Por_Pixel_X = platform::Screen::twipsPerPixelX();
    ::Module_Geral::Twips_Por_Pixel_Y = platform::Screen::twipsPerPixelY();
    // Read whole: a long install folder must not be cut.
    Text_Pasta_Destino->setText(preferencia(config::Key::LocationOfProgram));
    platform::plain_text::setWindowTitle(this, Label_Titulo->text());
    // Addresses and keys are read whole: a cut one would be a wrong one.
    Text_Servidor->setText(preferencia(config::Key::ExecutableProgram));
    dl->setPublicKey(preferencia(config::Key::PublicKey));
    // The colour number is passed as decimal text; for the skin "Blue", 0xDFB000 becomes
    // "14659584".
    ProgressBar1->setBackColor(
        QString::number(Form_Skin::corDoTema(preferencia(config::Key::Skin))));
    // Centred last, once Desenhar_Formulario has given the window its final size.
    centreOnScreen();
}

void Form_Download::removerRestosAnteriores()
{
    // Work files of earlier runs that were killed or crashed mid-download;
    // those of a run still going stay (each holds a lock on its own).
    const QString folder = preferencia(config::Key::LocationOfProgram);
    // Nothing is removed unless the program name passes isPlainFileName and the preferences folder
    // is non-empty and an existing directory.
    if (ReleaseCheck::isPlainFileName(Nome_Programa) && !folder.isEmpty() &&
        QFileInfo(folder).isDir())
        WorkFile::removeLeftovers(folder, Nome_Programa);
}

void Form_Download::Carregar_Idioma()
{
    Module_Geral::Caminho_Idioma =
        Idioma::languageFilePath(::Module_Geral::programFolder(), Module_Geral::Idioma_Programa);
    // Every text below is looked up in the language file just chosen.
    const auto texto = [](const LanguageKey &key) {
        return languageText(key, Module_Geral::Caminho_Idioma);
    };
    setCaption(texto(Lng::Update::Title));
    Botao_Fechar->setToolTipText(texto(Lng::Update::Button_Close));
    Label_Pasta->setText(texto(Lng::Update::Location_Program));
    Label_Pasta->adjustSize();
    Check_Iniciar_Programa->setText(texto(Lng::Update::Check_Start_Program));
    Texto_Erro_Transferencia = texto(Lng::Update::Error_Download_Program);
    Botao_Pesquisar->setToolTipText(texto(Lng::Update::Select_Folder));
    // The spaces on each side leave a gap of background between the line and the caption.
    Label_Estado_Transferencia->setText(QLatin1Char(' ') + texto(Lng::Update::Label_State) +
                                        QLatin1Char(' '));
    Label_Estado_Transferencia->adjustSize();
    Botao_Ok->setCaption(texto(Lng::Update::Button_Ok));
    Botao_Cancelar->setCaption(texto(Lng::Update::Button_Cancel));
}

void Form_Download::Check_Iniciar_Programa_Click()
{
    // Check_Over is shown when the box is checked, Check_Normal when it is not.
    setOnePicture(Pic_Iniciar_Programa,
                  Form_Skin::instance().picture(Check_Iniciar_Programa->isChecked()
                                                    ? QStringLiteral("Check_Over")
                                                    : QStringLiteral("Check_Normal")));
}

void Form_Download::Pic_Iniciar_Programa_Click()
{
    // The picture lies over the check box and takes its clicks. setChecked does not emit clicked,
    // so the picture is updated by a direct call.
    Check_Iniciar_Programa->setChecked(!Check_Iniciar_Programa->isChecked());
    Check_Iniciar_Programa_Click();
}

void Form_Download::closeButtonClicked()
{
    // Ends with code 0 without the progress-bar test that Cancelar makes; Terminar cancels dl in
    // either case.
    Terminar(0);
}

// Esc and the window system's close end the updater as Cancel does.
void Form_Download::escapePressed()
{
    Cancelar();
}

void Form_Download::closeEvent(QCloseEvent *event)
{
    // Cancelar ends the updater, so the close is accepted.
    Cancelar();
    event->accept();
}

void Form_Download::Terminar(int code)
{
    // Cancel, the close button, a signal and a finished download can each reach here; only the
    // first one cancels, hides and emits.
    if (terminado_)
        return;
    terminado_ = true;
    // A running download stops here and removes its work file before the
    // process ends, so the program folder keeps only the old program.
    dl->cancel();
    hide();
    Q_EMIT endUpdater(code);
}

} // namespace Actualizador
