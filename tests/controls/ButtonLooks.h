#pragma once

// The looks of isButton reached through the events a user would cause, shared
// by the pixel tests and the sheets controls_demo writes.
#include "ControlTestSupport.h"
#include "controls/isButton/isbutton.h"

#include <QTest>
#include <functional>
#include <memory>

namespace control_tests {

enum class Look { Normal, Hot, Pressed, Disabled, Focused, FocusedPressed, Default };

inline const char *lookName(Look look)
{
    switch (look) {
    case Look::Normal:
        return "normal";
    case Look::Hot:
        return "hot";
    case Look::Pressed:
        return "pressed";
    case Look::Disabled:
        return "disabled";
    case Look::Focused:
        return "focused";
    case Look::FocusedPressed:
        return "focused+pressed";
    case Look::Default:
        return "default";
    }
    return "";
}

// A shown button of the given style and size on a window of its own, in the
// given look, reached through the events a user would cause.
struct Shown
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    controls::isButton *button = nullptr;

    Shown(int style, Look look, int w = 75, int h = 23,
          const std::function<void(controls::isButton &)> &setUp = {})
    {
        window->resize(w + 40, h + 40);
        button = new controls::isButton(window.get());
        button->setGeometry(10, 10, w, h);
        button->setStyle(style);
        if (setUp)
            setUp(*button);
        window->show();
        // Showing may hand the button the focus; each look starts without it.
        button->clearFocus();
        focusOut(button);
        switch (look) {
        case Look::Hot:
            enter(button);
            break;
        case Look::Pressed:
            enter(button);
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case Look::Disabled:
            button->setEnabled(false);
            break;
        case Look::Focused:
            focusIn(button);
            break;
        case Look::FocusedPressed:
            focusIn(button);
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case Look::Default:
            button->setDisplayAsDefault(true);
            break;
        case Look::Normal:
            break;
        }
    }
    BgrColor at(int x, int y) const { return pixelAt(button->surface(), x, y); }
};

// Custom colours on: the back colour and the highlight of the hot look.
inline void useCustomColours(controls::isButton &b, BgrColor back, BgrColor highlight)
{
    b.setUseCustomColors(true);
    b.setBackColor(back);
    b.setHighlightColor(highlight);
}

} // namespace control_tests
