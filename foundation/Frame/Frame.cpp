/*
 * Lays out the frame parts of the borderless windows from the window's current size and the skin
 * store's bar heights, sizes framed text boxes, drags windows by their title bar and keeps a
 * rounded top-corner mask. Drag state lives in Module_Geral as a flag plus the last global cursor
 * position, so press, move and release must run in that order, and the whole program tracks one
 * drag at a time. DragForwarder feeds those routines from a handle's mouse events.
 * RoundedCornersKeeper reapplies the mask whenever the window it watches is resized. ColourPanel
 * and OutlineShape are the painted widgets the frames are built from.
 */
#include "foundation/Frame/Frame.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Module_Geral.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>

namespace {

// Reads a bar height from the skin store. For an unknown name the store gives a default QSize,
// whose height is -1, so callers would place parts with a negative height.
int skinHeight(const char *name)
{
    return Form_Skin::instance().height(QString::fromLatin1(name));
}

// Qt's platform plugin name starts with "wayland" for every Wayland variant, such as
// "wayland-egl". On any other platform the program moves the window itself from cursor deltas.
bool windowSystemMovesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Keeps a window's rounded mask in step with its size.
class RoundedCornersKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the window itself, so `watched` is that window and each resize recomputes the
    // mask from the new size. It returns false so the window still handles its own resize,
    // including any layout done in resizeEvent.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto *window = qobject_cast<QWidget *>(watched))
                window->setMask(roundedTopCornersRegion(window->size()));
        return false;
    }
};

// Forwards a drag handle's mouse events to the drag routines.
class DragForwarder : public QObject
{
public:
    // The forwarder is parented to the drag handle, so it is deleted with the handle. `window_` is
    // the widget passed to the drag routines, which themselves act on its top-level window.
    DragForwarder(QWidget *window, QObject *parent) : QObject(parent), window_(window) {}

protected:
    // The watched object is ignored because the target window is fixed at construction. Every
    // event is passed on (false), so the handle keeps its own mouse behaviour.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // globalPosition() is a QPointF and is rounded to whole pixels. Global coordinates are
            // used because the window moves under the cursor, which would shift any local
            // position.
            Iniciar_Arrastar_Form(window_, mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Passing the buttons held during this move lets Arrastar_Form end the drag when no
            // button is held any more.
            Arrastar_Form(window_, mouse->globalPosition().toPoint(), mouse->buttons());
            break;
        }
        case QEvent::MouseButtonRelease:
            Terminar_Arrastar_Form(window_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *window_;
};

} // namespace

// The window, Shape_Contorno, Barra_ControlBox, Label_Titulo and Botao_Fechar are always
// dereferenced and must be set. The three other buttons are needed only with windowButtons,
// Frame_Botoes with buttonBar, and Frame_Centro with centrePanel. Later parts are placed from the
// geometry of earlier ones, so the order of the steps matters.
void Desenhar_Moldura_Formulario(const FrameParts &parts, bool captionOffset, bool windowButtons,
                                 bool centrePanel, bool buttonBar)
{
    QWidget *window = parts.window;
    if (window->isMinimized())
        return;
    const int scaleWidth = window->width();
    const int scaleHeight = window->height();

    parts.Shape_Contorno->setGeometry(0, 0, scaleWidth, scaleHeight);

    QWidget *bar = parts.Barra_ControlBox;
    bar->setGeometry(0, 0, scaleWidth, skinHeight("Fundo_Barra_ControlBox"));

    QWidget *caption = parts.Label_Titulo;
    // The caption starts 26 or 10 pixels from the left and is centred vertically on the bar. For
    // example, with a 30-pixel bar and a 14-pixel caption, y = (30 - 14) / 2 = 8.
    caption->move(captionOffset ? 26 : 10, (bar->height() - caption->height()) / 2);

    QWidget *close = parts.Botao_Fechar;
    // The close button sits at the top of the bar, 6 pixels from its right edge. For example, in a
    // 400-wide bar a 30-wide button lands at x = 400 - 30 - 6 = 364.
    close->move(bar->width() - close->width() - 6, 0);

    if (windowButtons) {
        QWidget *maximise = parts.Botao_Maximizar;
        // The buttons step leftwards with 8-pixel gaps, and restore shares maximise's spot. For
        // example, with close at 364 and 30-wide buttons, maximise and restore go to 326 and
        // minimise to 288.
        maximise->move(close->x() - maximise->width() - 8, close->y());
        parts.Botao_Restaurar->move(maximise->x(), close->y());
        QWidget *minimise = parts.Botao_Minimizar;
        minimise->move(maximise->x() - minimise->width() - 8, close->y());
    }

    // The button bar first: the centre panel's height depends on it.
    if (buttonBar) {
        QWidget *buttons = parts.Frame_Botoes;
        const int height = skinHeight("Fundo_Frame_Botoes");
        // The bar is inset one pixel at the left, right and bottom so the outline around the
        // window stays visible. For example, with a 500-high window and a 40-high bar, it spans y
        // 459 to 498.
        buttons->setGeometry(1, scaleHeight - height - 1, scaleWidth - 2, height);
    }
    if (centrePanel) {
        // The null check lets a window ask for a centre panel without having a button bar. If
        // Frame_Botoes exists but buttonBar was false, its existing height is still subtracted.
        const int buttonsHeight = parts.Frame_Botoes ? parts.Frame_Botoes->height() : 0;
        // The panel starts just below the title bar, with 10-pixel side margins and 2 pixels spare
        // at the bottom. For example, with a window 500 high, a 30-pixel title bar and a 40-pixel
        // button bar, the panel is 500 - 30 - 40 - 2 = 428 high.
        parts.Frame_Centro->setGeometry(10, bar->y() + bar->height(), scaleWidth - 20,
                                        scaleHeight - bar->height() - buttonsHeight - 2);
    }
}

// Nothing here creates or shows widgets; the bar, text box and outline must already exist. The
// outline must be a child of the bar, because it is placed at the bar's own origin.
void Desenhar_Caixa_de_Texto(QWidget *bar, QWidget *textBox, QWidget *outline, bool multiLine)
{
    const QSize box = Form_Skin::instance().size(multiLine ? QStringLiteral("Caixa_de_Observacoes")
                                                           : QStringLiteral("Caixa_de_Texto"));
    bar->resize(box);
    // A one-line box keeps at least its font's line height: a text box
    // shorter than its text would cut the text off.
    const int wanted = bar->height() - 16;
    // For example, in a 200 by 30 template the wanted height is 14. With a 13-pixel font the line
    // height is 15, so the box becomes 184 by 15 at y = (30 - 15) / 2 = 7. A multi-line box keeps
    // the wanted 14.
    const int lineHeight = textBox->fontMetrics().height() + 2;
    textBox->resize(bar->width() - 16, multiLine ? wanted : qMax(wanted, lineHeight));
    textBox->move(8, (bar->height() - textBox->height()) / 2);
    outline->setGeometry(0, 0, bar->width(), bar->height());
}

void Iniciar_Arrastar_Form(QWidget *window, QPoint cursorGlobal)
{
    // Here the program does not record a start position or set the flag, so the later
    // Arrastar_Form calls do nothing.
    if (windowSystemMovesWindows()) {
        // The window system places windows itself there; ask it to move.
        if (QWindow *handle = window->window()->windowHandle())
            handle->startSystemMove();
        return;
    }
    // Records the anchor that the first move measures its delta from.
    Module_Geral::Cursor_Anterior_X = cursorGlobal.x();
    Module_Geral::Cursor_Anterior_Y = cursorGlobal.y();
    Module_Geral::A_Arrastar_Form = true;
}

void Arrastar_Form(QWidget *window, QPoint cursorGlobal, Qt::MouseButtons held)
{
    // Moves arriving without a prior press, or after the drag ended, are ignored.
    if (!Module_Geral::A_Arrastar_Form)
        return;
    if (held == Qt::NoButton) {
        Module_Geral::A_Arrastar_Form = false;
        return;
    }
    QWidget *top = window->window();
    // In these states the window's position is managed by its state, so the move is skipped. The
    // anchor is left unchanged.
    if (top->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // For example, with the anchor at (100, 50) and the cursor now at (110, 47), the window moves
    // by (10, -3) and the anchor becomes (110, 47).
    const int dx = cursorGlobal.x() - Module_Geral::Cursor_Anterior_X;
    const int dy = cursorGlobal.y() - Module_Geral::Cursor_Anterior_Y;
    Module_Geral::Cursor_Anterior_X = cursorGlobal.x();
    Module_Geral::Cursor_Anterior_Y = cursorGlobal.y();
    top->move(top->pos() + QPoint(dx, dy));
}

// The window argument is unused because the drag state is program-wide in Module_Geral rather than
// per window.
void Terminar_Arrastar_Form(QWidget *)
{
    Module_Geral::A_Arrastar_Form = false;
}

void connectTitleBarDrag(QWidget *dragHandle, QWidget *window)
{
    // The forwarder is owned by the handle. The handle keeps its other event handling, because the
    // filter never consumes events.
    dragHandle->installEventFilter(new DragForwarder(window, dragHandle));
}

QRegion roundedTopCornersRegion(QSize size)
{
    // A 7 by 7 corner ellipse covers two pixels of the top row and one of the
    // second at each side; below that the window is a plain rectangle.
    const int w = size.width();
    const int h = size.height();
    // Sizes too small to hold the corner notches get the full rectangle instead.
    if (w <= 4 || h <= 2)
        return QRegion(0, 0, w, h);
    // For example, for a 100 by 50 window: rows 2 to 49 span the full width, row 0 covers x 2 to
    // 97, and row 1 covers x 1 to 98.
    QRegion region(0, 2, w, h - 2);
    region += QRegion(2, 0, w - 4, 1);
    region += QRegion(1, 1, w - 2, 1);
    return region;
}

// Sets the mask now for the current size. RoundedCornersKeeper then repeats it on every later
// resize.
void Arredondar_Cantos(QWidget *window)
{
    window->setMask(roundedTopCornersRegion(window->size()));
    static const QString keeperName = QStringLiteral("roundedCornersKeeper");
    // The named direct child marks a keeper that is already installed, so calling this repeatedly
    // on one window never stacks a second filter.
    if (!window->findChild<QObject *>(keeperName, Qt::FindDirectChildrenOnly)) {
        auto *keeper = new RoundedCornersKeeper(window);
        keeper->setObjectName(keeperName);
        window->installEventFilter(keeper);
    }
    window->update();
}

ColourPanel::ColourPanel(QColor colour, QWidget *parent) : QWidget(parent)
{
    // Without auto-fill the palette's Window colour would not be painted behind the panel.
    setAutoFillBackground(true);
    setColour(colour);
}

void ColourPanel::setColour(QColor colour)
{
    // Only the Window role is changed; the rest of the palette is kept.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

// The bar is owned by `parent`; the text box and the outline are owned by the bar. Nothing is
// sized or placed here, which Desenhar_Caixa_de_Texto does afterwards.
FramedTextBox makeFramedTextBox(QWidget *parent, const QString &barName, const QString &textName,
                                const QString &outlineName)
{
    FramedTextBox box;
    box.bar = new ColourPanel(Qt::white, parent);
    box.bar->setObjectName(barName);
    box.text = new QLineEdit(box.bar);
    box.text->setObjectName(textName);
    box.text->setFrame(false);
    // Created after the text box, the outline is stacked above it among the bar's children. This
    // lets its rounded border show over the edges of the box.
    box.outline = new OutlineShape(QColor(0xC0, 0xC0, 0xC0), 3, box.bar);
    box.outline->setObjectName(outlineName);
    return box;
}

OutlineShape::OutlineShape(QColor border, qreal radius, QWidget *parent)
    : QWidget(parent), border_(border), radius_(radius)
{
    // Mouse events pass through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Antialiasing is turned on only for rounded corners, so a square outline stays a crisp
    // one-pixel line.
    painter.setRenderHint(QPainter::Antialiasing, radius_ > 0);
    painter.setPen(border_);
    // The fill is an invalid QColor until setFill is called, so by default the inside is left
    // unpainted.
    painter.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on pixel centres inside the widget. Without it,
    // the right and bottom edges would fall outside rect() and not be drawn.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (radius_ > 0)
        painter.drawRoundedRect(r, radius_, radius_);
    else
        painter.drawRect(r);
}
