// isButton: window notices, mouse, keys, focus, hover and tooltip.
#include "controls/isButton/isbutton.h"

#include "controls/Common/mouse_args.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolTip>

namespace controls {

void isButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.image());
}

void isButton::resizeEvent(QResizeEvent *)
{
    layoutButton();
}

void isButton::showEvent(QShowEvent *)
{
    shown_ = true;
    layoutButton();
}

void isButton::hideEvent(QHideEvent *)
{
    shown_ = false;
}

void isButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        state_ = Normal;
        if (!isEnabled())
            spaceDown_ = false;
        Refresh();
        break;
    case QEvent::FontChange:
        Refresh();
        break;
    default:
        break;
    }
}

void isButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    hasFocus_ = true;
    Refresh();
}

void isButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    hasFocus_ = false;
    if (spaceDown_) {
        // The Space key went up elsewhere: no Click for it.
        spaceDown_ = false;
        state_ = pointerInside_ ? Hot : Normal;
    }
    Refresh();
}

void isButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (pointerInside_)
        return;
    pointerInside_ = true;
    state_ = Hot;
    Refresh();
    Q_EMIT MouseEnter();
}

void isButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    pointerInside_ = false;
    state_ = Normal;
    QToolTip::hideText();
    Refresh();
    Q_EMIT MouseLeave();
}

void isButton::leftButtonDown()
{
    state_ = Pressed;
    Refresh();
}

void isButton::mousePressEvent(QMouseEvent *event)
{
    if (Enabled() && event->button() == Qt::LeftButton)
        leftButtonDown();
}

void isButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: a press like any other, so that its
    // release raises Click again.
    if (lastMouseButton_ == 1 && Enabled() && event->button() == Qt::LeftButton)
        leftButtonDown();
}

// The platform's click notice after a release over the button: a toggle
// button flips; the button shows hot.
void isButton::clickNotice()
{
    if (lastMouseButton_ != 1)
        return;
    if (buttonType_ == 1)
        value_ = !value_;
    state_ = Hot;
    Refresh();
}

void isButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Enabled())
        return;
    // Whether the release counts is decided by where it happens, not by an
    // earlier enter notice: a window that opens under a still pointer never
    // gets one.
    const bool inside = rect().contains(event->position().toPoint());
    const int button = buttonCode(Qt::MouseButtons(event->button()));
    bool click = false;
    if (event->button() == Qt::LeftButton) {
        if (buttonType_ != 1 || value_) {
            state_ = inside ? Hot : Normal;
            click = inside;
        } else {
            state_ = inside ? Pressed : Normal;
        }
        Refresh();
    }
    lastMouseButton_ = button;
    if (!inside)
        return;
    pointerInside_ = true;
    QPointer<isButton> self(this);
    if (click) {
        Q_EMIT Click();
        if (!self) // the handler closed the window
            return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    clickNotice();
    // A handler that opened a modal window (a question box) had the pointer
    // taken, and the leave notice came meanwhile: the button is not hot
    // again until the pointer enters it.
    if (!pointerInside_) {
        state_ = Normal;
        Refresh();
    }
}

bool isButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !key->isAutoRepeat())
            Q_EMIT MouseLeave();
        break;
    }
    case QEvent::Shortcut: {
        // The access key: one Click, as a click with the left button.
        QPointer<isButton> self(this);
        lastMouseButton_ = 1;
        clickNotice();
        state_ = Normal;
        Q_EMIT Click();
        if (self)
            Refresh();
        return true;
    }
    case QEvent::ToolTip:
        showToolTip(static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void isButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Held down, the key repeats its press: the first one counts.
        if (!event->isAutoRepeat()) {
            spaceDown_ = true;
            state_ = Pressed;
            Refresh();
        }
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void isButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Auto-repeat sends releases as well: one Click per real press.
    if (event->isAutoRepeat() || !spaceDown_)
        return;
    spaceDown_ = false;
    QPointer<isButton> self(this);
    lastMouseButton_ = 1;
    clickNotice();
    Q_EMIT Click();
    if (!self)
        return;
    state_ = Normal;
    Refresh();
}

void isButton::updateAccessKey()
{
    if (shortcutId_ != 0)
        releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty())
        shortcutId_ = grabShortcut(key);
}

namespace {

// The standard information (1), warning (2) or error (3) icon as an inline
// picture for the tip's rich text; nothing for any other value.
QString tipIconHtml(int icon)
{
    QStyle::StandardPixmap which;
    switch (icon) {
    case 1:
        which = QStyle::SP_MessageBoxInformation;
        break;
    case 2:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 3:
        which = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return QString();
    }
    constexpr int side = 16;
    const QPixmap picture = QApplication::style()->standardIcon(which).pixmap(side, side);
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return QString();
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" "
                          "style=\"vertical-align: middle\">&nbsp;")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(side);
}

} // namespace

void isButton::showToolTip(const QPoint &globalPos)
{
    // The control's own tooltip: the title line in bold above the text, in
    // the tooltip colours when they are set (0 keeps the desktop's); nothing
    // while disabled or hidden, nothing for an empty text.
    if (!isEnabled() || !shown_ || toolTip().isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The title line, led by the icon when one is chosen.
    QString html;
    const QString icon = tipIconHtml(toolTipIcon_);
    if (!toolTipTitle_.isEmpty() || !icon.isEmpty())
        html += icon + QStringLiteral("<b>%1</b><br>").arg(toolTipTitle_.toHtmlEscaped());
    QString text = toolTip().toHtmlEscaped();
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += text;
    const QPalette saved = QToolTip::palette();
    QPalette palette = saved;
    const QColor back = toolTipBackColor_ != 0 ? platform::toQColor(toolTipBackColor_) : QColor();
    const QColor fore = toolTipForeColor_ != 0 ? platform::toQColor(toolTipForeColor_) : QColor();
    if (back.isValid())
        palette.setColor(QPalette::ToolTipBase, back);
    if (fore.isValid())
        palette.setColor(QPalette::ToolTipText, fore);
    // The palette is the application's; a tip takes it when it is made, so it
    // is put back at once for the tips of other widgets.
    QToolTip::setPalette(palette);
    QToolTip::showText(globalPos, QStringLiteral("<qt>%1</qt>").arg(html), this, rect());
    QToolTip::setPalette(saved);
}

} // namespace controls
