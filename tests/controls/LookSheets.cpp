// The sheets of every look of the controls, for a person to inspect: each
// look is reached through the events a user would cause, as in the tests.
#include "LookSheets.h"

#include "ButtonLooks.h"
#include "ControlTestSupport.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_Shape/q_shape.h"

#include <QDir>
#include <QPainter>

namespace control_tests {
namespace {

using controls::isButton;

// Scales by an integer factor with FastTransformation, so each source pixel becomes a plain
// zoom×zoom block with no smoothing (a 420×70 sheet at zoom 3 is saved as 1260×210). The file is
// the name plus ".png" inside the folder, and the result is QImage::save's, false when the file
// could not be written.
bool save(const QString &folder, const QString &name, const QImage &image, int zoom)
{
    return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Resting, hovered, pressed, and with a picture beside its caption.
QImage shapeLooks()
{
    // Four cells side by side on a white ground, so the gaps between shapes show; each shape is
    // drawn 20 pixels down to leave a margin.
    QImage sheet(420, 70, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 5;
    // look 0 is resting, 1 hovered, 2 pressed and 3 with a picture. Each look gets a fresh window
    // so no state carries over from the one before; the shape is the window's child and goes with
    // it at the end of the pass.
    for (int look = 0; look < 4; ++look) {
        QWidget window;
        window.resize(300, 80);
        auto *shape = new controls::Q_Shape(&window);
        shape->setGeometry(10, 10, 100, 25);
        shape->setCaption(QStringLiteral("New"));
        // Shown before the events are sent, so that they reach a visible control.
        window.show();
        // The picture and the graphical flag come before the longer caption, and the shape refits
        // its width to all three, as the Q_Shape tests check.
        if (look == 3) {
            QPixmap picture(16, 16);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setBrush(QColor(40, 120, 200));
            p.drawEllipse(1, 1, 13, 13);
            // The painter is ended before the pixmap is handed to the shape.
            p.end();
            shape->setPicture_Normal(picture);
            shape->setGraphical(true);
            shape->setCaption(QStringLiteral("Update"));
        }
        if (look == 1)
            enter(shape);
        if (look == 2)
            QTest::mousePress(shape, Qt::LeftButton, {}, {5, 5});
        painter.drawImage(x, 20, shape->surface());
        // The step is the shape's own fitted width, not the 100 it was given, plus a 10-pixel gap.
        x += shape->width() + 10;
    }
    return sheet;
}

// Resting, hovered and pressed.
QImage imageStates()
{
    // One control is captured three times in a row, so the order matters: each capture shows the
    // state the earlier events left behind.
    QWidget window;
    window.resize(200, 100);
    auto *image = new controls::Q_Image(&window);
    image->move(10, 10);
    image->setPicture(solid(20, 18, Qt::red));
    image->setPictureHover(solid(24, 20, Qt::green));
    image->setPictureDown(solid(20, 18, Qt::blue));
    window.show();
    // Cells start at x = 2, 32 and 62; the widest picture is the 24×20 hover one, so each fits its
    // 30-pixel column.
    QImage sheet(100, 30, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(2, 2, image->surface());
    enter(image);
    painter.drawImage(32, 2, image->surface());
    // A press with no release, so the pressed look is still there when it is captured.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    painter.drawImage(62, 2, image->surface());
    return sheet;
}

// Every style (rows) in every state (columns), with the window's shape: the
// cut corners in white.
QImage buttonStyles(bool custom)
{
    // Six states as columns and styles 0 to 10 as rows, giving a sheet of 6×110+10 = 670 by
    // 11×36+10 = 406 pixels.
    const Look looks[] = {Look::Normal,   Look::Hot,     Look::Pressed,
                          Look::Disabled, Look::Focused, Look::Default};
    const int cellW = 110, cellH = 36;
    QImage sheet(cellW * 6 + 10, cellH * 11 + 10, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int style = 0; style <= 10; ++style) {
        for (int i = 0; i < 6; ++i) {
            // Each cell builds a new 96×26 button of this style in this look; the setup copies
            // `custom` and, when it is set, gives custom colours and a font highlight colour.
            Shown shown(style, looks[i], 96, 26, [custom](isButton &b) {
                b.setCaption(QStringLiteral("&Button"));
                if (custom) {
                    useCustomColours(b, platform::bgr(120, 180, 230), platform::bgr(250, 200, 90));
                    b.setFontHighlightColor(platform::bgr(120, 0, 0));
                }
            });
            // A copy of the surface, so whitening pixels outside ButtonRegion leaves the button's
            // own surface as it is; every pixel is tested, 96×26 = 2496 per cell.
            QImage cell = shown.button->surface();
            const QRegion shape = shown.button->ButtonRegion();
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width(); ++x)
                    if (!shape.contains(QPoint(x, y)))
                        cell.setPixel(x, y, qRgb(255, 255, 255));
            // Cells are placed from a 5-pixel margin, one row per style and one column per state.
            painter.drawImage(5 + i * cellW, 5 + style * cellH, cell);
        }
    }
    return sheet;
}

// An icon enabled, then disabled as an icon and as a bitmap.
QImage disabledIcon()
{
    // A red square whose top-left pixel has the colour later given to setMaskColor while
    // setUseMaskColor(false), so the sheet shows how that pixel is drawn in each look.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(0xC0, 0xC0, 0xC0));
    const QPixmap icon = QPixmap::fromImage(picture);
    // Three 80-pixel columns for 75×23 buttons.
    QImage sheet(3 * 80, 23, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Each entry pairs the look with the kind the icon is set as: enabled icon, disabled icon,
    // disabled bitmap.
    const std::pair<Look, isButton::PictureType> looks[] = {
        {Look::Normal, isButton::PictureType::Icon},
        {Look::Disabled, isButton::PictureType::Icon},
        {Look::Disabled, isButton::PictureType::Bitmap}};
    for (int i = 0; i < 3; ++i) {
        Shown shown(0, looks[i].first, 75, 23, [&](isButton &b) {
            b.setIcon(icon, looks[i].second);
            b.setIconAlign(1);
            b.setMaskColor(0xC0C0C0);
            b.setUseMaskColor(false);
            b.setCaption(QStringLiteral("Play"));
        });
        painter.drawImage(i * 80, 0, shown.button->surface());
    }
    return sheet;
}

} // namespace

// mkpath creates the folder and any missing parents. Each save still runs after an earlier one
// fails, because &= does not short-circuit; the result is false if any file failed.
bool writeLookSheets(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    bool written = save(folder, QStringLiteral("q_shape_looks"), shapeLooks(), 3);
    written &= save(folder, QStringLiteral("q_image_states"), imageStates(), 4);
    written &= save(folder, QStringLiteral("isbutton_styles"), buttonStyles(false), 2);
    written &=
        save(folder, QStringLiteral("isbutton_styles_custom_colours"), buttonStyles(true), 2);
    written &= save(folder, QStringLiteral("isbutton_disabled_icon"), disabledIcon(), 4);
    return written;
}

} // namespace control_tests
