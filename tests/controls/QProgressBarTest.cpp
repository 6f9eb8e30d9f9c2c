// Q_ProgressBar: the bar and the percentage from Value and Max.
#include "ControlTestSupport.h"
#include "controls/Q_ProgressBar/q_progressbar.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace controls;
using namespace control_tests;

namespace {

// A bar whose background box is 365 pixels wide.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Q_ProgressBar *bar = new Q_ProgressBar(window.get());

    Fixture()
    {
        QLocale::setDefault(QLocale::c());
        window->resize(400, 60);
        bar->setGeometry(5, 5, 367, 20);
        window->show();
    }
};

} // namespace

TEST(QProgressBar, GrowsWithValueOutOfMax)
{
    struct Case
    {
        int max;
        std::vector<int> values;
        int value;
        int width;
        const char *percent;
    };
    const Case cases[] = {
        {100, {57}, 57, 208, "57.00"}, // 208.05 pixels
        {100, {5}, 5, 18, "05.00"},
        {100, {150}, 100, 365, "100.00"},
        {3, {1}, 1, 122, "33.33"},
        {3, {1, 2, 3}, 3, 365, "100.00"},
        {100, {}, 0, 0, "00.00"},
        // Nothing to count: done as soon as a value arrives, never a division by zero.
        {0, {1}, 0, 365, "100.00"},
        // Back to zero or below: the bar and the text follow.
        {100, {50, 0}, 0, 0, "00.00"},
        {100, {50, -4}, -4, 0, "00.00"},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.bar->setMax(c.max);
        for (int v : c.values)
            f.bar->setValue(v);
        EXPECT_EQ(f.bar->Value(), c.value) << c.max << " " << c.percent;
        EXPECT_EQ(f.bar->barWidth(), c.width) << c.max << " " << c.percent;
        EXPECT_EQ(f.bar->percent(), c.percent) << c.max;
        EXPECT_EQ(f.bar->toolTip(), c.percent) << c.max;
    }
}

TEST(QProgressBar, DrawsTheBarInsideAWhiteFrame)
{
    Fixture f;
    f.bar->setBackColor(QStringLiteral("4789485"));
    EXPECT_EQ(f.bar->BackColor(), "4789485");
    EXPECT_EQ(f.bar->barColor(), 0x4914EDu);
    f.bar->setValue(57);
    const QImage &s = f.bar->surface();
    EXPECT_EQ(s.pixel(1, 1), qRgb(0xED, 0x14, 0x49));
    EXPECT_EQ(s.pixel(208, 18), qRgb(0xED, 0x14, 0x49));
    EXPECT_EQ(s.pixel(209, 10), qRgb(255, 255, 255)); // the window-coloured box
    EXPECT_EQ(s.pixel(0, 10), qRgb(255, 255, 255));
    EXPECT_EQ(s.pixel(100, 19), qRgb(255, 255, 255));

    // A resize or a repaint redraws the bar at the current value.
    f.bar->resize(167, 20);
    EXPECT_EQ(f.bar->barWidth(), 94); // 165 x 0.57 = 94.05
    f.bar->repaint();
    EXPECT_EQ(f.bar->surface().pixel(94, 10), qRgb(0xED, 0x14, 0x49));
    EXPECT_EQ(f.bar->surface().pixel(95, 10), qRgb(255, 255, 255));

    // Text that is no colour number leaves the colour alone.
    f.bar->setBackColor(QStringLiteral("pink"));
    EXPECT_EQ(f.bar->barColor(), 0x4914EDu);
    f.bar->bcolor(0x0000FF);
    EXPECT_EQ(f.bar->surface().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(QProgressBar, DefaultsAndPicture)
{
    Fixture f;
    EXPECT_EQ(f.bar->Max(), 100);
    EXPECT_EQ(f.bar->percent(), "00.00");
    EXPECT_EQ(f.bar->barColor(), 0xCBB534u);
    f.bar->setValue(40);
    savePicture(QStringLiteral("q_progressbar_40"), f.bar->surface(), 2);
}
