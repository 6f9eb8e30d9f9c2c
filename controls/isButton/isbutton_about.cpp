// isButton: the About box.
#include "controls/isButton/isbutton.h"
#include "platform/Text/PlainText.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

using namespace platform;

namespace {

// A top-level window owned by the button and kept above the others; each paint builds the whole
// picture in an off-screen Surface and copies it to the window in one step.
class AboutBox : public QWidget
{
public:
    // Qt::Window makes it a separate window even though it has a parent, and having the button as
    // parent means it goes when the button goes.
    explicit AboutBox(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
    {
        // The paint covers every pixel, so Qt need not clear the background before paintEvent.
        setAttribute(Qt::WA_OpaquePaintEvent);
        platform::plain_text::setWindowTitle(this, QStringLiteral("About isButton ") +
                                                       isButton::Version());
        // The coordinates drawn below are fixed numbers that fit only this 380 by 120 size.
        setFixedSize(380, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        Surface s;
        s.resize(width(), height());
        s.setBackColor(sysColor(COLOR_BTNFACE));
        // The Close button is drawn before the painter opens, so the "Close" text lands on top of
        // its ramp.
        drawCloseButton(s);
        QPainter painter(&s.image());
        painter.setPen(toQColor(sysColor(COLOR_BTNTEXT)));
        QFont font = this->font();
        font.setPointSize(18);
        painter.setFont(font);
        painter.drawText(QRect(QPoint(20, 10), QPoint(219, 39)), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("isButton"));
        font.setPointSize(10);
        painter.setFont(font);
        painter.drawText(QRect(20, 42, 260, 18), Qt::AlignLeft,
                         QStringLiteral("Version ") + isButton::Version());
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(20, 66, 260, 18), Qt::AlignLeft,
                         QStringLiteral("An owner-drawn push button"));
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(QRect(20, 86, 260, 18), Qt::AlignLeft,
                         QStringLiteral("Part of the Quorlen program"));
        QFont link = this->font();
        link.setPointSize(8);
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(Qt::blue);
        painter.drawText(QRect(QPoint(290, 80), QPoint(359, 105)), Qt::AlignCenter,
                         QStringLiteral("Close"));
        // The painter must end before the finished image is copied to the window.
        painter.end();
        QPainter(this).drawImage(0, 0, s.image());
    }

    // A press anywhere in the box shows the Close button pressed, and a release anywhere hides the
    // box; it need not be on Close.
    void mousePressEvent(QMouseEvent *) override
    {
        pressed_ = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        pressed_ = false;
        hide();
    }

private:
    // The "Close" button: a vertical ramp in a shadow border with cut corners.
    void drawCloseButton(Surface &s) const
    {
        const Color face = sysColor(COLOR_BTNFACE);
        const Color light = OffsetColor(face, 15);
        const Color dark = OffsetColor(face, -15);
        // The ramp runs light to dark from the top and is swapped while pressed, so the button
        // looks sunk in.
        s.DrawGradientRows(pressed_ ? dark : light, pressed_ ? light : dark, 290, 80, 360, 26);
        const Color shadow = sysColor(COLOR_BTNSHADOW);
        s.DrawLine(292, 80, 359, 80, shadow);
        s.DrawLine(292, 106, 359, 106, shadow);
        s.DrawLine(290, 82, 290, 105, shadow);
        s.DrawLine(360, 82, 360, 105, shadow);
        for (const QPoint &corner :
             {QPoint(291, 81), QPoint(359, 81), QPoint(291, 105), QPoint(359, 105)})
            s.setPixel(corner.x(), corner.y(), shadow);
        // These outermost corner pixels go back to the face colour, and the shadow pixels set just
        // inside them make the corners look cut.
        for (const QPoint &p :
             {QPoint(290, 80), QPoint(291, 80), QPoint(290, 81), QPoint(360, 80), QPoint(359, 80),
              QPoint(360, 81), QPoint(290, 106), QPoint(291, 106), QPoint(290, 105),
              QPoint(360, 106), QPoint(359, 106), QPoint(360, 105)})
            s.setPixel(p.x(), p.y(), face);
    }

    bool pressed_ = false;
};

} // namespace

void isButton::About()
{
    // about_ is a QPointer, so it becomes null if the box is destroyed and a new one is made; a
    // box that was only hidden is shown again and brought to the front.
    if (!about_)
        about_ = new AboutBox(this);
    about_->show();
    about_->raise();
}

} // namespace controls
