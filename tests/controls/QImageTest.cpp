// Q_Image: the picture of the state, the size it takes from it, and Click.
#include "ControlTestSupport.h"
#include "controls/Q_Image/q_image.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace controls;
using namespace control_tests;

namespace {

// window is declared before image, so it already exists when image is built with it as parent; the
// image is the window's child and is deleted with it.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Q_Image *image = new Q_Image(window.get());

    Fixture()
    {
        window->resize(200, 100);
        image->move(10, 10);
        // Pictures of different sizes and colours, so the control's size and one pixel tell which
        // picture is shown: normal 20×18 red, hover 24×20 green, down 20×18 blue.
        image->setPicture(solid(20, 18, Qt::red));
        image->setPictureHover(solid(24, 20, Qt::green));
        image->setPictureDown(solid(20, 18, Qt::blue));
        window->show();
    }
    // Pixel (1, 1) lies inside every picture; the value is in blue-green-red order, so red reads
    // 0x0000FF.
    BgrColor shown() const { return pixelAt(image->surface(), 1, 1); }
};

} // namespace

TEST(QImage, ShowsThePictureOfItsStateInThatPicturesSize)
{
    Fixture f;
    EXPECT_EQ(f.image->size(), QSize(20, 18));
    EXPECT_EQ(f.shown(), 0x0000FFu); // red
    enter(f.image);
    EXPECT_EQ(f.image->Estado(), Q_Image::Hover);
    EXPECT_EQ(f.image->size(), QSize(24, 20));
    EXPECT_EQ(f.shown(), 0x00FF00u);
    QTest::mousePress(f.image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.image->size(), QSize(20, 18));
    EXPECT_EQ(f.shown(), 0xFF0000u); // blue
    QTest::mouseRelease(f.image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.image->Estado(), Q_Image::Hover);
    leave(f.image);
    EXPECT_EQ(f.image->Estado(), Q_Image::Normal);
    EXPECT_EQ(f.image->size(), QSize(20, 18));

    // The container cannot give it another size.
    f.image->resize(50, 50);
    EXPECT_EQ(f.image->size(), QSize(20, 18));
    // A new hover picture, set while the normal one shows, keeps the normal one.
    f.image->setPictureHover(solid(30, 30, Qt::yellow));
    EXPECT_EQ(f.image->size(), QSize(20, 18));
    EXPECT_EQ(f.shown(), 0x0000FFu);
}

TEST(QImage, StateWithoutPictureKeepsTheSizeAndShowsTheBackground)
{
    Fixture f;
    f.image->setPictureDown(QPixmap());
    QTest::mousePress(f.image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.image->size(), QSize(20, 18));
    // With an empty down picture the pressed control keeps the normal picture's 20×18 and shows
    // the background colour this test expects.
    EXPECT_EQ(f.shown(), 0x191919u);
}

TEST(QImage, ClickNeedsALeftPressAndReleaseInside)
{
    struct Case
    {
        const char *what;
        std::function<void(Q_Image *)> act;
        int clicks;
    };
    // A release at x = 60 lies outside the 20-pixel-wide picture, so it gives no Click; a double
    // click gives exactly one.
    const Case cases[] = {
        {"left click", [](Q_Image *i) { QTest::mouseClick(i, Qt::LeftButton, {}, QPoint(5, 5)); },
         1},
        {"release outside",
         [](Q_Image *i) {
             QTest::mousePress(i, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(i, Qt::LeftButton, {}, QPoint(60, 5));
         },
         0},
        {"right click", [](Q_Image *i) { QTest::mouseClick(i, Qt::RightButton, {}, QPoint(5, 5)); },
         0},
        {"double click", [](Q_Image *i) { doubleClick(i, QPoint(5, 5)); }, 1},
    };
    for (const Case &c : cases) {
        // A fresh fixture per case, so no pressed or hovered state leaks from one case into the
        // next.
        Fixture f;
        QSignalSpy clicks(f.image, &Q_Image::Click);
        c.act(f.image);
        EXPECT_EQ(clicks.count(), c.clicks) << c.what;
    }
}

TEST(QImage, RightButtonOnlyReportsDownAndUp)
{
    Fixture f;
    enter(f.image);
    QSignalSpy downs(f.image, &Q_Image::MouseDown);
    QSignalSpy ups(f.image, &Q_Image::MouseUp);
    QTest::mousePress(f.image, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.image->Estado(), Q_Image::Hover);
    QTest::mouseRelease(f.image, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.first().at(0).toInt(), 2);
    // 75 for 5 pixels is 15 twips per pixel.
    EXPECT_EQ(ups.first().at(2).toFloat(), 75.0f); // 5 pixels in twips
    EXPECT_EQ(f.image->Estado(), Q_Image::Hover);
}

TEST(QImage, DraggingOffAndBackSwapsNormalAndPressed)
{
    Fixture f;
    QTest::mousePress(f.image, Qt::LeftButton, {}, QPoint(5, 5));
    // A move event built by hand with the left button held and NoButton as the changing button; at
    // x = 80 it lies outside the picture, and sendEvent delivers it at once.
    QMouseEvent off(QEvent::MouseMove, QPointF(80, 5), f.image->mapToGlobal(QPointF(80, 5)),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.image, &off);
    EXPECT_EQ(f.image->Estado(), Q_Image::Normal);
    QMouseEvent back(QEvent::MouseMove, QPointF(5, 5), f.image->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.image, &back);
    EXPECT_EQ(f.image->Estado(), Q_Image::Pressed);
}

TEST(QImage, HandlerMayDeleteTheWindow)
{
    auto window = std::make_unique<QWidget>();
    auto *image = new Q_Image(window.get());
    image->setPicture(solid(10, 10, Qt::red));
    window->show();
    // QPointer turns null when the control is destroyed; the handler deletes the window, with the
    // control as its child, while the click is still being handled.
    QPointer<Q_Image> watch(image);
    QObject::connect(image, &Q_Image::Click, [&window] { window.reset(); });
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(watch.isNull());
}
