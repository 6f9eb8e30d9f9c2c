/*
 * The first-run setup window's behaviour. The constructor builds the widgets, loads the texts once
 * while the language box is still empty, lays the window out and then checks the program folders.
 * If a folder fails, it shows an error, ends with status 1 and returns with loaded_ false.
 * Otherwise it fills the list, preselects the stored language and reloads the texts.
 * Desenhar_Formulario recomputes all geometry from skin sizes and is rerun after each text or list
 * change. OK writes the preference, sets chosen_ and hands over through openMainWindow_. Every
 * other close reaches endProgram, which removes the folders this run made.
 */
#include "foundation/Form_Setup/Form_Setup.h"

#include "controls/Q_Image/q_image.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Config.h"
#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "platform/System/Version.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/Screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

// Background of the welcome panel, colour of its two labels, and the rounded outline drawn around
// it.
const QColor kBackground(0xF9, 0xF9, 0xF9);
const QColor kText(0x40, 0x40, 0x40);
const QColor kPanelBorder(0xDD, 0xDF, 0xE1);

// Left offset of the welcome panel inside the centre panel; the other
// margins of the window follow it.
constexpr int kPanelLeft = 16;

// Changes only the WindowText role on a copy of the widget's palette, so the widget's other
// colours stay as they were.
void setTextColour(QWidget *widget, QColor colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// Every setup button is 80×25 in style 8. Desenhar_Formulario places them from their width and
// height, so a size change here moves them within the bottom bar.
controls::isButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new controls::isButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setStyle(8);
    button->resize(80, 25);
    return button;
}

} // namespace

Form_Setup::Form_Setup(OpenMainWindow openMainWindow, EndProgram endProgram, QWidget *parent)
    : FramedDialog(parent), openMainWindow_(std::move(openMainWindow)),
      endProgram_(std::move(endProgram))
{
    setObjectName("Form_Setup");
    // The screen's scale, for code that still measures in twips.
    Module_Geral::Twips_Por_Pixel_X = platform::Screen::twipsPerPixelX();
    Module_Geral::Twips_Por_Pixel_Y = platform::Screen::twipsPerPixelY();
    build();

    Carregar_Idioma(); // the language box is still empty here
    Desenhar_Formulario();
    Arredondar_Cantos(this);

    // The folder check comes after the texts and layout exist. On failure the constructor returns
    // before the list is filled, and loaded_ stays false.
    const QString failed = Verificar_Pastas();
    if (!failed.isEmpty()) {
        reportFolderFailure(failed);
        return;
    }
    fillLanguageList();
    Text_Lingua->setText(
        config::text(config::Key::Language, Module_Geral::programFolder().preferencesFile()));
    Carregar_Idioma();
    // Set only here, after every step of the load has succeeded.
    loaded_ = true;
}

void Form_Setup::build()
{
    Barra_Setup = new ColourPanel(kBackground, Frame_Centro);
    Barra_Setup->setObjectName("Barra_Setup");
    // Created before the logo and labels, so as their earlier sibling it is drawn beneath them as
    // their white background.
    Shape_Setup = new OutlineShape(kPanelBorder, 6, Barra_Setup);
    Shape_Setup->setObjectName("Shape_Setup");
    Shape_Setup->setFill(Qt::white);
    Image_Logo = new platform::PlainLabel(Barra_Setup);
    Image_Logo->setObjectName("Image_Logo");
    Image_Logo->setPixmap(Form_Skin::instance().picture("Image_Logo"));
    Image_Logo->resize(Form_Skin::instance().size("Image_Logo"));

    Label_Bem_Vindo = new platform::PlainLabel(Barra_Setup);
    Label_Bem_Vindo->setObjectName("Label_Bem_Vindo");
    QFont greeting = font();
    greeting.setPointSizeF(14.25);
    Label_Bem_Vindo->setFont(greeting);
    setTextColour(Label_Bem_Vindo, kText);
    Label_Defina = new platform::PlainLabel(Barra_Setup);
    Label_Defina->setObjectName("Label_Defina");
    setTextColour(Label_Defina, kText);

    Label_Idioma = new platform::PlainLabel(Frame_Centro);
    Label_Idioma->setObjectName("Label_Idioma");
    setTextColour(Label_Idioma, Qt::black);

    const FramedTextBox box =
        makeFramedTextBox(Frame_Centro, QStringLiteral("Barra_Text_Lingua"),
                          QStringLiteral("Text_Lingua"), QStringLiteral("Contorno_Lingua"));
    Barra_Text_Lingua = box.bar;
    Text_Lingua = box.text;
    Contorno_Lingua = box.outline;
    // The language can only be picked through the list. Enter in the box still runs OK through
    // previewKey.
    Text_Lingua->setReadOnly(true);
    Text_Lingua->setTextMargins(0, 0, 0, 0);
    // A click on the arrow reaches the window through eventFilter, not a signal. Its geometry is
    // set in Desenhar_Formulario.
    Seta_Lingua = new platform::PlainLabel(Barra_Text_Lingua);
    Seta_Lingua->setObjectName("Seta_Lingua");
    Seta_Lingua->setAutoFillBackground(true);
    Seta_Lingua->setAlignment(Qt::AlignCenter);
    Seta_Lingua->setPixmap(Form_Skin::instance().picture("Icon_Seta_Lingua"));
    Seta_Lingua->setCursor(Qt::PointingHandCursor);
    QPalette white = Seta_Lingua->palette();
    white.setColor(QPalette::Window, Qt::white);
    Seta_Lingua->setPalette(white);

    // The drop-down list lies over the centre panel below the box.
    Lista_Linguas = new QListWidget(Frame_Centro);
    Lista_Linguas->setObjectName("Lista_Linguas");
    // Without mouse tracking, itemEntered fires only while a button is held, so the hover
    // highlight below would not follow the pointer.
    Lista_Linguas->setMouseTracking(true);
    Lista_Linguas->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista_Linguas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista_Linguas->setStyleSheet(
        QStringLiteral("QListWidget { background: white; border: 1px solid #C0C0C0; }"
                       "QListWidget::item { padding: 2px 6px; border: none; color: black; }"
                       "QListWidget::item:selected { padding: 2px 6px; border: none;"
                       " background: %1; color: white; }")
            .arg(Form_Skin::skinAccent("Pink").name()));
    Lista_Linguas->hide();
    // Hovering makes the item current, so a click then takes the row under the pointer through
    // currentItem().
    connect(Lista_Linguas, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) {
        if (item && !item->isSelected())
            Lista_Linguas->setCurrentItem(item);
    });
    connect(Lista_Linguas, &QListWidget::itemClicked, this, [this] { Lista_Linguas_Click(); });

    Botao_Ok = makeButton(Frame_Botoes, "Botao_Ok");
    Botao_Cancelar = makeButton(Frame_Botoes, "Botao_Cancelar");
    connect(Botao_Ok, &controls::isButton::Click, this, [this] { Botao_Ok_Click(); });
    connect(Botao_Cancelar, &controls::isButton::Click, this, [this] { Botao_Cancelar_Click(); });
}

void Form_Setup::Carregar_Idioma()
{
    // Kept in the shared Module_Geral::Caminho_Idioma rather than a local, so later readers of the
    // current language file follow the box.
    Module_Geral::Caminho_Idioma =
        Idioma::languageFilePath(Module_Geral::programFolder(), Text_Lingua->text());
    const QString &file = Module_Geral::Caminho_Idioma;
    setCaption(platform::Version::productName());
    Botao_Fechar->setToolTipText(languageText(Lng::Setup::Button_Close, file));
    Label_Bem_Vindo->setText(languageText(Lng::Setup::Label_Welcome, file));
    // Each label is resized to its new text, because Desenhar_Formulario uses Label_Idioma's
    // height in the window height and the positions below it.
    Label_Bem_Vindo->adjustSize();
    Label_Defina->setText(languageText(Lng::Setup::Label_Set, file));
    Label_Defina->adjustSize();
    Label_Idioma->setText(languageText(Lng::Setup::Label_Language, file));
    Label_Idioma->adjustSize();
    Botao_Ok->setCaption(languageText(Lng::Setup::Button_Ok, file));
    Botao_Cancelar->setCaption(languageText(Lng::Setup::Button_Cancel, file));
}

// Order matters: QDir::mkdir makes one level only, so Data must exist before Data/Backups. On the
// first failure it returns at once; folders made before it stay in madeFolders_ so that endProgram
// can remove them.
QString Form_Setup::Verificar_Pastas()
{
    const platform::ProgramFolder &folder = Module_Geral::programFolder();
    using platform::ProgramFolder;
    for (const char *name : {ProgramFolder::kLanguages, ProgramFolder::kData,
                             ProgramFolder::kBackups, ProgramFolder::kOptions}) {
        const QString path = folder.file(QString::fromLatin1(name));
        // A folder that already exists is not recorded, so removal touches only folders made by
        // this run. A plain file with the folder's name makes mkdir fail, and its path is
        // returned.
        if (QFileInfo(path).isDir())
            continue;
        if (!QDir().mkdir(path))
            return path;
        madeFolders_.push_back(path);
    }
    return {};
}

void Form_Setup::removeMadeFolders()
{
    // Innermost first; rmdir takes only an empty folder, so whatever was put
    // in one meanwhile stays, with its folder.
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
        QDir().rmdir(*folder);
    // Clearing the list keeps a second endProgram from trying the removals again.
    madeFolders_.clear();
}

void Form_Setup::fillLanguageList()
{
    Lista_Linguas->clear();
    Lista_Linguas->addItems(Idioma::listLanguageFiles(Module_Geral::programFolder()));
    // An empty folder of language files leaves no current item; Lista_Linguas_Click then keeps the
    // box text.
    if (Lista_Linguas->count() > 0)
        Lista_Linguas->setCurrentRow(0);
}

void Form_Setup::reportFolderFailure(const QString &folder)
{
    // The stored language gives the message box its captions: nothing else
    // has named a language yet on a first run.
    const QString language =
        config::text(config::Key::Language, Module_Geral::programFolder().preferencesFile());
    // A language already named elsewhere is kept; only an empty one takes the stored value.
    if (Module_Geral::Lingua_Actual.isEmpty())
        Module_Geral::Lingua_Actual = language;
    QString text = languageText(Lng::Setup::Error_Create_Folder,
                                Idioma::languageFilePath(Module_Geral::programFolder(), language));
    // English fallback for when the language file yields no text, for example when no language is
    // stored yet.
    if (text.isEmpty())
        text = QStringLiteral("The folder could not be created:");
    // Form_Mensagem starts a new line at CR LF, so the folder path appears on its own line under
    // the message.
    Mostrar_Mensagem("Error", text + "\r\n" + QDir::toNativeSeparators(folder));
    // Status 1 for this failure; the constructor then returns with loaded_ still false.
    endProgram(1);
}

void Form_Setup::endProgram(int status)
{
    // A setup that ends without OK (cancelled, or a folder it could not
    // make) leaves the program folder as it found it.
    removeMadeFolders();
    // An injected callback lets the start routine decide how to end; without one, the event loop
    // is told to exit with the status.
    if (endProgram_)
        endProgram_(status);
    else
        QCoreApplication::exit(status);
}

void Form_Setup::Desenhar_Formulario()
{
    if (isMinimized())
        return;
    Form_Skin &skin = Form_Skin::instance();
    const int panelWidth = skin.width("Fundo_Barra_Setup");
    const int panelHeight = Image_Logo->height();
    const int textBoxHeight = skin.height("Caixa_de_Texto");

    // With the skin's panel width of 365 this gives 2×16+365+20 = 417. The height adds two logo
    // heights (80 each), the 26 title bar, 48 of margins, the label, 3, three 26-high boxes and
    // the 41 button bar: 356 plus the label height.
    const int width = 2 * kPanelLeft + panelWidth + 20;
    const int height = 2 * panelHeight + skin.height("Fundo_Barra_ControlBox") + 3 * kPanelLeft +
                       Label_Idioma->height() + 3 + 3 * textBoxHeight +
                       skin.height("Fundo_Frame_Botoes");
    // The rest runs only once the window already has the target size, so child positions are never
    // computed from stale frame sizes.
    if (size() != QSize(width, height)) {
        resize(width, height); // the resize event runs the layout again
        return;
    }

    Desenhar_Moldura_Formulario(frameParts(), false, false, true, true);

    const int barHeight = Frame_Botoes->height();
    // Centres the buttons vertically in the bar: for a 41-high bar and 25-high buttons, top is 8.
    // Cancel then sits 8 px from the right edge and OK 8 px to its left.
    const int top = (barHeight - Botao_Cancelar->height()) / 2;
    Botao_Cancelar->move(Frame_Botoes->width() - Botao_Cancelar->width() - top, top);
    Botao_Ok->move(Botao_Cancelar->x() - Botao_Ok->width() - top, top);

    // The welcome panel and its white rounded background.
    Barra_Setup->setGeometry(kPanelLeft, kPanelLeft, panelWidth, panelHeight);
    Shape_Setup->setGeometry(0, 0, panelWidth, panelHeight);
    Image_Logo->move(0, 0);
    Label_Bem_Vindo->move(96, 16);
    Label_Defina->move(96, 40);

    // The gap below the panel equals the gap above it: y = 80 + 2×16 = 112.
    Label_Idioma->move(kPanelLeft, panelHeight + 2 * Barra_Setup->y());
    Barra_Text_Lingua->move(kPanelLeft, Label_Idioma->y() + Label_Idioma->height() + 3);
    Desenhar_Caixa_de_Texto(Barra_Text_Lingua, Text_Lingua, Contorno_Lingua, false);

    const int arrowTop = 1;
    // The arrow sits inside the box's 1-px border at its right end: x = box width − 19 − 2 for the
    // 19-wide Seta_Combo.
    Seta_Lingua->setGeometry(Barra_Text_Lingua->width() - skin.width("Seta_Combo") - arrowTop - 1,
                             arrowTop, skin.width("Seta_Combo"), Barra_Text_Lingua->height() - 2);
    // The text ends 2 px before the arrow, so typed text never runs under it.
    Text_Lingua->resize(Seta_Lingua->x() - Text_Lingua->x() - 2, Text_Lingua->height());
    Contorno_Lingua->raise();

    // The list hangs right under the box and fills at most the room below it.
    const int listTop = Barra_Text_Lingua->y() + Barra_Text_Lingua->height();
    const int room = Frame_Centro->height() - listTop - 8;
    // An empty list still gets one row's height. With 3 languages and 18-px rows the list is 58
    // high, capped by the room above the frame's bottom.
    const int rows = qMax(1, Lista_Linguas->count());
    const int rowHeight = qMax(18, Lista_Linguas->sizeHintForRow(0));
    Lista_Linguas->setGeometry(Barra_Text_Lingua->x(), listTop, Barra_Text_Lingua->width(),
                               qMin(room, rows * rowHeight + 4));
    Lista_Linguas->raise();

    // A 1-px separator line across the top of the button bar.
    Label_Linha->setGeometry(0, 0, Frame_Botoes->width(), 1);
    Shape_Contorno->resize(this->width() - 1, Shape_Contorno->height());
    Frame_Botoes->resize(Frame_Botoes->width() - 1, Frame_Botoes->height());
}

void Form_Setup::showEvent(QShowEvent *event)
{
    // The layout runs before centring, so centring uses the window's final size.
    FramedDialog::showEvent(event);
    Desenhar_Formulario();
    centreOnScreen();
}

void Form_Setup::Seta_Lingua_Click()
{
    if (Lista_Linguas->isVisible()) {
        Lista_Linguas->hide();
        return;
    }
    // Relaid out before showing, so the list height matches the current row count and room.
    Desenhar_Formulario();
    Lista_Linguas->show();
    Lista_Linguas->raise();
}

void Form_Setup::Lista_Linguas_Click()
{
    // With no current item (empty list) the box keeps its text, but the texts are still reloaded.
    if (QListWidgetItem *item = Lista_Linguas->currentItem())
        Text_Lingua->setText(item->text());
    Lista_Linguas->hide();
    Carregar_Idioma();
    // Relaid out after the reload, because the labels were resized to their new texts.
    Desenhar_Formulario();
    Text_Lingua->setFocus();
}

void Form_Setup::Botao_Ok_Click()
{
    const QString language = Text_Lingua->text();
    // The preference is written only on this path; cancel and every other close write nothing.
    config::setText(config::Key::Language, language,
                    Module_Geral::programFolder().preferencesFile());
    Module_Geral::Lingua_Actual = language;
    // Set before close(), so closeEvent does not end the program.
    chosen_ = true;
    if (openMainWindow_)
        openMainWindow_(language);
    close();
}

void Form_Setup::Botao_Cancelar_Click()
{
    endProgram(0);
}

void Form_Setup::closeButtonClicked()
{
    // Goes through closeEvent, which ends the program unless OK was pressed.
    close();
}

void Form_Setup::escapePressed()
{
    close();
}

// Every close but the one after OK ends the program: the close button, Esc
// and a window manager's close (Alt+F4, the taskbar) alike. The window does
// not count for quitting on the last window closed, so without this a
// closed setup would leave the program running with no window.
void Form_Setup::closeEvent(QCloseEvent *event)
{
    FramedDialog::closeEvent(event);
    // Runs only when the close was accepted; a close the base ignores leaves the window and
    // program as they are.
    if (event->isAccepted() && !chosen_)
        endProgram(0);
}

bool Form_Setup::previewKey(QKeyEvent *event)
{
    // Returning true consumes the key, so Esc reaches nothing else.
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return true;
    }
    // Enter runs OK only while the focus is in the language box; elsewhere it falls through to the
    // normal key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        QWidget::focusWidget() == Text_Lingua) {
        Botao_Ok_Click();
        return true;
    }
    return false;
}

// Sees the mouse presses of every widget of the window while it is shown
// (the key preview's filter): the arrow toggles the list, a press anywhere
// else but the list closes it.
bool Form_Setup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Consumed, so the press goes no further than the toggle.
        if (watched == Seta_Lingua) {
            Seta_Lingua_Click();
            return true;
        }
        // Only these widgets hide the list. Presses on the list itself, on the buttons, or on the
        // logo and labels inside the panel leave it as it is.
        if (watched == this || watched == Barra_ControlBox || watched == Label_Titulo ||
            watched == Barra_Setup || watched == Frame_Centro || watched == Frame_Botoes ||
            watched == Barra_Text_Lingua || watched == Text_Lingua)
            Lista_Linguas->hide();
    }
    // Every event, including presses that hid the list, still goes on to the base filter.
    return FramedDialog::eventFilter(watched, event);
}
