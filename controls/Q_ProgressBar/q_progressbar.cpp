/*
 * Draws a flat progress bar into a cached image and keeps its percentage text as the tooltip.
 * setValue fixes the filled fraction and the text from Value and Max. redraw paints a white rim, a
 * window-coloured box and the bar from that fraction, and paintEvent only blits the result.
 */
#include "controls/Q_ProgressBar/q_progressbar.h"

#include "controls/Common/surface.h"
#include "platform/Text/PlainText.h"

#include <QLocale>
#include <QPainter>

namespace controls {

using namespace platform;

namespace {

// "00.00": at least two integer digits, exactly two decimals, the user's
// decimal separator.
QString formatPercent(double value)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', 2);
    const int separator = text.indexOf(locale.decimalPoint());
    const int digits = separator < 0 ? int(text.size()) : separator;
    // Example: 5.0 formats as "5.00", which has one digit before the separator, so one zero digit
    // is prepended to give "05.00". "100.00" has three digits and is left unchanged.
    if (digits < 2)
        text.prepend(QString(2 - digits, locale.zeroDigit().at(0)));
    return text;
}

} // namespace

Q_ProgressBar::Q_ProgressBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    percent_ = formatPercent(0);
    platform::plain_text::setTip(this, percent_);
    resize(367, 18);
    redraw();
}

void Q_ProgressBar::setBackColor(const QString &text)
{
    backColorText_ = text;
    Color c = 0;
    // Text that does not parse leaves the colour as it was, though the getter still returns the
    // new text.
    if (parseColorText(text, c))
        bcolor(c);
}

void Q_ProgressBar::bcolor(Color color)
{
    // A colour that translateColor returns as InvalidColor is ignored, with no redraw.
    const Color plain = translateColor(color);
    if (plain == InvalidColor)
        return;
    barColor_ = plain;
    redraw();
}

void Q_ProgressBar::setPercent(const QString &text)
{
    percent_ = text;
    platform::plain_text::setTip(this, percent_);
}

void Q_ProgressBar::setValue(int value)
{
    // Value is capped at Max but has no lower bound. A negative value gives a fraction clamped to
    // 0.
    value_ = value < max_ ? value : max_;
    if (max_ <= 0) {
        // Nothing to count (a folder of one file): done as soon as anything is.
        fraction_ = value > 0 ? 1.0 : 0.0;
        percent_ = formatPercent(value > 0 ? 100 : 0);
    } else {
        fraction_ = std::clamp(double(value_) / double(max_), 0.0, 1.0);
        // Below Max the text comes from the fraction, so 199 of 200 gives "99.50". At Max it is
        // exactly "100.00".
        percent_ = formatPercent(value_ < max_ ? fraction_ * 100.0 : 100.0);
    }
    platform::plain_text::setTip(this, percent_);
    redraw();
}

// Example: a width of 367 leaves an inner width of 365; a fraction of 0.5 gives 182.5, which
// rounds to the even 182.
int Q_ProgressBar::barWidth() const
{
    // Inner width / 100 x Value / (Max / 100), to whole pixels.
    return std::clamp(roundEven(innerWidth() * fraction_), 0, innerWidth());
}

void Q_ProgressBar::redraw()
{
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    Surface s;
    s.resize(w, h);
    s.setBackColor(0xFFFFFF);
    // The 1-pixel white rim left around the box forms the frame, and the bar starts at x = 1
    // inside it.
    s.FillRect(1, 1, w - 1, h - 1, sysColor(COLOR_WINDOW));
    s.FillRect(1, 1, 1 + barWidth(), h - 1, barColor_);
    surface_ = s.image();
    update();
}

void Q_ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void Q_ProgressBar::resizeEvent(QResizeEvent *)
{
    redraw();
}

} // namespace controls
