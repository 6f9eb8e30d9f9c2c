/*
 * Drives the folder import window: it lays out the controls, picks a folder, runs a FolderScan and
 * turns what it finds into films. The start button sets A_Pesquisar and the busy cursor, starts
 * scan_ and starts a 50 ms timer that polls the scan's count and last file; a second click stops
 * the scan. When scan_ emits finished, scanFinished stops the timer and, unless the window is
 * closing, takes the files into found_ and calls Adicionar_Filmes_a_Biblioteca. That method leaves
 * out vanished files, hands the rest to drops_.films().addFiles, reports through
 * drops_.filesImported and closes. The adding_, A_Pesquisar and closing_ flags gate the buttons
 * and closeEvent.
 */
#include "library/Form_Adicionar_Pasta/Form_Adicionar_Pasta.h"

#include "controls/Q_Image/q_image.h"
#include "controls/Q_ProgressBar/q_progressbar.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Class_Dialog_Folder/Class_Dialog_Folder.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"
#include "library/FilmCatalogue.h"
#include "platform/Grid/FlexGrid.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Colors.h"
#include "platform/Window/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Design places inside the centre panel, in pixels.
constexpr int kLeft = 16;
// From top to bottom the panel holds the label, the text bar, the counter line and the two-line
// file label.
constexpr int kLabelTop = 16;
constexpr int kBarTop = 32;
constexpr int kCounterTop = 64;
constexpr int kCounterHeight = 13;
constexpr int kFileTop = 80;
constexpr int kFileHeight = 41;
// How often the counter and the last file found are shown while walking.
constexpr int kProgressIntervalMs = 50;

const QColor kOutline(0xC0, 0xC0, 0xC0);

QLabel *makeLabel(QWidget *parent, const char *name)
{
    // Plain text format shows a file name literally, never as rich text.
    auto *label = new platform::PlainLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

} // namespace

Form_Adicionar_Pasta::Form_Adicionar_Pasta(library::FilmDrops &drops, QWidget *parent)
    : FramedDialog(parent), drops_(drops)
{
    setObjectName("Form_Adicionar_Pasta");
    setWindowFlag(Qt::Tool); // not shown in the task bar
    build();
    Carregar_Idioma();
    Desenhar_Formulario();
    Botao_Iniciar_Pesquisa->setCaption(captionIdle_);
    Module_Geral::Twips_Por_Pixel_X = platform::Screen::twipsPerPixelX();
    Module_Geral::Twips_Por_Pixel_Y = platform::Screen::twipsPerPixelY();
    Arredondar_Cantos(this);
    A_Pesquisar = false;
    found_.clear();
    // All three status labels start empty; showProgress fills them only once something is found.
    for (QLabel *label : {Label_Ficheiro, Label_Contador, Label_Adicionando})
        label->clear();
    Text_Pesquisar_Musica->clear();
    // Connected once here; each start leads to one finished.
    connect(&scan_, &library::FolderScan::finished, this, &Form_Adicionar_Pasta::scanFinished);
}

Form_Adicionar_Pasta::~Form_Adicionar_Pasta()
{
    // The cursor is restored if still set, because the override belongs to the whole application.
    setBusy(false);
}

void Form_Adicionar_Pasta::build()
{
    Form_Skin &skin = Form_Skin::instance();
    Label_Pesquisar_Em = makeLabel(Frame_Centro, "Label_Pesquisar_Em");
    Barra_Text_Pesquisar_Musica = new ColourPanel(Qt::white, Frame_Centro);
    Barra_Text_Pesquisar_Musica->setObjectName("Barra_Text_Pesquisar_Musica");
    Text_Pesquisar_Musica = new QLineEdit(Barra_Text_Pesquisar_Musica);
    Text_Pesquisar_Musica->setObjectName("Text_Pesquisar_Musica");
    Text_Pesquisar_Musica->setReadOnly(true);
    Text_Pesquisar_Musica->setFrame(false);
    Text_Pesquisar_Musica->setTextMargins(0, 0, 0, 0);
    Contorno_Pesquisar_Musica = new OutlineShape(kOutline, 3, Barra_Text_Pesquisar_Musica);
    Contorno_Pesquisar_Musica->setObjectName("Contorno_Pesquisar_Musica");
    Botao_Pesquisar = new platform::PlainLabel(Barra_Text_Pesquisar_Musica);
    Botao_Pesquisar->setObjectName("Botao_Pesquisar");
    Botao_Pesquisar->setPixmap(skin.picture("Botao_Pesquisar"));
    Botao_Pesquisar->resize(skin.size("Botao_Pesquisar"));
    Botao_Pesquisar->setCursor(Qt::PointingHandCursor);
    // Botao_Pesquisar is a label, so its clicks reach Botao_Pesquisar_Click through eventFilter.
    Botao_Pesquisar->installEventFilter(this);

    Label_Contador = makeLabel(Frame_Centro, "Label_Contador");
    Label_Ficheiro = makeLabel(Frame_Centro, "Label_Ficheiro");
    Label_Ficheiro->setWordWrap(true);
    Label_Ficheiro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_Adicionando = makeLabel(Frame_Centro, "Label_Adicionando");
    Label_Adicionando->setAlignment(Qt::AlignCenter);
    Label_Adicionando->hide();
    ProgressBar1 = new controls::Q_ProgressBar(Frame_Centro);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->resize(ProgressBar1->width(), 10);
    ProgressBar1->hide();

    Botao_Iniciar_Pesquisa = new controls::isButton(Frame_Botoes);
    Botao_Iniciar_Pesquisa->setObjectName("Botao_Iniciar_Pesquisa");
    Botao_Iniciar_Pesquisa->setStyle(8);
    Botao_Iniciar_Pesquisa->resize(110, 25);
    connect(Botao_Iniciar_Pesquisa, &controls::isButton::Click, this,
            [this] { Botao_Iniciar_Pesquisa_Click(); });

    // The window polls the scan on a timer rather than taking signals from the walk thread.
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &Form_Adicionar_Pasta::showProgress);
}

void Form_Adicionar_Pasta::setAccent(QColor colour)
{
    ProgressBar1->setBackColor(QString::number(platform::fromQColor(colour)));
}

void Form_Adicionar_Pasta::Carregar_Idioma()
{
    // The path is rebuilt from the current language on each call, so calling again after a
    // language change refreshes every text.
    Module_Geral::Caminho_Idioma =
        Idioma::languageFilePath(Module_Geral::programFolder(), Module_Geral::Lingua_Actual);
    auto text = [](const LanguageKey &key) {
        return languageText(key, Module_Geral::Caminho_Idioma);
    };
    setCaption(text(Lng::New_Library::Title));
    Botao_Fechar->setToolTipText(text(Lng::New_Library::Button_Close));
    Label_Pesquisar_Em->setText(text(Lng::New_Library::Label_Search));
    Label_Pesquisar_Em->adjustSize();
    captionIdle_ = text(Lng::New_Library::Button_Search_1);
    captionScanning_ = text(Lng::New_Library::Button_Search_2);
    platform::plain_text::setTip(Botao_Pesquisar, text(Lng::New_Library::Button_Find));
    infoFiles_ = text(Lng::New_Library::Info_Files);
    infoAdd1_ = text(Lng::New_Library::Info_Add_1);
    infoAdd2_ = text(Lng::New_Library::Info_Add_2);
    // The caption follows A_Pesquisar, so a reload during a walk keeps the scanning caption.
    Botao_Iniciar_Pesquisa->setCaption(A_Pesquisar ? captionScanning_ : captionIdle_);
}

void Form_Adicionar_Pasta::Desenhar_Formulario()
{
    if (isMinimized())
        return;
    Form_Skin &skin = Form_Skin::instance();
    const QSize box = skin.size("Caixa_de_Texto");
    // With a 300-pixel text box the width is 2*16+300+20 = 352.
    const int width = 2 * kLeft + box.width() + 20;
    const int height = 3 * kLeft + skin.height("Fundo_Barra_ControlBox") +
                       Label_Pesquisar_Em->height() + box.height() + kCounterHeight + kFileHeight +
                       skin.height("Fundo_Frame_Botoes") + 9;
    // The first pass only sets the size; the layout below runs on the pass where the size already
    // matches.
    if (size() != QSize(width, height)) {
        resize(width, height); // the resize event runs the layout again
        return;
    }
    Desenhar_Moldura_Formulario(frameParts(), false, false, true, true);

    Botao_Iniciar_Pesquisa->move((Frame_Botoes->width() - Botao_Iniciar_Pesquisa->width()) / 2,
                                 (Frame_Botoes->height() - Botao_Iniciar_Pesquisa->height()) / 2);

    Label_Pesquisar_Em->move(kLeft, kLabelTop);
    Barra_Text_Pesquisar_Musica->move(kLeft, kBarTop);
    Desenhar_Caixa_de_Texto(Barra_Text_Pesquisar_Musica, Text_Pesquisar_Musica,
                            Contorno_Pesquisar_Musica, false);
    const int inner = Barra_Text_Pesquisar_Musica->width();
    const int barLeft = Barra_Text_Pesquisar_Musica->x();
    Label_Contador->setGeometry(barLeft, kCounterTop, inner, kCounterHeight);
    Label_Ficheiro->setGeometry(barLeft, kFileTop, inner, kFileHeight);

    // The search button is centred vertically in the bar and kept as far from its right edge as
    // from its top.
    const int buttonTop = (Barra_Text_Pesquisar_Musica->height() - Botao_Pesquisar->height()) / 2;
    Botao_Pesquisar->move(inner - Botao_Pesquisar->width() - buttonTop, buttonTop);
    // The text edit ends 4 pixels before the button, and its width never goes below zero.
    Text_Pesquisar_Musica->resize(
        std::max(0, Botao_Pesquisar->x() - Text_Pesquisar_Musica->x() - 4),
        Text_Pesquisar_Musica->height());
    // The outline is lowered so the edit and the button stay above it.
    Contorno_Pesquisar_Musica->lower();

    // Label_Adicionando takes Label_Ficheiro's place, since only one of them is shown at a time;
    // the progress bar sits 3 pixels below it.
    Label_Adicionando->setGeometry(barLeft, Label_Ficheiro->y(), inner, 16);
    ProgressBar1->setGeometry(barLeft, Label_Adicionando->y() + Label_Adicionando->height() + 3,
                              inner, ProgressBar1->height());

    Label_Linha->setGeometry(0, 0, Frame_Botoes->width(), 1);
    Shape_Contorno->resize(this->width() - 1, Shape_Contorno->height());
    Frame_Botoes->resize(Frame_Botoes->width() - 1, Frame_Botoes->height());
}

void Form_Adicionar_Pasta::showEvent(QShowEvent *event)
{
    FramedDialog::showEvent(event);
    Desenhar_Formulario();
    // Layout runs first so the window is centred at its final size.
    centreOnScreen();
}

bool Form_Adicionar_Pasta::eventFilter(QObject *watched, QEvent *event)
{
    // A click counts only on a left release inside the label, so dragging off it cancels, as on a
    // button; the event is then consumed.
    if (watched == Botao_Pesquisar && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        Botao_Pesquisar->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        Botao_Pesquisar_Click();
        return true;
    }
    return FramedDialog::eventFilter(watched, event);
}

void Form_Adicionar_Pasta::Botao_Pesquisar_Click()
{
    // The folder cannot change while walking or adding.
    if (A_Pesquisar || adding_)
        return;
    // The dialog is made on first use and reused.
    if (!Dialogo_Pasta) {
        Dialogo_Pasta = std::make_unique<Class_Dialog_Folder>();
        Dialogo_Pasta->sethwnd(this);
    }
    Dialogo_Pasta->BrowseFolder(QStringLiteral("Selecionar pasta"), 0, false);
    // A cancel keeps the previous folder and counter.
    if (Dialogo_Pasta->Cancel())
        return;
    Text_Pesquisar_Musica->setText(Dialogo_Pasta->path());
    Label_Contador->clear();
}

void Form_Adicionar_Pasta::Botao_Iniciar_Pesquisa_Click()
{
    // Nothing starts without a chosen folder or while adding.
    if (adding_ || Text_Pesquisar_Musica->text().isEmpty())
        return;
    if (A_Pesquisar) {
        Parar_Pesquisa();
        return;
    }
    A_Pesquisar = true;
    setBusy(true);
    Botao_Iniciar_Pesquisa->setCaption(captionScanning_);
    Pesquisar_Ficheiros();
}

void Form_Adicionar_Pasta::Pesquisar_Ficheiros()
{
    found_.clear();
    // The extension is read from Pesquisar_pela_Extensao at the moment of the start.
    scan_.start(Text_Pesquisar_Musica->text(), Pesquisar_pela_Extensao);
    progressTimer_->start();
}

void Form_Adicionar_Pasta::Parar_Pesquisa()
{
    // A stopped walk still ends through scanFinished, which adds the files found so far. The
    // button stays disabled until then.
    A_Pesquisar = false;
    Botao_Iniciar_Pesquisa->setEnabled(false);
    scan_.stop();
}

void Form_Adicionar_Pasta::showProgress()
{
    const int count = scan_.foundCount();
    // With nothing found yet, the labels are left as they are.
    if (count == 0)
        return;
    Label_Contador->setText(infoFiles_ + QStringLiteral(" [") + QString::number(count) +
                            QLatin1Char(']'));
    Label_Ficheiro->setText(scan_.lastFound());
}

void Form_Adicionar_Pasta::scanFinished()
{
    progressTimer_->stop();
    A_Pesquisar = false;
    setBusy(false);
    // closing_ marks a close during the walk: the state is reset but nothing is added.
    if (closing_)
        return;
    found_ = scan_.files();
    // Run once more so the labels show the final count, since the timer's last tick may have come
    // before the last files.
    showProgress();
    Adicionar_Filmes_a_Biblioteca();
}

void Form_Adicionar_Pasta::Adicionar_Filmes_a_Biblioteca()
{
    const int n = static_cast<int>(found_.size());
    // With nothing found the window returns to idle and stays open, with the folder cleared and a
    // count of [0].
    if (n == 0) {
        Text_Pesquisar_Musica->clear();
        Botao_Iniciar_Pesquisa->setEnabled(true);
        Botao_Iniciar_Pesquisa->setCaption(captionIdle_);
        Label_Contador->setText(infoFiles_ + QStringLiteral(" [0]"));
        return;
    }
    adding_ = true;
    Botao_Iniciar_Pesquisa->setEnabled(false);
    setBusy(true);
    Label_Contador->hide();
    Label_Ficheiro->hide();
    Label_Adicionando->show();
    const platform::FlexGrid &view = drops_.films().shown();
    // The shown grid's current row and row count are taken before adding, so filesImported knows
    // where the new rows begin.
    const int remembered = view.Row();
    const int firstNewRow = view.Rows();
    // The value runs through i from 0 to n-1: with 3 files the maximum is 2, and the bar is full
    // on the last one.
    ProgressBar1->setMax(n - 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();

    // Files that went away since the walk are left out. The window repaints
    // now and then, but takes no input: the adding is one step that either
    // completes or never starts.
    QStringList present;
    present.reserve(n);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    for (int i = 0; i < n; ++i) {
        if (QFileInfo::exists(found_.at(i)))
            present.append(found_.at(i));
        // The display repaints at most every 50 ms, and always on the last file. The number shown
        // is i, so 3 files end at "[ 2 ]".
        if (sinceRepaint.elapsed() >= kProgressIntervalMs || i == n - 1) {
            Label_Adicionando->setText(infoAdd1_ + QStringLiteral(" [ ") + QString::number(i) +
                                       QStringLiteral(" ] ") + infoAdd2_ + QLatin1Char(' '));
            ProgressBar1->setValue(i);
            // Paint events are processed, while user input is left for later.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRepaint.restart();
        }
    }
    // Saved by the catalogue as the films are added.
    const library::AppendedFilms appended = drops_.films().addFiles(present);
    ProgressBar1->hide();
    // The caller gets the counts of added, refused and unstorable files, plus the remembered and
    // first new rows.
    drops_.filesImported(appended, remembered, firstNewRow);
    setBusy(false);
    adding_ = false;
    // adding_ is cleared first, or closeEvent would refuse this close.
    closeWindow();
}

void Form_Adicionar_Pasta::setBusy(bool busy)
{
    // The hourglass is the program's, not the window's: it must never
    // outlive the window that set it.
    if (busy == busy_)
        return;
    busy_ = busy;
    // The override cursor stacks, so busy_ keeps exactly one set for each restore.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Form_Adicionar_Pasta::escapePressed()
{
    // Esc and the close button both go through close(), so closeEvent's rules apply to each.
    closeWindow();
}

void Form_Adicionar_Pasta::closeButtonClicked()
{
    closeWindow();
}

void Form_Adicionar_Pasta::closeWindow()
{
    close();
}

void Form_Adicionar_Pasta::closeEvent(QCloseEvent *event)
{
    // While films are being added the window closes by itself at the end.
    if (adding_) {
        // The close is refused; Adicionar_Filmes_a_Biblioteca closes the window when the adding
        // ends.
        event->ignore();
        return;
    }
    // scan_.running() also covers a walk where Stop was pressed but finished has not arrived yet.
    if (A_Pesquisar || scan_.running()) {
        // Closed while walking: the walk ends and nothing is added.
        closing_ = true;
        scan_.stop();
        setBusy(false);
    }
    // The window closes at once; the walk ends on its own, and scanFinished then finds closing_
    // set.
    FramedDialog::closeEvent(event);
}
