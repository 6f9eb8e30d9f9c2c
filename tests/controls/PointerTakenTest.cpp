// Every control of ours that can open a modal window from its Click drops
// its hover look when that window takes the pointer, and takes it again only
// when the pointer comes back over it.
#include "ControlTestSupport.h"
#include "controls/Q_Image/q_image.h"
#include "controls/Q_Shape/q_shape.h"
#include "controls/isButton/isbutton.h"
#include "tests/support/Hang.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace controls;
using namespace control_tests;

namespace {

struct Control
{
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
    // Connects the control's Click to `handler`.
    std::function<void(QWidget *, std::function<void()>)> onClick;
    std::function<bool(const QWidget *)> hovered;
};

const Control kControls[] = {
    {"Q_Shape",
     [](QWidget *parent) {
         auto *shape = new Q_Shape(parent);
         shape->setCaption(QStringLiteral("Delete"));
         shape->setPicture_Hover(solid(12, 12, Qt::green));
         return shape;
     },
     [](QWidget *w, std::function<void()> handler) {
         QObject::connect(static_cast<Q_Shape *>(w), &Q_Shape::Click, w, handler);
     },
     [](const QWidget *w) {
         const auto *shape = static_cast<const Q_Shape *>(w);
         return shape->Estado() == Q_Shape::Hover || shape->CurPicture() == 2 ||
                shape->BackColorNormal() == shape->BackColorHover();
     }},
    {"isButton",
     [](QWidget *parent) {
         auto *button = new isButton(parent);
         button->setCaption(QStringLiteral("Backup"));
         return button;
     },
     [](QWidget *w, std::function<void()> handler) {
         QObject::connect(static_cast<isButton *>(w), &isButton::Click, w, handler);
     },
     [](const QWidget *w) { return static_cast<const isButton *>(w)->State() == isButton::Hot; }},
    {"Q_Image",
     [](QWidget *parent) {
         auto *image = new Q_Image(parent);
         image->setPicture(solid(24, 24, Qt::gray));
         image->setPictureHover(solid(24, 24, Qt::green));
         image->setPictureDown(solid(24, 24, Qt::darkGreen));
         return image;
     },
     [](QWidget *w, std::function<void()> handler) {
         QObject::connect(static_cast<Q_Image *>(w), &Q_Image::Click, w, handler);
     },
     [](const QWidget *w) { return static_cast<const Q_Image *>(w)->Estado() == Q_Image::Hover; }},
};

// A modal window away from the control: the pointer moves onto it, then it
// is closed from the keyboard, as a user answers a question box.
void openModalAndMoveOntoIt(QWidget *owner)
{
    QDialog box(owner->window());
    box.setGeometry(owner->window()->geometry().right() + 40, 40, 160, 90);
    QTimer::singleShot(0, &box, [&box] {
        QTest::mouseMove(&box, box.rect().center());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    box.exec();
}

} // namespace

TEST(PointerTaken, ByAModalWindowLeavesNoHoverLookBehind)
{
    for (const Control &c : kControls) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 300, 120);
        QWidget *control = c.make(window.get());
        control->setGeometry(10, 10, 120, 30);
        int clicks = 0;
        c.onClick(control, [&] {
            ++clicks;
            openModalAndMoveOntoIt(control);
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::kHangMs))
            << "hung: the window was never shown";

        const QPoint middle = control->rect().center();
        QTest::mouseMove(control, middle);
        ASSERT_TRUE(c.hovered(control));
        QTest::mouseClick(control, Qt::LeftButton, {}, middle);
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(c.hovered(control)) << "hover kept after the modal window closed";

        // Elsewhere in the window it stays plain; back over it, it lights up.
        QTest::mouseMove(window.get(), {250, 100});
        EXPECT_FALSE(c.hovered(control));
        QTest::mouseMove(control, middle);
        EXPECT_TRUE(c.hovered(control)) << "no hover once the pointer is back";
    }
}
