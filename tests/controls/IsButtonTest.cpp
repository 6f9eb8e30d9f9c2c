// isButton's behaviour: Click from mouse, Space and access key, hover,
// toggle buttons, size, shape and the stored properties.
#include "controls/isButton/isbutton.h"
#include "ControlTestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

using namespace controls;
using namespace control_tests;

namespace {

// One 80 by 25 button at (10, 10) on a shown 200 by 100 window; the window owns the button as its
// Qt child, so resetting window deletes both.
struct Fixture
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    isButton *button = new isButton(window.get());

    Fixture()
    {
        window->resize(200, 100);
        button->setGeometry(10, 10, 80, 25);
        // The & makes O the access key that AccessKeyClicksOnce presses with Alt.
        button->setCaption(QStringLiteral("&Ok"));
        // Focus in Qt needs a visible widget, and the focus tests below rely on it.
        window->show();
    }
};

} // namespace

TEST(IsButtonClick, ComesFromALeftReleaseOverTheButton)
{
    struct Case
    {
        const char *what;
        std::function<void(isButton *)> act;
        int clicks;
    };
    // Only a left release over the button clicks, and Space clicks only on a release that follows
    // its press: a right click, a release at (150, 12) outside the 80-wide button, a lone Space
    // release and Return give none, and a double click gives two.
    const Case cases[] = {
        {"left click, no enter notice before it",
         [](isButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40, 12)); }, 1},
        {"left click after hovering",
         [](isButton *b) {
             enter(b);
             QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40, 12));
         },
         1},
        {"press inside, release outside",
         [](isButton *b) {
             enter(b);
             QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 12));
             QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 12));
         },
         0},
        {"right click",
         [](isButton *b) { QTest::mouseClick(b, Qt::RightButton, {}, QPoint(40, 12)); }, 0},
        {"double click", [](isButton *b) { doubleClick(b, QPoint(40, 12)); }, 2},
        {"Space pressed and released", [](isButton *b) { QTest::keyClick(b, Qt::Key_Space); }, 1},
        {"Space held: repeated presses and releases",
         [](isButton *b) {
             // One real press, then five pairs marked auto-repeat by the last QKeyEvent argument,
             // then one real release: the repeats must add no clicks.
             QTest::sendKeyEvent(QTest::KeyAction::Press, b, Qt::Key_Space, ' ', {});
             for (int i = 0; i < 5; ++i) {
                 QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, {}, QStringLiteral(" "),
                                   true);
                 QApplication::sendEvent(b, &release);
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
                 QApplication::sendEvent(b, &press);
             }
             QTest::sendKeyEvent(QTest::KeyAction::Release, b, Qt::Key_Space, ' ', {});
         },
         1},
        {"Space released without a press",
         [](isButton *b) {
             QTest::sendKeyEvent(QTest::KeyAction::Release, b, Qt::Key_Space, ' ', {});
         },
         0},
        {"Return", [](isButton *b) { QTest::keyClick(b, Qt::Key_Return); }, 0},
    };
    for (const Case &c : cases) {
        // A new Fixture per case, so no hover or pressed state carries over.
        Fixture f;
        QSignalSpy clicks(f.button, &isButton::Click);
        c.act(f.button);
        EXPECT_EQ(clicks.count(), c.clicks) << c.what;
    }
}

TEST(IsButtonClick, AccessKeyClicksOnce)
{
    Fixture f;
    // The window must be active for the Alt shortcut to reach the button.
    f.window->activateWindow();
    QApplication::setActiveWindow(f.window.get());
    QSignalSpy clicks(f.button, &isButton::Click);
    QTest::keyClick(f.window.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);

    // A new caption moves the access key.
    f.button->setCaption(QStringLiteral("&Cancel"));
    // After the caption change Alt+O no longer clicks, and only Alt+C raises the count to 2.
    QTest::keyClick(f.window.get(), Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(f.window.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(IsButtonClick, DisabledButtonIgnoresMouseAndKeys)
{
    Fixture f;
    f.button->setEnabled(false);
    QSignalSpy clicks(f.button, &isButton::Click);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(40, 12));
    QTest::keyClick(f.button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(f.button->State(), isButton::Disabled);
    f.button->setEnabled(true);
    EXPECT_EQ(f.button->State(), isButton::Normal);
}

TEST(IsButtonClick, HandlerMayDeleteTheWindow)
{
    for (bool bySpace : {false, true}) {
        auto window = std::make_unique<QWidget>();
        auto *button = new isButton(window.get());
        button->setGeometry(0, 0, 80, 25);
        window->show();
        QPointer<isButton> watch(button);
        // The handler deletes the window, and with it the button, while the button is still
        // handling the mouse or key event; QPointer shows the button is gone by the time the click
        // call returns.
        QObject::connect(button, &isButton::Click, [&window] { window.reset(); });
        if (bySpace)
            QTest::keyClick(button, Qt::Key_Space);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(watch.isNull());
    }
}

TEST(IsButtonStates, FollowThePointerAndTheButtons)
{
    Fixture f;
    QSignalSpy entered(f.button, &isButton::MouseEnter);
    QSignalSpy left(f.button, &isButton::MouseLeave);
    enter(f.button);
    // A second enter notice at another point must not raise MouseEnter again.
    enter(f.button, {30, 10});
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(f.button->State(), isButton::Hot);
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(f.button->State(), isButton::Pressed);
    // Releasing over the button returns it to Hot rather than Normal.
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(f.button->State(), isButton::Hot);
    leave(f.button);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(f.button->State(), isButton::Normal);

    // After leaving, Space on its own presses, and its release goes back to Normal.
    QTest::keyPress(f.button, Qt::Key_Space);
    EXPECT_EQ(f.button->State(), isButton::Pressed);
    QTest::keyRelease(f.button, Qt::Key_Space);
    EXPECT_EQ(f.button->State(), isButton::Normal);

    // Tab going down over the focused button counts as leaving it.
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Tab);
    EXPECT_EQ(left.count(), 2);
}

TEST(IsButtonStates, ArrowKeysMoveTheFocus)
{
    Fixture f;
    auto *second = new isButton(f.window.get());
    second->setGeometry(100, 10, 80, 25);
    second->show();
    // Focus moves only within the active window, so the window is activated before focus is set.
    QApplication::setActiveWindow(f.window.get());
    f.button->setFocus();
    ASSERT_TRUE(f.button->hasFocus());
    QTest::keyClick(f.button, Qt::Key_Right);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(f.button->hasFocus());
}

TEST(IsButtonToggle, SwitchesOnSilentlyAndOffWithAClick)
{
    Fixture f;
    // Type 1 makes the button a toggle: the first click sets Value without a Click, and the second
    // clears it and emits Click.
    f.button->setButtonType(1);
    QSignalSpy clicks(f.button, &isButton::Click);
    enter(f.button);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(f.button->Value());
    // Drawn pressed while on, even with the pointer away.
    leave(f.button);
    f.button->Refresh();
    EXPECT_EQ(f.button->State(), isButton::Pressed);
    enter(f.button);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(f.button->Value());
}

TEST(IsButtonLayout, KeepsAMinimumSizeAndCutsItsCorners)
{
    Fixture f;
    // Sizes below 20 by 20 are raised to it.
    f.button->resize(10, 10);
    EXPECT_EQ(f.button->size(), QSize(20, 20));

    // Style 8, 80 by 25: the polygon (0,2) (2,0) (77,0) (80,3) (80,22) (77,25) (4,25) (0,21).
    f.button->resize(80, 25);
    // The widget's mask equals ButtonRegion, so the widget's own shape follows the cut corners.
    const QRegion shape = f.button->ButtonRegion();
    EXPECT_EQ(f.button->mask(), shape);
    struct Point
    {
        int x, y;
        bool inside;
    };
    // The four corner pixels fall in the cuts; (2, 1) is just inside the top-left diagonal and
    // (10, 24) is on the bottom row past the (4, 25) corner.
    for (const Point p :
         {Point{40, 12, true}, Point{0, 0, false}, Point{79, 0, false}, Point{79, 24, false},
          Point{0, 24, false}, Point{2, 1, true}, Point{79, 12, true}, Point{10, 24, true}}) {
        EXPECT_EQ(shape.contains(QPoint(p.x, p.y)), p.inside) << p.x << "," << p.y;
    }
    f.button->setStyle(0);
    // Style 0 has no cut corners: its region is the whole 80 by 25 rectangle.
    EXPECT_EQ(f.button->ButtonRegion(), QRegion(0, 0, 80, 25));
}

TEST(IsButtonLayout, PlacesTheCaptionBoxByItsAlignment)
{
    Fixture f;
    f.button->setCaption(QStringLiteral("Ok"));
    const QRect centred = f.button->CaptionRect();
    EXPECT_EQ(f.button->CaptionFormat(), 0x15);
    // Centred: the box is the text's width + 4, around the middle.
    EXPECT_NEAR(centred.center().x(), 40 - 2, 1);
    f.button->setCaptionAlign(1);
    // Left alignment starts the caption box at the icon margin and clears 0x1 from the format.
    EXPECT_EQ(f.button->CaptionRect().left(), f.button->IconMargin());
    EXPECT_EQ(f.button->CaptionFormat(), 0x14);
    f.button->setCaptionAlign(5);
    // Alignment 5 gives a box from (4, 4) to (75, 20) inclusive: 4 pixels in from the top and left
    // of 80 by 25 and 5 from the right and bottom.
    EXPECT_EQ(f.button->CaptionRect(), QRect(QPoint(4, 4), QPoint(75, 20)));
    EXPECT_EQ(f.button->CaptionFormat(), 0x14); // the previous flags stay
    f.button->setRightToLeft(true);
    f.button->resize(81, 25);
    // Right to left adds 0x20000 to the format, here read after a resize to 81 wide.
    EXPECT_EQ(f.button->CaptionFormat(), 0x14 | 0x20000);
}

TEST(IsButtonStyle6, DrawsThePlatformButtonAndKeepsItsStyle)
{
    Fixture f;
    f.button->setStyle(6);
    f.button->Refresh();
    EXPECT_EQ(f.button->Style(), 6);
    EXPECT_EQ(f.button->IconMargin(), 3);
}

TEST(IsButtonProperties, LoadFillsWhatTheStoreLacks)
{
    Fixture f;
    PropertyBag bag;
    bag.write(QStringLiteral("style"), 8);
    bag.write(QStringLiteral("caption"), QStringLiteral("Ok"));
    // The lower-case keys here are read as well as the capitalised ones below, and every property
    // the bag lacks takes the default checked next.
    f.button->ReadProperties(bag);
    EXPECT_EQ(f.button->Style(), 8);
    EXPECT_EQ(f.button->Caption(), "Ok");
    EXPECT_EQ(f.button->IconSize(), 16);
    EXPECT_EQ(f.button->IconAlign(), 1);
    EXPECT_EQ(f.button->NonThemeStyle(), 5);
    EXPECT_TRUE(f.button->isEnabled());
    EXPECT_EQ(f.button->MaskColor(), 0xC0C0C0u);
    EXPECT_TRUE(f.button->RoundedBordersByTheme());
    EXPECT_EQ(f.button->ToolTipType(), 1);
    EXPECT_EQ(f.button->BackColor(), platform::sysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(f.button->HighlightColor(), platform::sysColor(platform::COLOR_HIGHLIGHT));
    EXPECT_EQ(f.button->FontColor(), platform::sysColor(platform::COLOR_BTNTEXT));

    // Text where a number belongs ends the reading: later keys keep their values.
    PropertyBag broken;
    broken.write(QStringLiteral("Style"), 9);
    broken.write(QStringLiteral("IconSize"), QStringLiteral("big"));
    broken.write(QStringLiteral("ButtonType"), 1);
    f.button->ReadProperties(broken);
    EXPECT_EQ(f.button->Style(), 9);
    EXPECT_EQ(f.button->IconSize(), 16);
    EXPECT_EQ(f.button->ButtonType(), 0);
}

TEST(IsButtonProperties, SaveLeavesOutDefaultsAndKeepsTheStoredNames)
{
    Fixture f;
    f.button->setObjectName(QStringLiteral("Botao_Ok"));
    // InitProperties takes the caption from the object name.
    f.button->InitProperties();
    EXPECT_EQ(f.button->Caption(), "Botao_Ok");
    PropertyBag bag;
    f.button->WriteProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("Style")).toInt(), 0);
    EXPECT_EQ(bag.read(QStringLiteral("iNonThemeStyle")).toInt(), 0);
    EXPECT_EQ(bag.read(QStringLiteral("MaskColor")).toLongLong(), 0);
    EXPECT_FALSE(bag.read(QStringLiteral("RoundedBordersByTheme")).toBool());
    EXPECT_EQ(bag.read(QStringLiteral("ttBackColor")).toLongLong(), 0);
    EXPECT_TRUE(bag.contains(QStringLiteral("ToolTipTitle")));
    EXPECT_TRUE(bag.contains(QStringLiteral("Font")));
    // None of these differs from its default here, so none of them is written.
    for (const char *absent : {"IconSize", "IconAlign", "Enabled", "USeCustomColors", "BackColor",
                               "ButtonType", "bRTLText"})
        EXPECT_FALSE(bag.contains(QString::fromLatin1(absent))) << absent;

    f.button->setRightToLeft(true);
    PropertyBag rtl;
    f.button->WriteProperties(rtl);
    // True is stored as -1, and a second button reads it back as right to left.
    EXPECT_EQ(rtl.read(QStringLiteral("bRTLText")).toInt(), -1);
    Fixture g;
    g.button->ReadProperties(rtl);
    EXPECT_TRUE(g.button->RightToLeft());
    EXPECT_EQ(isButton::Version(), "3.7.2");
}

TEST(IsButtonAbout, ShowsItsOwnWindowUntilClicked)
{
    Fixture f;
    f.button->About();
    QWidget *about = nullptr;
    // The about window is found among the visible top-level widgets by its title.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("About isButton 3.7.2"))
            about = w;
    ASSERT_NE(about, nullptr);
    savePicture(QStringLiteral("isbutton_about"), about->grab().toImage(), 2);
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(300, 90));
    EXPECT_FALSE(about->isVisible());
}

namespace {

// The text of the tip the button shows when asked for one.
QString shownTip(isButton *button)
{
    // Asks for a tip at (5, 5), giving the matching global position as Qt does on hover.
    QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &ask);
    // Qt's tip is the visible top-level widget named qtooltip_label, a QLabel whose text is the
    // tip's markup; an empty string means no tip showed.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) {
            // Each tip picture is saved under the current icon number, so every icon leaves its
            // own picture.
            savePicture(QStringLiteral("isbutton_tooltip_icon_%1").arg(button->ToolTipIcon()),
                        w->grab().toImage(), 2);
            return static_cast<QLabel *>(w)->text();
        }
    return QString();
}

} // namespace

TEST(IsButtonToolTip, IconOneToThreeLeadsTheTitleWithItsStandardPicture)
{
    Fixture f;
    f.button->setToolTipText(QStringLiteral("Adds a film"));
    f.button->setToolTipTitle(QStringLiteral("New"));
    static const QRegularExpression source(QStringLiteral("<img src=\"([^\"]+)\""));
    QList<QImage> pictures;
    // Icons 0 and 4 give no picture, while 1, 2 and 3 each put an <img> before the bold title.
    for (int icon : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(icon);
        f.button->setToolTipIcon(icon);
        const QString tip = shownTip(f.button);
        ASSERT_TRUE(tip.contains(QStringLiteral("<b>New</b>")));
        EXPECT_TRUE(tip.contains(QStringLiteral("Adds a film")));
        const QRegularExpressionMatch image = source.match(tip);
        ASSERT_EQ(image.hasMatch(), icon >= 1 && icon <= 3) << tip.left(200).toStdString();
        if (!image.hasMatch())
            continue;
        EXPECT_LT(image.capturedStart(), tip.indexOf(QStringLiteral("<b>New</b>")));
        // The rich text can load the picture it names.
        QTextDocument document;
        // Loading the tip into a QTextDocument checks that the <img> source resolves to an image.
        document.setHtml(tip);
        const QImage picture =
            document.resource(QTextDocument::ImageResource, QUrl(image.captured(1)))
                .value<QImage>();
        EXPECT_FALSE(picture.isNull());
        pictures << picture;
    }
    ASSERT_EQ(pictures.size(), 3);
    // Only neighbours are compared: icon 1 against icon 2, and icon 2 against icon 3.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);

    // An icon with no title still gets its line.
    f.button->setToolTipTitle(QString());
    f.button->setToolTipIcon(2);
    EXPECT_TRUE(shownTip(f.button).contains(QStringLiteral("<img")));
}

// The button's tip is markup of its own around its title and text: a title
// or text that looks like markup (a language file's) shows as written, and
// names no picture the tip would load.
TEST(IsButtonToolTip, ATitleAndTextThatLookLikeMarkupShowAsWritten)
{
    Fixture f;
    const QString title = QStringLiteral("<a href=\"http://127.0.0.1:9/\">New</a>");
    const QString text = QStringLiteral("<img src=\"/dev/zero\"> <b>Adds</b> &amp;");
    f.button->setToolTipTitle(title);
    f.button->setToolTipText(text);
    const QString tip = shownTip(f.button);
    EXPECT_FALSE(tip.contains(QStringLiteral("<img"))) << tip.toStdString();
    QTextDocument document;
    document.setHtml(tip);
    // Converting the tip to plain text gives back the title and the text exactly, with a newline
    // between them, so each < and & was escaped, including the literal &amp;.
    EXPECT_EQ(document.toPlainText(), title + '\n' + text);
}
