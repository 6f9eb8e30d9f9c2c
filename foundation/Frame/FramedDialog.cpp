/*
 * Builds the shared frameless dialog: the constructor creates the outline, the title bar with
 * caption and close button, the centre panel and the button bar, but gives none of them a
 * geometry. Placement happens in the derived Desenhar_Formulario, which resizeEvent calls on every
 * resize of a window that is not minimised. While shown, the window is an application-wide event
 * filter, so key presses aimed at any of its widgets reach previewKey first. The filter is removed
 * on hide or destruction. execModal runs a local event loop that hideEvent quits, so the call
 * returns once the window is hidden.
 */
#include "foundation/Frame/FramedDialog.h"

#include "controls/Q_Image/q_image.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "platform/Text/PlainText.h"
#include "platform/Window/ScrollBarStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// These are the frame's colours: window and centre panel background, title bar, caption text,
// button bar, outline and the line along the button bar.
const QColor kBackground(0xF9, 0xF9, 0xF9);
const QColor kTitleBar(0x19, 0x19, 0x19);
const QColor kTitleText(0xE0, 0xE0, 0xE0);
const QColor kButtonBar(0xF2, 0xF1, 0xEF);
const QColor kOutline(0xC0, 0xC0, 0xC0);
const QColor kLine(0xE0, 0xE0, 0xE0);

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. FramelessWindowHint removes
// the system frame that the title bar built here replaces.
FramedDialog::FramedDialog(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The first window of the setup or the updater may be this one.
    platform::ScrollBarStyle::useForApplication();
    // Closing this window does not count towards Qt quitting the application when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    // Radius 0 draws a square outline around the whole window.
    Shape_Contorno = new OutlineShape(kOutline, 0, this);
    Shape_Contorno->setObjectName("Shape_Contorno");

    Barra_ControlBox = new ColourPanel(kTitleBar, this);
    Barra_ControlBox->setObjectName("Barra_ControlBox");
    Label_Titulo = new platform::PlainLabel(Barra_ControlBox);
    Label_Titulo->setObjectName("Label_Titulo");
    QPalette titlePal = Label_Titulo->palette();
    titlePal.setColor(QPalette::WindowText, kTitleText);
    Label_Titulo->setPalette(titlePal);

    Form_Skin &skin = Form_Skin::instance();
    Botao_Fechar = new controls::Q_Image(Barra_ControlBox);
    Botao_Fechar->setObjectName("Botao_Fechar");
    // The close button takes its normal, hover and pressed pictures from the skin store.
    Botao_Fechar->setPicture(skin.picture("Botao_Fechar_Normal"));
    Botao_Fechar->setPictureHover(skin.picture("Botao_Fechar_Over"));
    Botao_Fechar->setPictureDown(skin.picture("Botao_Fechar_Down"));
    // The click goes through the virtual closeButtonClicked, so a derived dialog can replace what
    // the close button does.
    connect(Botao_Fechar, &controls::Q_Image::Click, this, [this] { closeButtonClicked(); });

    Frame_Centro = new ColourPanel(kBackground, this);
    Frame_Centro->setObjectName("Frame_Centro");
    Frame_Botoes = new ColourPanel(kButtonBar, this);
    Frame_Botoes->setObjectName("Frame_Botoes");
    // A child of the button bar. Nothing in this file gives it a geometry.
    Label_Linha = new ColourPanel(kLine, Frame_Botoes);
    Label_Linha->setObjectName("Label_Linha");

    // The outline lies under the bars, as a shape lies under windowed
    // controls: the title bar hides its top edge.
    Shape_Contorno->lower();

    // Both the bar and its caption get a forwarder, so pressing on either starts a drag of this
    // window.
    connectTitleBarDrag(Barra_ControlBox, this);
    connectTitleBarDrag(Label_Titulo, this);
}

FramedDialog::~FramedDialog()
{
    // This covers a window destroyed while still shown, when hideEvent has not removed the
    // application filter.
    if (previewInstalled_)
        qApp->removeEventFilter(this);
}

// Only the close button is filled in; the maximise, restore and minimise parts stay null. A caller
// of Desenhar_Moldura_Formulario with these parts must therefore pass windowButtons as false.
FrameParts FramedDialog::frameParts()
{
    FrameParts parts;
    parts.window = this;
    parts.Shape_Contorno = Shape_Contorno;
    parts.Barra_ControlBox = Barra_ControlBox;
    parts.Label_Titulo = Label_Titulo;
    parts.Botao_Fechar = Botao_Fechar;
    parts.Frame_Botoes = Frame_Botoes;
    parts.Frame_Centro = Frame_Centro;
    return parts;
}

void FramedDialog::setCaption(const QString &caption)
{
    platform::plain_text::setWindowTitle(this, caption);
    Label_Titulo->setText(caption);
    // adjustSize fits the label to the new text. This matters because the frame layout centres the
    // label using its height.
    Label_Titulo->adjustSize();
}

void FramedDialog::centreOnScreen()
{
    // screen() can be null before the window is placed, so the primary screen is used instead.
    // With no screen at all the window is left where it is.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // availableGeometry excludes areas such as task bars. For example, on a 1920 by 1040 area the
    // centre is (959, 519), so a 400 by 300 window moves to (759, 369).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// Application modality must be set before show() for it to take effect on the window.
void FramedDialog::execModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    // If the window did not become visible, the loop is never entered, because no hide would come
    // to quit it.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The loop object is about to go out of scope, so the pointer is cleared.
    modalLoop_ = nullptr;
}

void FramedDialog::escapePressed()
{
    close();
}

bool FramedDialog::previewKey(QKeyEvent *event)
{
    // Only Esc is consumed. Every other key reaches the control it was meant for.
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return true;
    }
    return false;
}

void FramedDialog::closeButtonClicked()
{
    close();
}

void FramedDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Layout is skipped while minimised, as the header promises.
    if (!isMinimized())
        Desenhar_Formulario();
}

void FramedDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag prevents a second install when the window is shown again without having been hidden
    // in between.
    if (!previewInstalled_) {
        qApp->installEventFilter(this);
        previewInstalled_ = true;
    }
}

void FramedDialog::hideEvent(QHideEvent *event)
{
    // Removing the filter on hide stops a hidden window from taking key presses.
    if (previewInstalled_) {
        qApp->removeEventFilter(this);
        previewInstalled_ = false;
    }
    QWidget::hideEvent(event);
    // A window manager that minimises the window hides it only from the
    // screen (a spontaneous hide; the window stays visible to Qt): a modal
    // question is still waiting for its answer then.
    if (modalLoop_ && !isVisible())
        modalLoop_->quit();
}

bool FramedDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses whose target widget belongs to this top-level window are previewed. Key
    // presses for other windows and all other events go to the base class unchanged.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if (target->window() == this)
            return previewKey(static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}
