// Q_Shape: width fitted to its content, state colours, Click on every release.
#include "ControlTestSupport.h"
#include "controls/Q_Shape/q_shape.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace controls;
using namespace control_tests;

namespace {

// The shape is given 100×25, but it refits its width to the caption at once; the window is
// declared first so it can be the shape's parent.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Q_Shape *shape = new Q_Shape(window.get());

    Fixture()
    {
        window->resize(300, 80);
        shape->setGeometry(10, 10, 100, 25);
        shape->setCaption(QStringLiteral("New"));
        window->show();
    }
    // A pixel of the fill, clear of the border, the caption and the picture.
    BgrColor fill() const { return pixelAt(shape->surface(), 3, shape->height() / 2); }
};

} // namespace

TEST(QShape, FitsItsWidthToCaptionAndPicture)
{
    Fixture f;
    const int captionOnly = f.shape->width();
    EXPECT_GT(captionOnly, 16);
    EXPECT_EQ(f.shape->height(), 25);
    // The caption starts 8 pixels in and the width is caption plus 16, so there are 8 pixels on
    // each side.
    EXPECT_EQ(f.shape->captionRect().left(), 8);
    EXPECT_EQ(f.shape->captionRect().width() + 16, captionOnly);

    f.shape->setPicture_Normal(solid(20, 14, Qt::red));
    f.shape->setGraphical(true);
    // A 20-pixel picture adds 28: its width plus an 8-pixel gap. The picture sits at y = (25 − 14)
    // / 2 = 5, and the caption starts at 8 + 20 + 8 = 36.
    EXPECT_EQ(f.shape->width(), captionOnly + 28);
    EXPECT_EQ(f.shape->pictureRect(), QRect(8, 5, 20, 14));
    EXPECT_EQ(f.shape->captionRect().left(), 36);

    f.shape->setText_Visible(false);
    // With the text hidden only the picture and its padding remain, 8 + 20 + 8 = 36; with the
    // picture off too, only the two 8-pixel sides, 16.
    EXPECT_EQ(f.shape->width(), 36);
    f.shape->setGraphical(false);
    EXPECT_EQ(f.shape->width(), 16);

    // A longer caption widens it at once; the container's width does not hold.
    f.shape->setText_Visible(true);
    f.shape->setCaption(QStringLiteral("New film"));
    const int longer = f.shape->width();
    EXPECT_GT(longer, captionOnly);
    // Height follows the resize to 30 but width stays fitted to the content.
    f.shape->resize(300, 30);
    EXPECT_EQ(f.shape->width(), longer);
    EXPECT_EQ(f.shape->height(), 30);
}

TEST(QShape, NewPictureRefitsTheWidthWhateverTheOrder)
{
    // Graphical first, picture after: the picture still counts in the width
    // and its box takes the picture's size.
    Fixture f;
    f.shape->setCaption(QStringLiteral("Abc"));
    const int captionOnly = f.shape->width();
    f.shape->setGraphical(true);
    // Graphical with no picture yet adds only the 8-pixel gap; the 20-pixel picture then adds its
    // width, 8 + 20 = 28 in all.
    EXPECT_EQ(f.shape->width(), captionOnly + 8);
    f.shape->setPicture_Normal(solid(20, 14, Qt::red));
    EXPECT_EQ(f.shape->width(), captionOnly + 28);
    EXPECT_EQ(f.shape->pictureRect(), QRect(8, 5, 20, 14));
    EXPECT_EQ(f.shape->captionRect().left(), 36);

    // A smaller picture narrows it again.
    f.shape->setPicture_Normal(solid(10, 10, Qt::blue));
    // A 10×10 picture adds 10 + 8 = 18 and is centred at y = (25 − 10) / 2 = 7.
    EXPECT_EQ(f.shape->width(), captionOnly + 18);
    EXPECT_EQ(f.shape->pictureRect(), QRect(8, 7, 10, 10));
}

TEST(QShape, ClickOnEveryRelease)
{
    struct Case
    {
        const char *what;
        std::function<void(Q_Shape *)> act;
        int clicks;
    };
    // Unlike Q_Image, Q_Shape clicks on a right-button release and on a release outside it, at x =
    // 250; Return clicks, Space does not.
    const Case cases[] = {
        {"left click",
         [](Q_Shape *s) {
             QTest::mouseClick(s, Qt::LeftButton, {}, {5, 5});
         },
         1},
        {"right click",
         [](Q_Shape *s) {
             QTest::mouseClick(s, Qt::RightButton, {}, {5, 5});
         },
         1},
        {"release outside",
         [](Q_Shape *s) {
             QTest::mousePress(s, Qt::LeftButton, {}, {5, 5});
             QTest::mouseRelease(s, Qt::LeftButton, {}, {250, 5});
         },
         1},
        {"Enter key", [](Q_Shape *s) { QTest::keyClick(s, Qt::Key_Return); }, 1},
        {"Space key", [](Q_Shape *s) { QTest::keyClick(s, Qt::Key_Space); }, 0},
    };
    for (const Case &c : cases) {
        Fixture f;
        QSignalSpy clicks(f.shape, &Q_Shape::Click);
        c.act(f.shape);
        EXPECT_EQ(clicks.count(), c.clicks) << c.what;
    }
    // A disabled shape gives no Click on a left click.
    Fixture f;
    f.shape->setEnabled(false);
    QSignalSpy clicks(f.shape, &Q_Shape::Click);
    QTest::mouseClick(f.shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(clicks.count(), 0);
}

TEST(QShape, FillsWithTheColourOfItsState)
{
    Fixture f;
    EXPECT_EQ(f.fill(), 0xEFF1F2u);
    QSignalSpy entered(f.shape, &Q_Shape::MouseEnter);
    QSignalSpy over(f.shape, &Q_Shape::MouseOver);
    enter(f.shape);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(f.fill(), 0xE0E0E0u);
    EXPECT_EQ(f.shape->BackColorNormal(), 0xE0E0E0u); // reads the colour shown
    // A repaint keeps the hover look.
    f.shape->repaint();
    EXPECT_EQ(f.fill(), 0xE0E0E0u);
    // The fill while pressed is 0xFFFFFF; the release, still inside, brings the hover fill back.
    QTest::mousePress(f.shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(f.fill(), 0xFFFFFFu);
    QTest::mouseRelease(f.shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(f.fill(), 0xE0E0E0u);
    QSignalSpy out(f.shape, &Q_Shape::MouseOut);
    leave(f.shape);
    EXPECT_EQ(f.fill(), 0xEFF1F2u);
    EXPECT_EQ(out.count(), 1);
    // Enter and leave fire MouseEnter and MouseOut once each; MouseOver never fires in this
    // sequence.
    EXPECT_EQ(over.count(), 0);

    // An asymmetric custom colour: pure red stays red.
    f.shape->setBackColorNormal(0x0000FF);
    // The value is in blue-green-red order, so 0x0000FF must come out as pure red on the surface,
    // showing the channels are not swapped.
    EXPECT_EQ(f.shape->surface().pixel(3, 12), qRgb(255, 0, 0));
}

// A button hidden under the pointer gets no leave from the window system: it
// must not come back with the hover look, whether its own click hid it (the
// toolbar swaps its buttons) or something else did.
TEST(QShape, ComesBackUnhoveredWhenHiddenUnderThePointer)
{
    // Once hidden by its own Click and once by a direct hide; either way no leave event arrives
    // while it is hidden.
    for (bool byItsClick : {true, false}) {
        SCOPED_TRACE(byItsClick ? "hidden by its click" : "hidden while hovered");
        Fixture f;
        f.shape->setPicture_Normal(solid(16, 16, Qt::red));
        f.shape->setPicture_Hover(solid(16, 16, Qt::green));
        f.shape->setGraphical(true);
        enter(f.shape);
        ASSERT_EQ(f.fill(), 0xE0E0E0u);
        if (byItsClick) {
            QObject::connect(f.shape, &Q_Shape::Click, f.shape, &QWidget::hide);
            QTest::mouseClick(f.shape, Qt::LeftButton, {}, {5, 5});
        } else {
            f.shape->hide();
        }
        ASSERT_FALSE(f.shape->isVisible());
        f.shape->show();
        EXPECT_EQ(f.fill(), 0xEFF1F2u);
        // CurPicture 3 is the normal picture, 2 the hover one and 1 the down one, as the next test
        // shows through a press and release.
        EXPECT_EQ(f.shape->CurPicture(), 3);
        EXPECT_FALSE(f.shape->MouseInside());
        // The next visit hovers it again.
        enter(f.shape);
        EXPECT_EQ(f.fill(), 0xE0E0E0u);
    }
}

TEST(QShape, SwapsPicturesWithThePointer)
{
    Fixture f;
    f.shape->setPicture_Normal(solid(16, 16, Qt::red));
    f.shape->setPicture_Hover(solid(16, 16, Qt::green));
    f.shape->setPicture_Down(solid(16, 16, Qt::blue));
    f.shape->setGraphical(true);
    EXPECT_EQ(f.shape->CurPicture(), 3);
    enter(f.shape);
    EXPECT_EQ(f.shape->CurPicture(), 2);
    EXPECT_TRUE(f.shape->MouseInside());
    f.shape->repaint();
    EXPECT_EQ(f.shape->CurPicture(), 2);
    EXPECT_EQ(pixelAt(f.shape->surface(), 10, 10), 0x00FF00u);
    QTest::mousePress(f.shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(f.shape->CurPicture(), 1);
    QTest::mouseRelease(f.shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(f.shape->CurPicture(), 2);
    leave(f.shape);
    EXPECT_EQ(f.shape->CurPicture(), 3);
    EXPECT_FALSE(f.shape->MouseInside());
}

TEST(QShape, BorderFollowsTheFocusOnlyWhenAsked)
{
    for (bool follow : {false, true}) {
        Fixture f;
        // The custom border, blue-green-red 0x0000FF, shows on focus only when BorderGotFocus is
        // set; losing focus always brings back 0xB3B3B3.
        f.shape->setBorderCustom(0x0000FF);
        f.shape->setBorderGotFocus(follow);
        focusIn(f.shape);
        EXPECT_EQ(f.shape->BorderColorNormal(), follow ? 0x0000FFu : 0xB3B3B3u);
        focusOut(f.shape);
        EXPECT_EQ(f.shape->BorderColorNormal(), 0xB3B3B3u);
    }
}

TEST(QShape, ArrowKeysMoveTheFocusAndStillReportTheKey)
{
    Fixture f;
    auto *next = new Q_Shape(f.window.get());
    next->setGeometry(150, 10, 50, 25);
    next->show();
    // The window is made active so that setFocus takes effect and hasFocus reports it.
    QApplication::setActiveWindow(f.window.get());
    f.shape->setFocus();
    QSignalSpy keys(f.shape, &Q_Shape::KeyDown);
    QTest::keyClick(f.shape, Qt::Key_Right);
    EXPECT_TRUE(next->hasFocus());
    ASSERT_EQ(keys.count(), 1);
    // The Right arrow reaches KeyDown as 39, even though the key also moved the focus to the shape
    // on the right.
    EXPECT_EQ(keys.first().at(0).toInt(), 39);
}

TEST(QShape, HandlerMayDeleteTheWindow)
{
    auto window = std::make_unique<QWidget>();
    auto *shape = new Q_Shape(window.get());
    shape->setCaption(QStringLiteral("Close"));
    window->show();
    QPointer<Q_Shape> watch(shape);
    QObject::connect(shape, &Q_Shape::Click, [&window] { window.reset(); });
    QTest::mouseClick(shape, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(watch.isNull());
}

TEST(QShape, StoredFormKeepsEveryValueAcrossSaveAndLoad)
{
    // An empty store gives the stored defaults.
    Fixture f;
    // An empty bag sets every value to its stored default, not to the fixture's colours; with
    // Text_Visible false and no picture, the width is just the 16 pixels of padding.
    f.shape->ReadProperties(PropertyBag());
    EXPECT_EQ(f.shape->BackGround(), 0xFF8080u);
    EXPECT_EQ(f.shape->BackColorNormal(), 0x8080FFu);
    EXPECT_EQ(f.shape->BackColorHover(), 0x80C0FFu);
    EXPECT_EQ(f.shape->BorderColorNormal(), 0xFFFF80u);
    EXPECT_EQ(f.shape->BorderCustom(), 0x80FF80u);
    EXPECT_FALSE(f.shape->Text_Visible());
    EXPECT_EQ(f.shape->width(), 16);

    // Hexadecimal texts as the old stores hold them.
    PropertyBag texts;
    // Lower-case keys are read too, and "&H00FFFF80&" is read as 0xFFFF80 and "True" as true.
    texts.write(QStringLiteral("backcolornormal"), QStringLiteral("&H00FFFF80&"));
    texts.write(QStringLiteral("text_visible"), QStringLiteral("True"));
    texts.write(QStringLiteral("caption"), QStringLiteral("Apply"));
    f.shape->ReadProperties(texts);
    EXPECT_EQ(f.shape->BackColorNormal(), 0xFFFF80u);
    EXPECT_EQ(f.shape->Caption(), "Apply");
    EXPECT_TRUE(f.shape->Text_Visible());

    // A saved instance, loaded into another, is the same button; values equal
    // to their defaults are left out, "Stretch" is always written.
    Fixture g;
    g.shape->setObjectName(QStringLiteral("Botao_Novo"));
    // InitProperties gives the caption the object name.
    g.shape->InitProperties();
    EXPECT_EQ(g.shape->Caption(), "Botao_Novo");
    // The caption is set empty and ForeColor to 0xFF8080, and neither key appears in the bag, so
    // both equal their stored defaults.
    g.shape->setCaption(QString());
    g.shape->setForeColor(0xFF8080);
    g.shape->setBorderGotFocus(true);
    PropertyBag bag;
    g.shape->WriteProperties(bag);
    EXPECT_TRUE(bag.contains(QStringLiteral("Stretch")));
    EXPECT_FALSE(bag.contains(QStringLiteral("Caption")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ForeColor")));
    EXPECT_FALSE(bag.contains(QStringLiteral("Picture_Normal")));
    Fixture h;
    // h takes the keys missing from the bag as stored defaults, so its Caption is empty and its
    // ForeColor 0xFF8080, while its colours are those g held.
    h.shape->ReadProperties(bag);
    EXPECT_EQ(h.shape->Caption(), "");
    EXPECT_EQ(h.shape->ForeColor(), 0xFF8080u);
    EXPECT_EQ(h.shape->BackColorNormal(), 0xEFF1F2u);
    EXPECT_EQ(h.shape->BackColorHover(), 0xE0E0E0u);
    EXPECT_EQ(h.shape->BorderColorNormal(), 0xB3B3B3u);
    EXPECT_TRUE(h.shape->BorderGotFocus());
    EXPECT_TRUE(h.shape->Text_Visible());
    EXPECT_EQ(h.shape->Style(), 4);
    EXPECT_EQ(h.shape->FontSize(), 8);
}

TEST(QShape, StoredFontIsTheControlsOwnNotTheCaptions)
{
    // "Font" names the control's font; the caption keeps its own face, so
    // the fitted width is the same with or without the key.
    PropertyBag plain;
    plain.write(QStringLiteral("Caption"), QStringLiteral("Wide caption"));
    plain.write(QStringLiteral("Text_Visible"), true);
    // A copy of plain plus a Font key, so the two bags differ in that key alone.
    PropertyBag withFont = plain;
    QFont stored(QStringLiteral("Courier New"));
    stored.setPointSize(30);
    withFont.write(QStringLiteral("Font"), stored);

    Fixture a;
    Fixture b;
    a.shape->ReadProperties(plain);
    b.shape->ReadProperties(withFont);
    EXPECT_EQ(b.shape->font().family(), "Courier New");
    // Only the family comes back; the 30-point size does not.
    EXPECT_NE(b.shape->font().pointSize(), 30) << "only the name comes back";
    // The caption keeps its own face, so the width fitted to it is the same with or without the
    // stored Font.
    EXPECT_EQ(b.shape->width(), a.shape->width());

    PropertyBag saved;
    b.shape->WriteProperties(saved);
    // Writing stores the family read from the Font key.
    EXPECT_EQ(saved.read(QStringLiteral("Font")).value<QFont>().family(), "Courier New");
}
