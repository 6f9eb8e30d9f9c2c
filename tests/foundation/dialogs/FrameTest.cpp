/*
 * Checks the frame layout helpers and the dialog base built on them by handing them plain widgets
 * and reading back their geometry. Layout tests build a PlainFrame, pass its parts to
 * Desenhar_Moldura_Formulario or Desenhar_Caixa_de_Texto, and compare rectangles with numbers
 * derived from the client size. Drag tests drive the global drag flag in Module_Geral through
 * Iniciar_Arrastar_Form, Arrastar_Form and Terminar_Arrastar_Form, so a fixture clears that flag
 * around each of them. Dialog tests show a real FramedDialog subclass, wait until it is exposed,
 * and drive it with synthetic mouse and key events.
 */
#include "foundation/Frame/Frame.h"
#include "foundation/Frame/FramedDialog.h"
#include "foundation/Module_Geral.h"
#include "tests/support/Hang.h"
#include "tests/support/RequiredCases.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with plain widgets as its frame parts, the close button 48 wide.
struct PlainFrame
{
    // The window owns every part through parent pointers, so these raw news are freed with it; the
    // caption and the window buttons sit on the bar.
    QWidget window;
    QWidget *outline = new QWidget(&window);
    QWidget *bar = new QWidget(&window);
    QWidget *caption = new QWidget(bar);
    QWidget *close = new QWidget(bar);
    QWidget *maximise = new QWidget(bar);
    QWidget *restore = new QWidget(bar);
    QWidget *minimise = new QWidget(bar);
    QWidget *buttons = new QWidget(&window);
    QWidget *centre = new QWidget(&window);

    // Only the caption and the window buttons get fixed sizes; the layout call must size every
    // other part from the window.
    PlainFrame(int width, int height)
    {
        window.resize(width, height);
        caption->resize(60, 13);
        close->resize(48, 26);
        maximise->resize(30, 26);
        restore->resize(30, 26);
        minimise->resize(30, 26);
    }
    FrameParts parts()
    {
        return {&window,  outline, bar,      caption, close,
                maximise, restore, minimise, buttons, centre};
    }
};

// A drag left running by one test would move windows in the next, because the flag is global; it
// is cleared both before and after.
class DragReset : public ::testing::Test
{
protected:
    void SetUp() override { Module_Geral::A_Arrastar_Form = false; }
    void TearDown() override { Module_Geral::A_Arrastar_Form = false; }
};

// Counts layout passes so a test can see that a resize reached Desenhar_Formulario.
class TestDialog : public FramedDialog
{
public:
    int layouts = 0;

protected:
    void Desenhar_Formulario() override
    {
        ++layouts;
        Desenhar_Moldura_Formulario(frameParts(), false, false, true, true);
    }
};

} // namespace

TEST(FrameLayout, PartsFollowTheClientSize)
{
    struct Case
    {
        int width, height;
        QRect bar, close, buttons, centre;
    };
    // Close sits 6 px from the right edge: 441 - 48 - 6 = 387. The buttons bar keeps 1 px on each
    // side and ends 1 px above the bottom: 300 - 42 = 258, 441 - 2 = 439. The centre is inset 10
    // px and runs from the 26 px bar to the buttons bar: 258 - 26 - 1 = 231.
    const Case cases[] = {
        {441, 300, {0, 0, 441, 26}, {387, 0, 48, 26}, {1, 258, 439, 41}, {10, 26, 421, 231}},
        {600, 420, {0, 0, 600, 26}, {546, 0, 48, 26}, {1, 378, 598, 41}, {10, 26, 580, 351}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        PlainFrame f(c.width, c.height);
        Desenhar_Moldura_Formulario(f.parts(), false, false, true, true);
        EXPECT_EQ(f.outline->geometry(), QRect(0, 0, c.width, c.height));
        EXPECT_EQ(f.bar->geometry(), c.bar);
        EXPECT_EQ(f.close->geometry(), c.close);
        EXPECT_EQ(f.buttons->geometry(), c.buttons);
        EXPECT_EQ(f.centre->geometry(), c.centre);
        // Centring uses integer division: (26 - 13) / 2 = 6.
        EXPECT_EQ(f.caption->pos(), QPoint(10, (26 - 13) / 2));
    }
}

TEST(FrameLayout, WindowButtonsAndCaptionOffset)
{
    PlainFrame f(441, 300);
    // With the four flags reversed, the caption moves from x 10 to x 26 and the maximise and
    // minimise parts are placed.
    Desenhar_Moldura_Formulario(f.parts(), true, true, false, false);
    EXPECT_EQ(f.caption->x(), 26);
    // Each 30-wide button steps 38 px left of the one before it, a width of 30 plus an 8 px gap:
    // 387 - 38 = 349, then 349 - 38 = 311. Restore shares the maximise place.
    EXPECT_EQ(f.maximise->pos(), QPoint(387 - 30 - 8, 0));
    EXPECT_EQ(f.restore->pos(), f.maximise->pos());
    EXPECT_EQ(f.minimise->pos(), QPoint(f.maximise->x() - 30 - 8, 0));
}

TEST(FrameLayout, MinimisedWindowIsLeftAlone)
{
    PlainFrame f(441, 300);
    f.window.showMinimized();
    // Some window systems ignore a minimise request, and the check would then prove nothing, so
    // the test is skipped there.
    if (!f.window.isMinimized())
        QUORLEN_SKIP_UNLESS_REQUIRED("this platform does not minimise windows");
    const QRect before = f.bar->geometry();
    Desenhar_Moldura_Formulario(f.parts(), false, false, true, true);
    EXPECT_EQ(f.bar->geometry(), before);
}

TEST(FrameLayout, TextBoxBars)
{
    QWidget bar;
    QLineEdit text(&bar);
    QWidget outline(&bar);
    // The bar is given a fixed 365 by 26, and the text is inset 8 px on each side: 365 - 16 = 349.
    Desenhar_Caixa_de_Texto(&bar, &text, &outline, false);
    EXPECT_EQ(bar.size(), QSize(365, 26));
    EXPECT_EQ(text.x(), 8);
    EXPECT_EQ(text.width(), 349);
    // Centred on the height it kept (at least one line of its font).
    EXPECT_EQ(text.y(), (26 - text.height()) / 2);
    EXPECT_GE(text.height(), text.fontMetrics().height());
    EXPECT_EQ(outline.geometry(), QRect(0, 0, 365, 26));

    // The multi-line form grows the bar to 127 high and insets the text 8 px on all sides: 127 -
    // 16 = 111.
    Desenhar_Caixa_de_Texto(&bar, &text, &outline, true);
    EXPECT_EQ(bar.size(), QSize(365, 127));
    EXPECT_EQ(text.geometry(), QRect(8, 8, 349, 111));
    EXPECT_EQ(outline.geometry(), QRect(0, 0, 365, 127));
}

TEST(RoundedCorners, TopCornersRoundBottomSquareAndTheMaskFollowsResizes)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    Arredondar_Cantos(&window);
    // (0,0), (1,0) and (0,1) are cut while (2,0), (1,1) and (0,2) stay, so each top corner loses
    // three pixels; both bottom corners keep theirs.
    const QRegion mask = window.mask();
    for (const QPoint outside :
         {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(199, 0), QPoint(198, 0), QPoint(199, 1)})
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    for (const QPoint inside : {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(197, 0),
                                QPoint(198, 1), QPoint(199, 2), QPoint(0, 99), QPoint(199, 99)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
    // The mask stops at the 200 px width, so a point beyond it is outside until the window grows.
    EXPECT_FALSE(mask.contains(QPoint(250, 50)));

    // Growing the window renews the region: nothing is cut off on the right
    // or below, and the new top-right corner is rounded.
    window.resize(300, 150);
    const QRegion grown = window.mask();
    EXPECT_TRUE(grown.contains(QPoint(250, 50)));
    EXPECT_TRUE(grown.contains(QPoint(299, 149)));
    // The new right edge is 299, and the same three-pixel cut applies there: (297,0) stays,
    // (299,0) goes.
    EXPECT_TRUE(grown.contains(QPoint(297, 0)));
    EXPECT_FALSE(grown.contains(QPoint(299, 0)));
}

TEST_F(DragReset, DragFollowsTheCursorOnlyWhileAButtonIsHeld)
{
    QWidget window;
    window.move(100, 100);
    const QPoint start = window.pos();

    // No press first: a hover does not move the window.
    Arrastar_Form(&window, QPoint(50, 50), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start);

    // The shift follows the cursor's distance from the press point, not from the previous move:
    // two moves ending at (510, 405) move the window by (10, 5) in all.
    Iniciar_Arrastar_Form(&window, QPoint(500, 400));
    Arrastar_Form(&window, QPoint(506, 402), Qt::LeftButton);
    Arrastar_Form(&window, QPoint(510, 405), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));

    // The release was lost (a modal box took it): the next move with no
    // button held ends the drag, and later hovers move nothing.
    Arrastar_Form(&window, QPoint(530, 420), Qt::NoButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));
    // The move with no button held also clears the global flag, which is why a later held button
    // moves nothing until a new press.
    EXPECT_FALSE(Module_Geral::A_Arrastar_Form);
    Arrastar_Form(&window, QPoint(560, 440), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));

    // An explicit Terminar_Arrastar_Form right after a press ends the drag as well.
    Iniciar_Arrastar_Form(&window, QPoint(0, 0));
    Terminar_Arrastar_Form(&window);
    Arrastar_Form(&window, QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(10, 5));
}

TEST_F(DragReset, MaximisedWindowDoesNotMove)
{
    QWidget window;
    // The window is never shown; its maximised state alone must keep the drag from moving it.
    window.setWindowState(Qt::WindowMaximized);
    const QPoint start = window.pos();
    Iniciar_Arrastar_Form(&window, QPoint(10, 10));
    Arrastar_Form(&window, QPoint(40, 40), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start);
}

TEST_F(DragReset, DraggingTheTitleBarOfADialogMovesIt)
{
    TestDialog dialog;
    dialog.setCaption("Quorlen");
    dialog.resize(300, 200);
    dialog.move(200, 150);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, test_support::kHangMs))
        << "hung: the dialog was never shown";
    const QPoint start = dialog.pos();
    QWidget *bar = dialog.Barra_ControlBox;

    // Builds events whose global point matches the local one. A move names no button of its own
    // but reports the buttons held, as real moves do.
    auto send = [bar](QEvent::Type type, QPoint local, Qt::MouseButtons held) {
        const QPointF global = bar->mapToGlobal(QPointF(local));
        QMouseEvent event(type, QPointF(local), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
    // The window moves under the cursor: the same local point is now 7, 4
    // further on the screen.
    send(QEvent::MouseMove, {107, 14}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {100, 10}, Qt::NoButton);
    // The press at (100,10) and the move at (107,14) move the window by (7,4); the release ends
    // the drag, so the hover after it leaves the window where it is.
    EXPECT_EQ(dialog.pos(), start + QPoint(7, 4));
    send(QEvent::MouseMove, {130, 30}, Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(7, 4));
}

TEST(FramedDialogTest, EscClosesAndResizeLaysOut)
{
    TestDialog dialog;
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, test_support::kHangMs))
        << "hung: the dialog was never shown";
    const int before = dialog.layouts;
    dialog.resize(320, 240);
    // A resize must run a new layout pass rather than keep the old geometry.
    EXPECT_GT(dialog.layouts, before);
    // The buttons bar follows the new size: 240 - 42 = 198 and 320 - 2 = 318.
    EXPECT_EQ(dialog.Frame_Botoes->geometry(), QRect(1, 240 - 42, 318, 41));

    // Esc reaches the window even when a control has the focus.
    QLineEdit edit(dialog.Frame_Centro);
    edit.show();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}
