/*
 * Provides a flat caption button whose shape, colours, picture and caption font are all set by
 * properties, with normal, hover and pressed states and mouse, key and click signals.
 * Ajustar_Botao is the layout step: it fits the width to picture and caption, elides the caption
 * past the maximum width, places both rectangles and calls redraw, which composes surface_ for
 * paintEvent. estado_ chooses the fill colour and shown_ chooses the picture, and the handlers set
 * them separately. Every signal is followed by a QPointer check, because a handler may delete the
 * button.
 */
#include "controls/Q_Shape/q_shape.h"

#include "controls/Common/mouse_args.h"
#include "controls/Common/surface.h"
#include "platform/Window/InputCodes.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace controls {

using namespace platform;

Q_Shape::Q_Shape(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    captionFont_ = QFont(QStringLiteral("Verdana"));
    // The family list lets a system without Verdana draw the caption in DejaVu Sans.
    captionFont_.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    captionFont_.setPointSizeF(8.25);
    // Ajustar_Botao replaces the width with the content width, so only the height of 25 survives.
    resize(16, 25);
    Ajustar_Botao();
}

void Q_Shape::setCaption(const QString &caption)
{
    caption_ = caption;
    Ajustar_Botao();
}

void Q_Shape::setStyle(int style)
{
    style_ = style;
    // The style changes only the outline, not the layout, so a redraw is enough.
    redraw();
}

int Q_Shape::FontSize() const
{
    // Halves round to even, so a size of 8.5 reads back as 8.
    return roundEven(captionFont_.pointSizeF());
}

void Q_Shape::setFontSize(int size)
{
    captionFont_.setPointSizeF(size);
    Ajustar_Botao();
}

void Q_Shape::setFontBold(bool bold)
{
    captionFont_.setBold(bold);
    Ajustar_Botao();
}

void Q_Shape::setPicture_Normal(const QPixmap &picture)
{
    pictureNormal_ = picture;
    // Setting the normal picture also shows it, whatever picture was shown before.
    shown_ = ShowsNormal;
    // The picture's width is part of the button's width.
    Ajustar_Botao();
}

void Q_Shape::setPicture_Down(const QPixmap &picture)
{
    pictureDown_ = picture;
    refitWhenShown(ShowsDown);
}

void Q_Shape::setPicture_Hover(const QPixmap &picture)
{
    pictureHover_ = picture;
    refitWhenShown(ShowsHover);
}

// Reruns the layout when the changed picture is the one on show; otherwise the control only
// repaints.
void Q_Shape::refitWhenShown(Shown which)
{
    if (shown_ == which)
        Ajustar_Botao();
    else
        redraw();
}

void Q_Shape::setGraphical(bool on)
{
    graphical_ = on;
    Ajustar_Botao();
}

void Q_Shape::setText_Visible(bool on)
{
    textVisible_ = on;
    Ajustar_Botao();
}

void Q_Shape::setStretch(bool on)
{
    stretch_ = on;
    Ajustar_Botao();
}

int Q_Shape::CurPicture() const
{
    // A shown picture that is null reports 0, whatever shown_ is. Otherwise normal is 3, down is 1
    // and hover is 2.
    const QPixmap &shown = shownPicture();
    if (shown.isNull())
        return 0;
    switch (shown_) {
    case ShowsNormal:
        return 3;
    case ShowsDown:
        return 1;
    case ShowsHover:
        return 2;
    default:
        return 0;
    }
}

void Q_Shape::setForeColor(Color c)
{
    foreColor_ = c;
    redraw();
}

void Q_Shape::setBackGround(Color c)
{
    backGround_ = c;
    redraw();
}

// Returns the fill for the current estado_ (hover, pressed or normal), which redraw paints.
// setBackColorNormal changes only the normal one.
Q_Shape::Color Q_Shape::BackColorNormal() const
{
    switch (estado_) {
    case Hover:
        return backColorHover_;
    case Pressed:
        return backColorDown_;
    default:
        return corNormal_;
    }
}

void Q_Shape::setBackColorNormal(Color c)
{
    corNormal_ = c;
    redraw();
}

void Q_Shape::setBackColorHover(Color c)
{
    backColorHover_ = c;
    redraw();
}

void Q_Shape::setBackColorDown(Color c)
{
    backColorDown_ = c;
    redraw();
}

void Q_Shape::setBorderColorNormal(Color c)
{
    corContorno_ = c;
    // The shown border changes at once, even while focused with borderGotFocus_ set. The next
    // focus out restores corContorno_.
    borderShown_ = c;
    redraw();
}

void Q_Shape::setBorderCustom(Color c)
{
    // There is no redraw: the custom border appears only at the next focus in with borderGotFocus_
    // set.
    borderCustom_ = c;
}

const QPixmap &Q_Shape::shownPicture() const
{
    // The static null pixmap gives the default case a reference that outlives the call.
    static const QPixmap none;
    switch (shown_) {
    case ShowsNormal:
        return pictureNormal_;
    case ShowsHover:
        return pictureHover_;
    case ShowsDown:
        return pictureDown_;
    default:
        return none;
    }
}

void Q_Shape::showPicture(Shown which)
{
    shown_ = which;
    redraw();
}

void Q_Shape::setEstado(int estado)
{
    estado_ = estado;
    redraw();
}

QSize Q_Shape::captionSize() const
{
    const QFontMetrics metrics(captionFont_);
    const QSize size = metrics.size(Qt::TextShowMnemonic, caption_);
    // An empty caption still gets the font's line height, so the caption rectangle is never zero
    // high.
    return QSize(size.width(), std::max(size.height(), metrics.height()));
}

int Q_Shape::chromeWidth() const
{
    const int picture = pictureNormal_.isNull() ? 0 : pictureNormal_.width();
    // 16 is the 8-pixel margin on each side. A graphical button adds the picture width and 8 more
    // between picture and caption; for example, a 16-pixel picture gives 16 + 16 + 8 = 40.
    return 16 + (graphical_ ? picture + 8 : 0);
}

int Q_Shape::contentWidth() const
{
    if (textVisible_)
        return captionSize().width() + chromeWidth();
    // Without a caption, a graphical button with a picture is the picture width plus 16; any other
    // button is 16 wide.
    return graphical_ && !pictureNormal_.isNull() ? chromeWidth() - 8 : 16;
}

int Q_Shape::leastWidth() const
{
    if (!textVisible_ || caption_.isEmpty())
        return contentWidth();
    const QFontMetrics metrics(captionFont_);
    // The narrowest button still shows the caption's first character followed by an ellipsis. The
    // min keeps that from exceeding the full content width.
    return std::min(contentWidth(),
                    chromeWidth() + metrics.horizontalAdvance(caption_.left(1) + QChar(0x2026)));
}

void Q_Shape::Ajustar_Botao()
{
    const QSize picture = pictureNormal_.isNull() ? QSize(0, 0) : pictureNormal_.size();
    QSize text = captionSize();
    int w = contentWidth();
    shownCaption_ = caption_;
    // Only maximumWidth limits the width, and a caption that fits is never cut.
    const bool elided = textVisible_ && w > maximumWidth();
    if (elided) {
        // The width never drops below leastWidth, even under a smaller maximumWidth. Example:
        // maximumWidth 60 with no picture leaves 44 pixels for the elided caption.
        w = std::max(maximumWidth(), leastWidth());
        const QFontMetrics metrics(captionFont_);
        shownCaption_ =
            metrics.elidedText(caption_, Qt::ElideRight, w - chromeWidth(), Qt::TextShowMnemonic);
        text.setWidth(w - chromeWidth());
    }
    // Outside text is plain text: the tip shows the caption as written. A
    // tip of the button's own stays.
    if (elided && (tipIsCaption_ || toolTip().isEmpty())) {
        // The tip is reset only when it is not already this caption's tip, so refits do not
        // replace it on every call.
        if (!tipIsCaption_ || toolTip() != platform::plain_text::tip(caption_))
            platform::plain_text::setTip(this, caption_);
        tipIsCaption_ = true;
    } else if (!elided && tipIsCaption_) {
        // Only a tip this code set is cleared. A tip set from outside has tipIsCaption_ false and
        // stays.
        platform::plain_text::setTip(this, QString());
        tipIsCaption_ = false;
    }
    // Only the width is fitted; the height stays as the container set it.
    const int h = height();
    if (w != width()) {
        // Resizing comes back here through resizeEvent; the guard keeps the
        // fitted width from being fitted again.
        fitting_ = true;
        resize(w, h);
        fitting_ = false;
    }
    // Picture and caption are centred vertically, with integer division dropping an odd pixel.
    // Example: height 25 and a 16-pixel picture give a top of 4.
    pictureRect_ = QRect(8, (h - picture.height()) / 2, picture.width(), picture.height());
    const int captionLeft = graphical_ ? pictureRect_.left() + pictureRect_.width() + 8 : 8;
    // The caption width is the elided width when the caption was cut, and the full text width
    // otherwise.
    captionRect_ = QRect(captionLeft, (h - text.height()) / 2, text.width(), text.height());
    redraw();
}

void Q_Shape::redraw()
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(toQRgb(backGround_));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(toQColor(borderShown_), 1));
    painter.setBrush(toQColor(BackColorNormal()));
    // The half-pixel offset puts the 1-pixel pen on whole pixels for the antialiased shapes.
    QRectF box(0.5, 0.5, w - 1, h - 1);
    // Styles 1, 3 and 5 use a square of the shorter side, centred. Example: 40x25 gives a 24x24
    // box.
    if (style_ == 1 || style_ == 3 || style_ == 5) {
        const double side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    // Example: a 39x24 box gives a radius of 24 / 8 + 1 = 4.
    const double radius = std::min(box.width(), box.height()) / 8.0 + 1.0;
    switch (style_) {
    case 0:
    case 1:
        // Styles 0 and 1 are drawn without antialiasing on the box truncated to whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRect(QRect(0, 0, int(box.width()), int(box.height()))
                             .translated(int(box.left()), int(box.top())));
        break;
    case 2:
    case 3:
        painter.drawEllipse(box);
        break;
    default:
        painter.drawRoundedRect(box, radius, radius);
        break;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPixmap &picture = shownPicture();
    if (graphical_ && !picture.isNull()) {
        // Stretch scales the shown picture into pictureRect_, which is sized from the normal
        // picture. Without stretch the picture is drawn at its own size from that rectangle's
        // top-left.
        if (stretch_)
            painter.drawPixmap(pictureRect_, picture);
        else
            painter.drawPixmap(pictureRect_.topLeft(), picture);
    }
    if (textVisible_ && !caption_.isEmpty()) {
        painter.setFont(captionFont_);
        // A disabled button draws its caption in the system gray text colour instead of ForeColor.
        painter.setPen(toQColor(isEnabled() ? foreColor_ : sysColor(COLOR_GRAYTEXT)));
        painter.drawText(captionRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         shownCaption_);
    }
    painter.end();
    surface_ = image;
    update();
}

void Q_Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void Q_Shape::resizeEvent(QResizeEvent *)
{
    // A resize made by Ajustar_Botao itself only repaints, with no Resize signal and no second
    // fit.
    if (fitting_) {
        redraw();
        return;
    }
    QPointer<Q_Shape> self(this);
    // An outside resize raises Resize first and then fits the width again, so only the height set
    // from outside lasts.
    Q_EMIT Resize();
    if (self)
        Ajustar_Botao();
}

void Q_Shape::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops any hover, pressed or hover-picture look; enabling just repaints.
        if (!isEnabled()) {
            ratoSobre_ = false;
            mouseInside_ = false;
            estado_ = Normal;
            shown_ = ShowsNormal;
        }
        redraw();
    }
}

void Q_Shape::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // With borderGotFocus_ set, focus swaps the shown border to the custom colour, and focus out
    // swaps it back.
    if (borderGotFocus_) {
        borderShown_ = borderCustom_;
        redraw();
    }
}

void Q_Shape::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (borderGotFocus_) {
        borderShown_ = corContorno_;
        redraw();
    }
}

void Q_Shape::mousePressEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, false);
    QPointer<Q_Shape> self(this);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    // Any button shows the down picture, but only the left one sets the pressed fill.
    shown_ = ShowsDown;
    if (event->button() == Qt::LeftButton)
        estado_ = Pressed;
    redraw();
}

void Q_Shape::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press handling runs first, so a double click gives MouseDown and the down look before
    // DblClick.
    mousePressEvent(event);
    Q_EMIT DblClick();
}

void Q_Shape::mouseMoveEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, true);
    QPointer<Q_Shape> self(this);
    Q_EMIT MouseMove(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    const Qt::MouseButtons buttons = event->buttons();
    // Moves with any other button combination held leave the state unchanged.
    if (buttons != Qt::NoButton && buttons != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // Leaving while dragging clears the hover flag, so coming back in with no button held raises
    // MouseEnter again.
    if (!inside) {
        ratoSobre_ = false;
        setEstado(Normal);
    } else if (buttons == Qt::LeftButton) {
        ratoSobre_ = false;
        setEstado(Pressed);
    } else if (!ratoSobre_) {
        ratoSobre_ = true;
        Q_EMIT MouseEnter();
        if (!self)
            return;
        setEstado(Hover);
    }
    // This is independent of the fill state: any buttonless move inside that finds another picture
    // on show switches to the hover picture.
    if (buttons == Qt::NoButton && inside && shown_ != ShowsHover) {
        mouseInside_ = true;
        showPicture(ShowsHover);
    }
}

void Q_Shape::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseArgs a = mouseArgs(event, false);
    const bool inside = rect().contains(event->position().toPoint());
    QPointer<Q_Shape> self(this);
    // shown_ is set from the release's place before any handler runs. It is painted by the
    // setEstado or forgetPointer below, or by a later redraw.
    shown_ = inside ? ShowsHover : ShowsNormal;
    // The count of leave events is saved, so a leave that arrives while the handlers run can be
    // detected below.
    const int leavesBefore = leaves_;
    Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
    if (!self)
        return;
    // Click is raised for a release of any button, inside the control or not.
    Q_EMIT Click();
    if (!self) // the handler closed the window
        return;
    // A handler that hid the button (the toolbar swaps its buttons) leaves
    // it unhovered: shown again later, it must not keep the hover look.
    if (!isVisible()) {
        forgetPointer();
        return;
    }
    // A handler that opened a modal window (a question, the folder import)
    // had the pointer taken from the button: the release's place is stale
    // by now, and only the pointer's next entry lights the button again.
    if (leaves_ != leavesBefore)
        return;
    setEstado(inside ? Hover : Normal);
}

void Q_Shape::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    mouseInside_ = true;
    shown_ = ShowsHover;
    // With a button held, or when already marked as hovered, entering only shows the hover picture
    // and raises no MouseEnter.
    if (ratoSobre_ || event->buttons() != Qt::NoButton) {
        redraw();
        return;
    }
    ratoSobre_ = true;
    QPointer<Q_Shape> self(this);
    Q_EMIT MouseEnter();
    if (self)
        setEstado(Hover);
}

void Q_Shape::forgetPointer()
{
    // Clears every trace of the pointer: hover flag, inside flag, pressed fill and hover or down
    // picture.
    ratoSobre_ = false;
    mouseInside_ = false;
    estado_ = Normal;
    shown_ = ShowsNormal;
    redraw();
}

// A button hidden under the pointer gets no leave: it drops its hover look
// itself. A minimised window (a spontaneous hide) keeps it.
void Q_Shape::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide made by code resets the look, while a spontaneous one keeps it.
    if (!event->spontaneous())
        forgetPointer();
}

void Q_Shape::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Counted before anything else, so mouseReleaseEvent can see that a leave arrived during its
    // handlers.
    ++leaves_;
    forgetPointer();
    QPointer<Q_Shape> self(this);
    Q_EMIT MouseLeave();
    // MouseOut follows MouseLeave on every leave, unless a MouseLeave handler deleted the control.
    if (self)
        Q_EMIT MouseOut();
}

namespace {

// The old runtime's key code; a key it has no code for passes on the
// platform's own.
int keyCode(const QKeyEvent *event)
{
    // oldKeyCode returning 0 means it has no code for the key, and the native virtual key is used
    // instead.
    if (const int code = oldKeyCode(event->key()))
        return code;
    return int(event->nativeVirtualKey());
}

} // namespace

void Q_Shape::keyPressEvent(QKeyEvent *event)
{
    const int code = keyCode(event);
    const int shift = shiftCode(event->modifiers());
    QPointer<Q_Shape> self(this);
    // An auto-repeated Enter does not click again, though KeyDown is still raised for each repeat.
    if (code == 13 && !event->isAutoRepeat()) {
        // Enter works the button from the keyboard.
        Q_EMIT Click();
        if (!self)
            return;
    } else if (code == 39 || code == 40) {
        // Codes 39 and 40 move focus to the next control and 37 and 38 to the previous one.
        // KeyDown still follows for all of them.
        focusNextChild();
    } else if (code == 37 || code == 38) {
        focusPreviousChild();
    }
    Q_EMIT KeyDown(code, shift);
    if (!self)
        return;
    const QString text = event->text();
    // KeyPress carries only a single character below 256. Other text, or none, raises no KeyPress.
    if (text.size() == 1 && text.at(0).unicode() < 256)
        Q_EMIT KeyPress(text.at(0).unicode());
}

void Q_Shape::keyReleaseEvent(QKeyEvent *event)
{
    QPointer<Q_Shape> self(this);
    Q_EMIT KeyUp(keyCode(event), shiftCode(event->modifiers()));
    // Repaints after KeyUp unless the handler deleted the control.
    if (self)
        redraw();
}

} // namespace controls

// --- Stored form -------------------------------------------------------------

namespace controls {

namespace {

// Colours are stored as numbers; the defaults as the old stores wrote them.
constexpr Q_Shape::Color StoredBackGround = 0xFF8080;
constexpr Q_Shape::Color StoredBackColorNormal = 0x8080FF;
constexpr Q_Shape::Color StoredBackColorHover = 0x80C0FF;
constexpr Q_Shape::Color StoredBackColorDown = 0x80FFFF;
constexpr Q_Shape::Color StoredBorderColorNormal = 0xFFFF80;
constexpr Q_Shape::Color StoredBorderCustom = 0x80FF80;
constexpr Q_Shape::Color StoredForeColor = 0xFF8080;

// Reads the keys in order; a value of the wrong kind stops the rest.
struct ShapeReader
{
    const PropertyBag &bag;
    // Once set, every later number or flag call returns false without reading, so the remaining
    // fields keep their current values.
    bool failed = false;

    bool number(const char *key, qlonglong fallback, qlonglong &out)
    {
        if (failed)
            return false;
        const QVariant v = bag.read(QString::fromLatin1(key), fallback);
        bool ok = false;
        // A plain number is tried first, then colour text such as "&HCBB534" through
        // parseColorText.
        qlonglong n = v.toLongLong(&ok);
        if (!ok) {
            platform::BgrColor c = 0;
            ok = platform::parseColorText(v.toString(), c);
            n = c;
        }
        if (!ok) {
            failed = true;
            return false;
        }
        out = n;
        return true;
    }
    bool flag(const char *key, bool fallback, bool &out)
    {
        if (failed)
            return false;
        const QVariant v = bag.read(QString::fromLatin1(key), fallback);
        const QString text = v.toString().trimmed();
        // Bool values and the words True or False, in any case and trimmed, are read directly.
        // Other text must be an integer, with nonzero meaning true. Example: "-1" reads as true,
        // while "yes" fails and stops the reader.
        if (v.typeId() == QMetaType::Bool ||
            text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = v.typeId() == QMetaType::Bool
                      ? v.toBool()
                      : text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            return true;
        }
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok) {
            failed = true;
            return false;
        }
        out = n != 0;
        return true;
    }
};

} // namespace

void Q_Shape::ReadProperties(const PropertyBag &bag)
{
    ShapeReader r{bag};
    // Pictures are read unconditionally and never stop the reader; a missing one becomes null.
    pictureNormal_ = bag.read(QStringLiteral("Picture_Normal")).value<QPixmap>();
    pictureDown_ = bag.read(QStringLiteral("Picture_Down")).value<QPixmap>();
    pictureHover_ = bag.read(QStringLiteral("Picture_Hover")).value<QPixmap>();
    // Stretch is written straight into the member, which keeps its value if the read fails.
    r.flag("Stretch", false, stretch_);
    // An absent caption reads as empty, and after a failed read the caption is left unchanged.
    if (!r.failed)
        caption_ = bag.read(QStringLiteral("Caption"), QString()).toString();
    qlonglong n = 0;
    if (r.number("BackGround", StoredBackGround, n))
        backGround_ = Color(n);
    if (r.number("BackColorNormal", StoredBackColorNormal, n))
        corNormal_ = Color(n);
    if (r.number("BackColorHover", StoredBackColorHover, n))
        backColorHover_ = Color(n);
    if (r.number("BackColorDown", StoredBackColorDown, n))
        backColorDown_ = Color(n);
    if (r.number("BorderColorNormal", StoredBorderColorNormal, n))
        corContorno_ = borderShown_ = Color(n);
    if (r.number("FontSize", 8, n))
        captionFont_.setPointSizeF(double(n));
    bool on = false;
    if (r.flag("FontBold", false, on))
        captionFont_.setBold(on);
    // The control's own font, not the caption's: only its name comes back.
    if (!r.failed && bag.contains(QStringLiteral("Font"))) {
        // Only the family is applied to the widget's own font, leaving its size and style as they
        // were.
        const QString family = bag.read(QStringLiteral("Font")).value<QFont>().family();
        if (!family.isEmpty()) {
            QFont own = font();
            own.setFamily(family);
            setFont(own);
        }
    }
    // setEnabled raises changeEvent, which clears the hover and pressed look when the button is
    // disabled.
    if (r.flag("Enabled", true, on))
        setEnabled(on);
    r.flag("BorderGotFocus", false, borderGotFocus_);
    if (r.number("BorderCustom", StoredBorderCustom, n))
        borderCustom_ = Color(n);
    if (r.number("Style", 4, n))
        style_ = int(n);
    r.flag("Graphical", false, graphical_);
    if (r.number("ForeColor", StoredForeColor, n))
        foreColor_ = Color(n);
    r.flag("Text_Visible", false, textVisible_);
    // One fit at the end applies the size, font, caption and picture changes together.
    Ajustar_Botao();
}

void Q_Shape::WriteProperties(PropertyBag &bag) const
{
    const auto picture = [&bag](const char *key, const QPixmap &p) {
        if (p.isNull())
            bag.remove(QString::fromLatin1(key));
        else
            bag.write(QString::fromLatin1(key), p);
    };
    const auto colour = [&bag](const char *key, Color c, Color fallback) {
        // Colours are written as numbers along with their stored defaults, so a colour equal to
        // its default is removed from the bag.
        bag.write(QString::fromLatin1(key), qlonglong(c), qlonglong(fallback));
    };
    picture("Picture_Normal", pictureNormal_);
    picture("Picture_Down", pictureDown_);
    picture("Picture_Hover", pictureHover_);
    // Stretch is given no default, so it is always written.
    bag.write(QStringLiteral("Stretch"), stretch_);
    bag.write(QStringLiteral("Caption"), caption_, QString());
    colour("BackGround", backGround_, StoredBackGround);
    colour("BackColorNormal", corNormal_, StoredBackColorNormal);
    colour("BackColorHover", backColorHover_, StoredBackColorHover);
    colour("BackColorDown", backColorDown_, StoredBackColorDown);
    colour("BorderColorNormal", corContorno_, StoredBorderColorNormal);
    bag.write(QStringLiteral("FontSize"), FontSize(), 8);
    bag.write(QStringLiteral("FontBold"), FontBold(), false);
    // A font named MS Sans Serif is not stored, and any other font is written whole, though
    // reading takes back only its family.
    if (font().family() == QLatin1String("MS Sans Serif"))
        bag.remove(QStringLiteral("Font"));
    else
        bag.write(QStringLiteral("Font"), font());
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("BorderGotFocus"), borderGotFocus_, false);
    colour("BorderCustom", borderCustom_, StoredBorderCustom);
    bag.write(QStringLiteral("Style"), style_, 4);
    bag.write(QStringLiteral("Graphical"), graphical_, false);
    colour("ForeColor", foreColor_, StoredForeColor);
    bag.write(QStringLiteral("Text_Visible"), textVisible_, false);
}

void Q_Shape::InitProperties()
{
    // A new instance starts with its object name as the caption, shown with the caption visible.
    caption_ = objectName();
    setEnabled(true);
    backGround_ = 0xEFF1F2;
    corNormal_ = 0xEFF1F2;
    backColorHover_ = 0xE0E0E0;
    backColorDown_ = 0xFFFFFF;
    // The stored and shown borders start with the same colour, so focus changes have nothing to
    // swap until BorderCustom differs.
    corContorno_ = borderShown_ = 0xB3B3B3;
    captionFont_.setPointSizeF(8);
    captionFont_.setBold(false);
    QFont own = font();
    own.setFamily(QStringLiteral("Verdana"));
    setFont(own);
    borderGotFocus_ = false;
    borderCustom_ = 0xB3B3B3;
    foreColor_ = 0;
    shown_ = ShowsNormal;
    graphical_ = false;
    textVisible_ = true;
    Ajustar_Botao();
}

} // namespace controls
